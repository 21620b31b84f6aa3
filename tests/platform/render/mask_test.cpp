// Mask groups: a bite placed before the cookie cuts the cookie and its
// toppings, and what lies under the cookie shows through the bite.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/draw_list.hpp"
#include "platform/render/renderer.hpp"
#include "render_fixture.hpp"

namespace pf {
namespace {

using test::pixelIs;
using test::RGB;

constexpr RGB kBackground{0, 0, 255};
constexpr RGB kTable{0, 160, 0};
constexpr RGB kCookie{200, 120, 50};
constexpr RGB kSprinkle{250, 230, 40};
constexpr RGB kHand{255, 0, 0};

class RenderMask : public testing::TestWithParam<test::Backend> {
 protected:
  void SetUp() override {
    r = test::makeRenderer(GetParam(), W, H);
    ASSERT_TRUE(r);
    if (GetParam().label == "opengl") {
      ASSERT_TRUE(r->masksUseCustomBlend());
    } else {
      ASSERT_FALSE(r->masksUseCustomBlend());
    }
  }
  std::vector<std::uint8_t> frame(const DrawList& list) {
    r->beginFrame(test::toColor(kBackground));
    r->draw(list);
    r->present();
    return r->captureRGB();
  }
  static SpritePtr solid(RGB c) {
    return test::solidSprite(0xff000000u | static_cast<std::uint32_t>(c[0] << 16 | c[1] << 8 | c[2]), 16, 16);
  }
  static constexpr int W = 200, H = 200;
  std::unique_ptr<Renderer> r;
  SpritePtr bite = test::discSprite(64);
  SpritePtr cookie = solid(kCookie), sprinkle = solid(kSprinkle), hand = solid(kHand);
};

TEST_P(RenderMask, BiteCutsCookieAndToppingsOnly) {
  DrawList list;
  list.solid(Corners::rect(0, 0, 200, 200), test::toColor(kTable));  // drawn before: not cut
  list.beginMaskGroup(MaskShape{bite, nullptr, {}, Corners::rect(20, 68, 64, 64)});  // disc centred at (52, 100)
  list.quad(cookie, Corners::rect(40, 40, 120, 120));
  list.quad(sprinkle, Corners::rect(45, 90, 20, 20));   // inside the bite
  list.quad(sprinkle, Corners::rect(70, 110, 30, 20));  // half in, half out

  list.endMaskGroup();
  list.quad(hand, Corners::rect(30, 95, 10, 10));  // drawn after: not cut
  auto rgb = frame(list);

  EXPECT_TRUE(pixelIs(rgb, W, 52, 100, kTable));   // bite centre
  EXPECT_TRUE(pixelIs(rgb, W, 55, 100, kTable));   // sprinkle under the bite
  EXPECT_TRUE(pixelIs(rgb, W, 80, 100, kTable));   // inside the disc's edge
  EXPECT_TRUE(pixelIs(rgb, W, 88, 100, kCookie));  // just outside the disc
  EXPECT_TRUE(pixelIs(rgb, W, 80, 72, kCookie));   // mask square's corner, outside the disc
  EXPECT_TRUE(pixelIs(rgb, W, 75, 115, kTable));      // the part in the bite
  EXPECT_TRUE(pixelIs(rgb, W, 95, 125, kSprinkle));   // the part outside
  EXPECT_TRUE(pixelIs(rgb, W, 150, 60, kCookie));
  EXPECT_TRUE(pixelIs(rgb, W, 35, 100, kHand));
  EXPECT_TRUE(pixelIs(rgb, W, 190, 190, kTable));
}

TEST_P(RenderMask, SeveralBitesAndTurnedMasks) {
  // A mask opaque in its left half only, turned 90 degrees: its top half cuts.
  auto half = test::paintedSprite(40, 40, [](int x, int) { return x < 20 ? 0xff000000u : 0u; });
  DrawList list;
  list.beginMaskGroup({MaskShape{bite, nullptr, {}, Corners::rect(8, 8, 64, 64)},
                       MaskShape{bite, nullptr, {}, Corners::rect(128, 128, 64, 64)},
                       MaskShape{half, nullptr, {}, Corners::rotated({150, 50}, 40, 40, 90)},
                       MaskShape{bite, nullptr, {0, 0, 32, 64}, Corners::rect(40, 140, 32, 64)}});
  list.quad(cookie, Corners::rect(0, 0, 200, 200));
  list.endMaskGroup();
  auto rgb = frame(list);
  EXPECT_TRUE(pixelIs(rgb, W, 40, 40, kBackground));
  EXPECT_TRUE(pixelIs(rgb, W, 160, 160, kBackground));
  EXPECT_TRUE(pixelIs(rgb, W, 100, 100, kCookie));
  EXPECT_TRUE(pixelIs(rgb, W, 150, 40, kBackground));  // turned mask, opaque half
  EXPECT_TRUE(pixelIs(rgb, W, 150, 60, kCookie));      // turned mask, clear half
  EXPECT_TRUE(pixelIs(rgb, W, 66, 172, kBackground));  // left half of a disc, from a source rect
  EXPECT_TRUE(pixelIs(rgb, W, 76, 172, kCookie));      // beyond the source rect
}

TEST_P(RenderMask, TurnedBiteCutsCleanly) {
  // A disc turned by an odd angle: its rectangles meet on diagonals, which
  // must leave no specks of cookie inside the bite.
  DrawList list;
  list.beginMaskGroup(MaskShape{bite, nullptr, {}, Corners::rotated({100, 100}, 64, 64, 37)});
  list.quad(cookie, Corners::rect(0, 0, 200, 200));
  list.endMaskGroup();
  auto rgb = frame(list);
  int specks = 0, cookieOutside = 0, ring = 0;
  for (int y = 60; y < 140; ++y)
    for (int x = 60; x < 140; ++x) {
      float d = std::hypot(x + 0.5f - 100, y + 0.5f - 100);
      auto c = test::pixel(rgb, W, x, y);
      if (d < 30 && !test::near(c, kBackground)) ++specks;
      if (d > 34) {
        ++ring;
        if (test::near(c, kCookie)) ++cookieOutside;
      }
    }
  EXPECT_EQ(specks, 0);
  EXPECT_EQ(cookieOutside, ring);
}

TEST_P(RenderMask, GroupsNest) {
  DrawList list;
  list.beginMaskGroup(MaskShape{bite, nullptr, {}, Corners::rect(0, 68, 64, 64)});  // outer bite, left
  list.quad(cookie, Corners::rect(20, 20, 160, 160));
  list.beginMaskGroup(MaskShape{bite, nullptr, {}, Corners::rect(100, 68, 64, 64)});  // cuts the icing only
  list.quad(sprinkle, Corners::rect(20, 90, 160, 20));  // a band of icing across
  list.endMaskGroup();
  list.endMaskGroup();
  auto rgb = frame(list);
  EXPECT_TRUE(pixelIs(rgb, W, 40, 100, kBackground));  // outer bite cuts cookie and icing
  EXPECT_TRUE(pixelIs(rgb, W, 40, 120, kBackground));
  EXPECT_TRUE(pixelIs(rgb, W, 132, 100, kCookie));     // inner bite: icing gone, cookie stays
  EXPECT_TRUE(pixelIs(rgb, W, 132, 130, kCookie));
  EXPECT_TRUE(pixelIs(rgb, W, 80, 100, kSprinkle));
  EXPECT_TRUE(pixelIs(rgb, W, 170, 100, kSprinkle));
}

TEST_P(RenderMask, TranslucentContentLooksTheSameInAGroup) {
  // Half-transparent icing must not darken because it went through a group.
  DrawList list;
  list.beginMaskGroup(MaskShape{bite, nullptr, {}, Corners::rect(150, 150, 40, 40)});
  list.solid(Corners::rect(0, 0, 100, 100), {1, 0, 0, 0.5f});
  list.quad(cookie, Corners::rect(100, 0, 100, 100), {1, 1, 1, 0.25f});
  list.endMaskGroup();
  list.solid(Corners::rect(0, 100, 100, 100), {1, 0, 0, 0.5f});  // the same, outside a group
  auto rgb = frame(list);
  EXPECT_TRUE(pixelIs(rgb, W, 50, 150, {128, 0, 127}));
  EXPECT_TRUE(pixelIs(rgb, W, 50, 50, {128, 0, 127}, 4));
  EXPECT_TRUE(pixelIs(rgb, W, 150, 50, {50, 30, 204}, 4));
}

TEST_P(RenderMask, EmptyGroupsAndGroupsWithoutMasksChangeNothing) {
  DrawList list;
  list.solid(Corners::rect(0, 0, 200, 200), test::toColor(kTable));
  list.beginMaskGroup(MaskShape{bite, nullptr, {}, Corners::rect(0, 0, 64, 64)});
  list.endMaskGroup();
  list.beginMaskGroup(std::vector<MaskShape>{});
  list.quad(cookie, Corners::rect(100, 100, 100, 100));
  list.endMaskGroup();
  list.beginMaskGroup(MaskShape{bite, nullptr, {}, Corners::rect(-500, -500, 64, 64)});
  list.quad(cookie, Corners::rect(5000, 5000, 10, 10));  // off screen
  list.endMaskGroup();
  auto rgb = frame(list);
  EXPECT_TRUE(pixelIs(rgb, W, 32, 32, kTable));
  EXPECT_TRUE(pixelIs(rgb, W, 150, 150, kCookie));
}

INSTANTIATE_TEST_SUITE_P(Render, RenderMask,
                         testing::Values(test::kOpenGL, test::Backend{"opengl_geometry", "offscreen", true},
                                         test::kSoftware),
                         test::backendName);

}  // namespace
}  // namespace pf
