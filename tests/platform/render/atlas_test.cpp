// Small pictures share texture pages on the GPU renderer: fewer draw calls,
// the same pixels.
#include "platform/render/atlas.hpp"

#include <gtest/gtest.h>

#include "platform/render/renderer.hpp"
#include "render_fixture.hpp"

namespace pf {
namespace {

using test::pixelIs;
using test::RGB;

std::unique_ptr<Renderer> makeWithAtlas(const std::string& driver, int pageSize, int pages) {
  Log::setQuiet(true);
  RendererOptions o;
  o.headless = true;
  o.width = o.height = 64;
  o.videoDriver = driver;
  o.atlasPageSize = pageSize;
  o.atlasPages = pages;
  return Renderer::create(o);
}

RGB colourOf(int i) { return {(i * 53) % 256, (i * 97 + 40) % 256, (i * 151 + 80) % 256}; }

SpritePtr spriteOf(int i, int size) {
  RGB c = colourOf(i);
  return test::solidSprite(0xff000000u | static_cast<std::uint32_t>(c[0] << 16 | c[1] << 8 | c[2]), size, size);
}

// Draws sprites[i] into the i-th 8 x 8 cell and checks every cell's centre.
void drawGrid(Renderer& r, const std::vector<SpritePtr>& sprites, int firstColour) {
  DrawList list;
  for (std::size_t i = 0; i < sprites.size(); ++i)
    list.quad(sprites[i], Corners::rect(static_cast<float>(i % 8) * 8, static_cast<float>(i / 8) * 8, 8, 8));
  r.beginFrame({0, 0, 0, 1});
  r.draw(list);
  auto rgb = r.captureRGB();
  for (std::size_t i = 0; i < sprites.size(); ++i)
    EXPECT_TRUE(pixelIs(rgb, 64, static_cast<int>(i % 8) * 8 + 4, static_cast<int>(i / 8) * 8 + 4,
                        colourOf(firstColour + static_cast<int>(i))))
        << "sprite " << i;
}

TEST(RenderAtlas, DifferentPicturesGoInOneDrawCall) {
  std::vector<SpritePtr> four;
  for (int i = 0; i < 4; ++i) four.push_back(spriteOf(i, 6));
  std::vector<SpritePtr> turns;
  for (int i = 0; i < 64; ++i) turns.push_back(four[static_cast<std::size_t>(i % 4)]);

  auto gl = makeWithAtlas("offscreen", 2048, 4);
  ASSERT_TRUE(gl);
  ASSERT_EQ(gl->name(), "opengl");
  std::vector<SpritePtr> expected;
  drawGrid(*gl, four, 0);
  EXPECT_EQ(gl->stats().drawCalls, 1);
  EXPECT_EQ(gl->stats().quads, 4);
  EXPECT_EQ(gl->atlasPages(), 1);

  auto off = makeWithAtlas("offscreen", 2048, 0);  // switched off: one call per change of picture
  ASSERT_TRUE(off);
  EXPECT_EQ(off->atlasPages(), 0);
  DrawList list;
  // Stacked, and see-through so that every one of them shows.
  for (int i = 0; i < 64; ++i) list.quad(turns[static_cast<std::size_t>(i)], Corners::rect(0, 0, 8, 8), {1, 1, 1, 0.5f});
  off->renderFrame(list);
  EXPECT_EQ(off->stats().drawCalls, 64);
  gl->renderFrame(list);
  EXPECT_EQ(gl->stats().drawCalls, 1);
}

TEST(RenderAtlas, EdgesStayTheirOwnColourWhenMagnified) {
  // Neighbours in a page must not bleed into each other, nor transparency in.
  auto r = makeWithAtlas("offscreen", 2048, 4);
  ASSERT_TRUE(r);
  auto red = test::solidSprite(0xffff0000u, 4, 4), green = test::solidSprite(0xff00ff00u, 4, 4);
  DrawList list;
  list.quad(red, Corners::rect(0, 0, 32, 64));
  list.quad(green, Corners::rect(32, 0, 32, 64));
  r->beginFrame({0, 0, 1, 1});
  r->draw(list);
  auto rgb = r->captureRGB();
  for (int y : {0, 32, 63}) {
    EXPECT_TRUE(pixelIs(rgb, 64, 0, y, {255, 0, 0}));
    EXPECT_TRUE(pixelIs(rgb, 64, 31, y, {255, 0, 0}));
    EXPECT_TRUE(pixelIs(rgb, 64, 32, y, {0, 255, 0}));
    EXPECT_TRUE(pixelIs(rgb, 64, 63, y, {0, 255, 0}));
  }
  EXPECT_EQ(r->stats().drawCalls, 1);
}

TEST(RenderAtlas, FullPagesFallBackThenMakeRoomLater) {
  // One 64-pixel page holds sixteen 12-pixel pictures (each with its border).
  auto r = makeWithAtlas("offscreen", 64, 1);
  ASSERT_TRUE(r);
  std::vector<SpritePtr> first, second;
  for (int i = 0; i < 20; ++i) first.push_back(spriteOf(i, 12));
  for (int i = 0; i < 16; ++i) second.push_back(spriteOf(100 + i, 12));
  auto big = test::solidSprite(0xff808080u, 40, 40);  // too big to share a page

  drawGrid(*r, first, 0);  // four don't fit and draw on their own
  EXPECT_EQ(r->atlasPages(), 1);
  EXPECT_GT(r->stats().drawCalls, 1);

  drawGrid(*r, second, 100);  // no room yet: all on their own
  EXPECT_EQ(r->stats().drawCalls, 16);

  for (int i = 0; i < 130; ++i) r->beginFrame();
  drawGrid(*r, second, 100);  // long enough: the page is emptied and refilled
  EXPECT_EQ(r->stats().drawCalls, 1);
  drawGrid(*r, first, 0);  // the old ones are still right, drawn on their own
  DrawList list;
  list.quad(big, Corners::rect(0, 0, 64, 64));
  r->renderFrame(list);
  EXPECT_TRUE(pixelIs(r->captureRGB(), 64, 32, 32, {128, 128, 128}));
}

}  // namespace
}  // namespace pf
