// Ops wholly under a later opaque picture are left out, and only those: the
// frame drawn with them left out is the same, pixel for pixel, on each backend.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/render/draw_list.hpp"
#include "platform/render/occlusion.hpp"
#include "platform/render/renderer.hpp"
#include "render_fixture.hpp"

namespace pf {
namespace {

constexpr int W = 64, H = 48;

SpritePtr opaqueRed() { return test::solidSprite(0xffff0000u); }
SpritePtr halfSeeThrough() { return test::solidSprite(0x80ff0000u); }
// Opaque but for one pixel that lets a little through.
SpritePtr almostOpaque() {
  return test::paintedSprite(8, 8, [](int x, int y) { return x == 7 && y == 7 ? 0xfe00ff00u : 0xff00ff00u; });
}

std::vector<int> hiddenIndices(const DrawList& list) {
  std::vector<int> out;
  const auto hidden = hiddenOps(list, W, H);
  for (std::size_t i = 0; i < hidden.size(); ++i)
    if (hidden[i]) out.push_back(static_cast<int>(i));
  return out;
}

TEST(SpriteOpacity, IsWorkedOutFromThePixels) {
  EXPECT_TRUE(opaqueRed()->opaque());
  EXPECT_FALSE(halfSeeThrough()->opaque());
  EXPECT_FALSE(almostOpaque()->opaque());
  // A picture without alpha (a captured frame) is opaque.
  SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 24, SDL_PIXELFORMAT_RGB24);
  ASSERT_TRUE(rgb);
  EXPECT_TRUE(Sprite("", rgb).opaque());
  EXPECT_FALSE(Sprite("", nullptr).opaque());
}

TEST(Occlusion, AFullFrameOpaquePictureHidesEverythingBeforeItAndNothingAfter) {
  DrawList list;
  list.quad(halfSeeThrough(), Corners::rect(5, 5, 10, 10));                 // 0
  list.text(TextOp{"hello", 12, false, {}, Corners::rect(0, 0, 200, 20)});   // 1: spills past the frame
  list.beginMaskGroup(MaskShape{test::discSprite(8), nullptr, {}, Corners::rect(0, 0, 8, 8)});  // 2
  list.quad(halfSeeThrough(), Corners::rect(0, 0, 30, 30));                 // 3
  list.endMaskGroup();                                                      // 4
  list.solid(Corners::rect(1, 1, 3, 3), {0, 1, 0, 1});                      // 5
  list.quad(opaqueRed(), Corners::rect(-2, -2, W + 4, H + 4));              // 6: the cover
  list.quad(halfSeeThrough(), Corners::rect(5, 5, 10, 10));                 // 7
  EXPECT_EQ(hiddenIndices(list), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(Occlusion, OnlyWhatLiesWhollyInsideAnOpaqueUprightCoverAtFullAlphaIsHidden) {
  struct Case {
    std::string what;
    Corners under;
    SpritePtr cover;
    Corners coverAt;
    Color coverColour;
    bool hidden;
  };
  const Corners inside = Corners::rect(12, 12, 6, 6), box = Corners::rect(10, 10, 10, 10);
  const std::vector<Case> cases = {
      {"inside", inside, opaqueRed(), box, {}, true},
      {"tinted, still opaque", inside, opaqueRed(), box, {0.2f, 0.5f, 1, 1}, true},
      {"mirrored cover", inside, opaqueRed(), Corners{{20, 10}, {10, 10}, {10, 20}, {20, 20}}, {}, true},
      {"the whole cover's pixels", Corners::rect(10, 10, 10, 10), opaqueRed(), box, {}, true},
      {"a pixel past the edge", Corners::rect(12, 12, 9, 6), opaqueRed(), box, {}, false},
      // The cover's edge pixel is only partly inside it: the pixel under it may show.
      {"half-pixel edge", Corners::rect(10, 12, 6, 6), opaqueRed(), Corners::rect(10.6f, 10, 9.4f, 10), {}, false},
      {"cover at 0.99 alpha", inside, opaqueRed(), box, {1, 1, 1, 0.99f}, false},
      {"see-through cover", inside, halfSeeThrough(), box, {}, false},
      {"one pixel lets through", inside, almostOpaque(), box, {}, false},
      {"turned cover", inside, opaqueRed(), Corners::rotated({15, 15}, 40, 40, 10), {}, false},
  };
  for (const Case& c : cases) {
    DrawList list;
    list.quad(halfSeeThrough(), c.under);
    list.quad(c.cover, c.coverAt, c.coverColour);
    EXPECT_EQ(hiddenIndices(list), c.hidden ? std::vector<int>{0} : std::vector<int>{}) << c.what;
  }
}

TEST(Occlusion, CoversCountOnlyWhereTheyAreDrawn) {
  {
    // A cover inside a clip hides only inside the clip.
    DrawList list;
    list.quad(halfSeeThrough(), Corners::rect(2, 2, 4, 4));    // 0: under the clip: hidden
    list.quad(halfSeeThrough(), Corners::rect(30, 2, 4, 4));   // 1: outside the clip: shows
    list.pushClip(0, 0, 20, 20);
    list.quad(opaqueRed(), Corners::rect(0, 0, W, H));
    list.popClip();
    EXPECT_EQ(hiddenIndices(list), (std::vector<int>{0}));
  }
  {
    // A cover inside a mask group may have holes cut in it: it hides the
    // group's own earlier ops, not what was drawn before the group.
    DrawList list;
    list.quad(halfSeeThrough(), Corners::rect(2, 2, 4, 4));  // 0
    list.beginMaskGroup(MaskShape{test::discSprite(8), nullptr, {}, Corners::rect(0, 0, 8, 8)});
    list.quad(halfSeeThrough(), Corners::rect(2, 2, 4, 4));  // 2: hidden by the cover in its own group
    list.quad(opaqueRed(), Corners::rect(0, 0, W, H));
    list.endMaskGroup();
    EXPECT_EQ(hiddenIndices(list), (std::vector<int>{2}));
  }
  {
    // Groups that do not pair up: drawn as they are.
    DrawList list;
    list.quad(halfSeeThrough(), Corners::rect(2, 2, 4, 4));
    list.endMaskGroup();
    list.quad(opaqueRed(), Corners::rect(0, 0, W, H));
    EXPECT_TRUE(hiddenIndices(list).empty());
  }
  {
    // Nothing of it can show anyway: fully transparent or off the frame.
    DrawList list;
    list.quad(opaqueRed(), Corners::rect(2, 2, 4, 4), {1, 1, 1, 0});
    list.quad(opaqueRed(), Corners::rect(W + 5, 2, 4, 4));
    list.quad(opaqueRed(), Corners::rect(2, 2, 4, 4));
    EXPECT_EQ(hiddenIndices(list), (std::vector<int>{0, 1}));
  }
}

// The same lists drawn with and without leaving out: the same pixels.
class OcclusionPixels : public testing::TestWithParam<test::Backend> {
 protected:
  void SetUp() override {
    r = test::makeRenderer(GetParam(), W, H);
    ASSERT_TRUE(r);
  }
  std::vector<std::uint8_t> frame(const DrawList& list, bool culling) {
    r->setCulling(culling);
    r->beginFrame({0, 0, 1, 1});
    r->draw(list);
    r->present();
    return r->captureRGB();
  }
  std::unique_ptr<Renderer> r;
};

TEST_P(OcclusionPixels, LeavingOutHiddenOpsChangesNoPixel) {
  const SpritePtr gradient = test::paintedSprite(16, 16, [](int x, int y) {
    return 0xff000000u | static_cast<std::uint32_t>(x * 16) << 16 | static_cast<std::uint32_t>(y * 16) << 8;
  });
  DrawList list;
  // Under the covers: pictures, a fill, a text, a bitten group.
  list.quad(halfSeeThrough(), Corners::rotated({20, 20}, 30, 12, 30));
  list.solid(Corners::rect(3.3f, 4.6f, 20, 20), {0, 1, 0, 0.5f});
  list.text(TextOp{"Hi", 10, true, {1, 1, 0, 1}, Corners::rect(40, 30, 20, 12)});
  list.beginMaskGroup(MaskShape{test::discSprite(8), nullptr, {}, Corners::rect(44, 4, 8, 8)});
  list.quad(opaqueRed(), Corners::rect(40.4f, 2.2f, 14.1f, 13.3f));
  list.endMaskGroup();
  // Reaches a pixel left of the cover's edge, whose centre the cover misses.
  list.solid(Corners::rect(1.2f, 5, 8, 8), {1, 0, 1, 0.5f});
  // Covers with fractional edges, one mirrored, one a part of its picture.
  list.quad(gradient, Corners::rect(1.6f, 2.5f, 30.1f, 28.7f), {1, 1, 1, 1});
  list.quad(gradient, Corners{{60.7f, 1.2f}, {38.3f, 1.2f}, {38.3f, 18.9f}, {60.7f, 18.9f}}, {1, 1, 1, 1},
            SourceRect{2, 2, 10, 10});
  list.quad(halfSeeThrough(), Corners::rect(10, 10, 40, 30));
  const auto kept = frame(list, false), cut = frame(list, true);
  EXPECT_GT(r->stats().culled, 0);
  ASSERT_EQ(kept.size(), cut.size());
  int differing = 0;
  for (std::size_t i = 0; i < kept.size(); ++i) differing += kept[i] != cut[i];
  EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, OcclusionPixels, testing::Values(test::kOpenGL, test::kSoftware), test::backendName);

}  // namespace
}  // namespace pf
