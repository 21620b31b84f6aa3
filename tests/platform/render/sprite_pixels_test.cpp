// A picture that can be decoded again lets go of its pixels once it is on the
// GPU, and gets them back when something needs them.
#include <gtest/gtest.h>

#include "platform/render/renderer.hpp"
#include "platform/render/sprite.hpp"
#include "render_fixture.hpp"

namespace pf {
namespace {

SDL_Surface* disc(int size) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float r = size * 0.5f, dx = x + 0.5f - r, dy = y + 0.5f - r;
      reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch)[x] =
          dx * dx + dy * dy <= r * r ? 0xff20a040u : 0u;
    }
  return s;
}

struct Case {
  const char* label;
  int atlasPages;  // 0: the picture gets its own texture
};

class SpritePixels : public testing::TestWithParam<Case> {};

TEST_P(SpritePixels, LetGoOnceUploadedAndDecodedAgainOnDemand) {
  RendererOptions o;
  o.headless = true;
  o.width = o.height = 32;
  o.videoDriver = "offscreen";
  o.atlasPages = GetParam().atlasPages;
  Log::setQuiet(true);
  auto r = Renderer::create(o);
  ASSERT_TRUE(r);
  int decodes = 0;
  Sprite s("GameImages/Test/Disc", disc(16), [&] {
    ++decodes;
    return disc(16);
  });
  EXPECT_TRUE(s.holdsPixels());
  r->prepare(s);
  EXPECT_FALSE(s.holdsPixels());
  EXPECT_TRUE(s.hasPixels());
  EXPECT_EQ(decodes, 0);

  // Drawn from the GPU copy: no decoding.
  DrawList list;
  list.quad(std::shared_ptr<const Sprite>(&s, [](const Sprite*) {}), Corners::rect(8, 8, 16, 16));
  r->beginFrame({0, 0, 0, 1});
  r->draw(list);
  auto rgb = r->captureRGB();
  EXPECT_TRUE(test::pixelIs(rgb, 32, 16, 16, {0x20, 0xa0, 0x40}));
  EXPECT_EQ(decodes, 0);

  // The shape needs pixels: decoded once, let go again afterwards.
  EXPECT_FALSE(s.opaqueRects().empty());
  EXPECT_EQ(decodes, 1);
  EXPECT_FALSE(s.holdsPixels());
  r.reset();
}

INSTANTIATE_TEST_SUITE_P(Render, SpritePixels, testing::Values(Case{"atlas", 4}, Case{"own", 0}),
                         [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.label); });

TEST(RenderSpritePixels, MadePicturesAndChangedFilesKeepWhatTheyHave) {
  // No file to come back to: the pixels stay.
  Sprite made("", disc(8));
  made.uploaded();
  EXPECT_TRUE(made.holdsPixels());
  // A file that changed size since: nothing rather than a picture of another size.
  Sprite changed("GameImages/Test/Disc", disc(8), [] { return disc(12); });
  changed.uploaded();
  EXPECT_EQ(changed.surface(), nullptr);
  EXPECT_EQ(changed.width(), 8);
}

}  // namespace
}  // namespace pf
