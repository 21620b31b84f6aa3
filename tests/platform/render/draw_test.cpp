// Quads, solid fills and clipping land where the draw list says, on each backend.
#include <gtest/gtest.h>

#include "platform/render/draw_list.hpp"
#include "platform/render/renderer.hpp"
#include "render_fixture.hpp"

namespace pf {
namespace {

using test::pixelIs;
using test::RGB;

// Each test fills a DrawList, passes it to frame() and samples single pixels of the captured
// picture. The fixture is built anew for each test and backend, so no renderer state carries over
// between tests.
class RenderDraw : public testing::TestWithParam<test::Backend> {
 protected:
  void SetUp() override {
    r = test::makeRenderer(GetParam(), W, H);
    ASSERT_TRUE(r);
  }
  std::vector<std::uint8_t> frame(const DrawList& list) {
    r->beginFrame(test::toColor(kBackground));
    r->draw(list);
    r->present();
    return r->captureRGB();
  }
  static constexpr int W = 64, H = 64;
  // Blue is the sign that nothing was drawn at a pixel, so opaque shapes in these tests use other
  // colours.
  static constexpr RGB kBackground{0, 0, 255};
  std::unique_ptr<Renderer> r;
};

TEST_P(RenderDraw, QuadColoursItsPixelsAndNothingElse) {
  DrawList list;
  list.quad(test::solidSprite(0xffff0000u), Corners::rect(10, 20, 20, 10));
  auto rgb = frame(list);
  ASSERT_EQ(rgb.size(), static_cast<std::size_t>(W * H * 3));
  // The quad spans x 10..30 and y 20..30. The samples keep at least a pixel away from its edges on
  // both sides, so the test doesn't depend on how a backend rounds an edge.
  for (auto [x, y] : {std::pair{11, 21}, {20, 25}, {28, 28}}) EXPECT_TRUE(pixelIs(rgb, W, x, y, {255, 0, 0}));
  for (auto [x, y] : {std::pair{8, 25}, {32, 25}, {20, 18}, {20, 32}, {0, 0}, {63, 63}})
    EXPECT_TRUE(pixelIs(rgb, W, x, y, kBackground));
}

TEST_P(RenderDraw, ColourTintsAndAlphaBlends) {
  DrawList list;
  list.quad(test::solidSprite(0xffffffffu), Corners::rect(0, 0, 32, 64), {1, 0.5f, 0, 1});
  list.solid(Corners::rect(32, 0, 32, 64), {1, 0, 0, 0.5f});
  auto rgb = frame(list);
  // The tint multiplies the white picture: 0.5 * 255 = 127.5, seen as 128, and the zero takes blue
  // out altogether.
  EXPECT_TRUE(pixelIs(rgb, W, 16, 32, {255, 128, 0}));
  EXPECT_TRUE(pixelIs(rgb, W, 48, 32, {128, 0, 127}));  // half red over blue
}

TEST_P(RenderDraw, LaterOpsDrawOnTopAcrossTextures) {
  auto red = test::solidSprite(0xffff0000u), green = test::solidSprite(0xff00ff00u);
  DrawList list;
  list.quad(red, Corners::rect(0, 0, 40, 40));
  list.quad(green, Corners::rect(10, 10, 40, 40));
  // A renderer that gathered quads by texture would put this one under the green. The point (25,
  // 25) lies in all three quads, so it would then read green instead of red.
  list.quad(red, Corners::rect(20, 20, 40, 40));  // same texture as the first, but on top
  list.solid(Corners::rect(30, 30, 4, 4), {1, 1, 1, 1});
  auto rgb = frame(list);
  EXPECT_TRUE(pixelIs(rgb, W, 5, 5, {255, 0, 0}));
  EXPECT_TRUE(pixelIs(rgb, W, 15, 15, {0, 255, 0}));
  EXPECT_TRUE(pixelIs(rgb, W, 25, 25, {255, 0, 0}));
  EXPECT_TRUE(pixelIs(rgb, W, 32, 32, {255, 255, 255}));
}

TEST_P(RenderDraw, RawTextureQuad) {
  auto sprite = test::solidSprite(0xff00ff00u);
  // An SDL texture belongs to the renderer that created it, so it has to come from the one that
  // draws the list. The test owns it and destroys it only after frame() has used it.
  SDL_Texture* t = SDL_CreateTextureFromSurface(r->sdl(), sprite->surface());
  ASSERT_TRUE(t);
  DrawList list;
  list.quad(t, Corners::rect(0, 0, 32, 32));
  auto rgb = frame(list);
  EXPECT_TRUE(pixelIs(rgb, W, 16, 16, {0, 255, 0}));
  EXPECT_TRUE(pixelIs(rgb, W, 48, 48, kBackground));
  SDL_DestroyTexture(t);
}

// A 32 x 32 picture with four coloured quarters: red, green / yellow, white.
SpritePtr quarters() {
  return test::paintedSprite(32, 32, [](int x, int y) {
    bool right = x >= 16, bottom = y >= 16;
    if (!bottom) return right ? 0xff00ff00u : 0xffff0000u;
    return right ? 0xffffffffu : 0xffffff00u;
  });
}

// One way to place the four-coloured picture. An empty source takes the whole picture; otherwise
// it is x, y, width and height in picture pixels, so {16, 0, 16, 16} is the green quarter.
struct Placement {
  const char* name;
  Corners corners;
  SourceRect source;
  RGB tl, tr, br, bl;  // colours seen at the screen's quarters of the placed square
};

// Corners are listed tl, tr, br, bl, and each says where that corner of the picture lands.
// Swapping left with right therefore mirrors it. Turned 90 degrees clockwise, the red top-left
// quarter arrives at the top right and yellow moves up to the top left.
TEST_P(RenderDraw, CornersPlaceRotateAndMirror) {
  constexpr RGB R{255, 0, 0}, G{0, 255, 0}, Y{255, 255, 0}, Wh{255, 255, 255};
  const Corners upright = Corners::rect(16, 16, 32, 32);
  const Placement cases[] = {
      {"upright", upright, {}, R, G, Wh, Y},
      {"mirrored left-right", {upright.tr, upright.tl, upright.bl, upright.br}, {}, G, R, Y, Wh},
      {"mirrored top-bottom", {upright.bl, upright.br, upright.tr, upright.tl}, {}, Y, Wh, G, R},
      {"turned 90 clockwise", Corners::rotated({32, 32}, 32, 32, 90), {}, Y, R, G, Wh},
      {"turned 180", Corners::rotated({32, 32}, 32, 32, 180), {}, Wh, Y, R, G},
      {"turned -90", Corners::rotated({32, 32}, 32, 32, -90), {}, G, Wh, Y, R},
      {"source: top-right quarter", upright, {16, 0, 16, 16}, G, G, G, G},
      {"source: bottom half", upright, {0, 16, 32, 16}, Y, Wh, Wh, Y},
  };
  auto picture = quarters();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DrawList list;
    list.quad(picture, c.corners, {}, c.source);
    auto rgb = frame(list);
    // The square covers 16..48 both ways, so 24 and 40 are the middles of its quarters, far from
    // the seams where filtering could mix colours.
    EXPECT_TRUE(pixelIs(rgb, W, 24, 24, c.tl));
    EXPECT_TRUE(pixelIs(rgb, W, 40, 24, c.tr));
    EXPECT_TRUE(pixelIs(rgb, W, 40, 40, c.br));
    EXPECT_TRUE(pixelIs(rgb, W, 24, 40, c.bl));
    EXPECT_TRUE(pixelIs(rgb, W, 8, 8, kBackground));
  }
}

// Each sample rules out one mistake: (40, 16) is inside the second clip but not the first, and
// (24, 40) the other way round. If popping dropped both clips, (40, 56) would turn green; if an
// empty clip counted as none, the last fill would whiten the whole frame.
TEST_P(RenderDraw, ClipsNestAndPop) {
  DrawList list;
  list.pushClip(0, 0, 32, 64);
  list.pushClip(16, 0, 48, 32);  // intersected: x 16..32, y 0..32
  list.solid(Corners::rect(0, 0, 64, 64), {1, 0, 0, 1});
  list.popClip();
  list.solid(Corners::rect(0, 48, 64, 16), {0, 1, 0, 1});  // x 0..32 only
  list.popClip();
  list.solid(Corners::rect(60, 60, 4, 4), {1, 1, 1, 1});  // unclipped again
  list.pushClip(10, 10, 0, 0);                            // empty: draws nothing
  list.solid(Corners::rect(0, 0, 64, 64), {1, 1, 1, 1});
  list.popClip();
  auto rgb = frame(list);
  EXPECT_TRUE(pixelIs(rgb, W, 24, 16, {255, 0, 0}));
  EXPECT_TRUE(pixelIs(rgb, W, 8, 16, kBackground));
  EXPECT_TRUE(pixelIs(rgb, W, 40, 16, kBackground));
  EXPECT_TRUE(pixelIs(rgb, W, 24, 40, kBackground));
  EXPECT_TRUE(pixelIs(rgb, W, 8, 56, {0, 255, 0}));
  EXPECT_TRUE(pixelIs(rgb, W, 40, 56, kBackground));
  EXPECT_TRUE(pixelIs(rgb, W, 62, 62, {255, 255, 255}));
  EXPECT_TRUE(pixelIs(rgb, W, 10, 10, kBackground));
}

// Closing calls with nothing open have no effect, and whatever is still open at the end of the
// list is closed by drawing it. The default MaskShape has no picture and cuts nothing, so the red
// fill survives inside its group.
TEST_P(RenderDraw, UnbalancedListsCloseThemselves) {
  DrawList list;
  list.popClip();
  list.endMaskGroup();
  list.pushClip(0, 0, 32, 32);
  list.beginMaskGroup(MaskShape{});
  list.solid(Corners::rect(0, 0, 64, 64), {1, 0, 0, 1});
  auto rgb = frame(list);
  EXPECT_TRUE(pixelIs(rgb, W, 16, 16, {255, 0, 0}));
  EXPECT_TRUE(pixelIs(rgb, W, 48, 48, kBackground));
  // The next list starts unclipped.
  DrawList next;
  // Drawn by the same renderer: a clip left over from the first list would keep (48, 48) blue.
  next.solid(Corners::rect(0, 0, 64, 64), {0, 1, 0, 1});
  rgb = frame(next);
  EXPECT_TRUE(pixelIs(rgb, W, 48, 48, {0, 255, 0}));
}

INSTANTIATE_TEST_SUITE_P(Render, RenderDraw, testing::Values(test::kOpenGL, test::kSoftware), test::backendName);

}  // namespace
}  // namespace pf
