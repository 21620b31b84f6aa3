/*
 * Checks a sprite's opaque rectangles against its own pixels: each rectangle is painted into a
 * per-pixel counter, which is then compared with the alpha read from the surface.
 */
#include "platform/render/sprite.hpp"

#include <gtest/gtest.h>

#include "render_fixture.hpp"

namespace pf {
namespace {

TEST(RenderSprite, OpaqueRectsCoverExactlyTheOpaquePixels) {
  auto disc = test::discSprite(37);
  // Blocks three wide and two tall alternate between full alpha and 0x7f, which is 127, just under
  // the threshold of 128.
  auto bars = test::paintedSprite(20, 10, [](int x, int y) { return (x / 3 + y / 2) % 2 ? 0xff000000u : 0x7f000000u; });
  auto clear = test::solidSprite(0x00000000u);
  auto full = test::solidSprite(0xff102030u, 5, 7);
  for (const SpritePtr& s : {disc, bars, clear, full}) {
    const auto& rects = s->opaqueRects();
    std::vector<int> cover(static_cast<std::size_t>(s->width() * s->height()), 0);
    for (const PixelRect& r : rects)
      for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) ++cover[static_cast<std::size_t>(y * s->width() + x)];
    SDL_Surface* surf = s->surface();
    for (int y = 0; y < s->height(); ++y)
      for (int x = 0; x < s->width(); ++x) {
        auto px = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surf->pixels) + y * surf->pitch)[x];
        // An opaque pixel must be counted exactly once, so overlapping rectangles fail as well as
        // gaps.
        EXPECT_EQ(cover[static_cast<std::size_t>(y * s->width() + x)], (px >> 24) >= 128 ? 1 : 0) << x << "," << y;
      }
  }
  EXPECT_EQ(full->opaqueRects().size(), 1u);
  EXPECT_TRUE(clear->opaqueRects().empty());
  EXPECT_LT(disc->opaqueRects().size(), 37u);  // rows of one width merge
}

TEST(RenderSprite, OpaqueWithoutAlphaChannelIsOneRect) {
  // The format has no alpha to read, so the whole 6 by 4 area has to count as opaque.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 6, 4, 24, SDL_PIXELFORMAT_RGB24);
  Sprite sprite("", s);
  ASSERT_EQ(sprite.opaqueRects().size(), 1u);
  EXPECT_EQ(sprite.opaqueRects()[0], (PixelRect{0, 0, 6, 4}));
}

}  // namespace
}  // namespace pf
