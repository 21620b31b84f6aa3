// Copies of live objects, masks in a row sharing one cut, the press of the
// frame, and fitting the design to the screen's shape.
#include <gtest/gtest.h>

#include "platform/core/scene.hpp"
#include "platform/ui/scene_draw.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/screen_fit.hpp"
#include "ui_fixture.hpp"

namespace pf::test {
namespace {

// Checks what becomes of scene objects after loading: copied with instantiate, turned into draw
// operations, pressed, or scaled to the screen. Each test loads its own canvas; pointer input is
// queued first and takes effect in the next frame, so a frame is run before its result is read.
// The screen size is shared by all tests, so the one that changes it puts it back.
class UiCopies : public UiTest {};

TEST_F(UiCopies, ACopyOfALiveObjectKeepsItsLooksFieldsAndChildrenButNotItsRunTimeState) {
  // The pattern is inactive, so it cannot take the click meant for its copy. Its own image has
  // raycastTarget off, and the copy inherits that, so a press can reach the copy's button only
  // through Shine.
  loadCanvas(R"({"name": "Pattern", "active": false, "tag": "Topping", "rect": {"pos": [10, 20], "size": [120, 90]},
      "rotation": 15, "scale": [2, 2, 1],
      "components": [{"type": "Image", "color": [1, 0.5, 0.25, 0.75], "raycastTarget": false},
                     {"type": "Button", "onClick": [{"target": "Probe", "component": "UiProbe", "method": "Ping"}]}],
      "children": [{"name": "Shine", "rect": {"anchor": [0, 1], "pos": [15, -12], "z": 3, "size": [10, 10]},
                    "components": [{"type": "Image"}]}]})");
  frames(1);
  GameObject* pattern = at("Canvas/Pattern");
  ASSERT_TRUE(pattern);
  GameObject* copy = instantiate(*pattern, pattern->parent());
  ASSERT_TRUE(copy);
  EXPECT_NE(copy, pattern);
  EXPECT_EQ(copy->parent(), pattern->parent());
  // The copy goes in as the last child of the parent.
  EXPECT_EQ(copy->siblingIndex(), pattern->parent()->childCount() - 1);
  EXPECT_EQ(copy->name(), "Pattern");
  EXPECT_EQ(copy->tag(), "Topping");
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_EQ(copy->anchoredPosition(), (Vec2{10, 20}));
  EXPECT_EQ(copy->size(), (Vec2{120, 90}));
  EXPECT_EQ(copy->localEuler().z, 15);
  EXPECT_EQ(copy->localScale(), (Vec3{2, 2, 1}));
  auto* image = copy->getComponent<Image>();
  ASSERT_TRUE(image);
  EXPECT_EQ(image->color, (Color{1, 0.5f, 0.25f, 0.75f}));
  EXPECT_FALSE(image->raycastTarget);
  ASSERT_EQ(copy->childCount(), 1);
  EXPECT_EQ(copy->child(0)->name(), "Shine");
  EXPECT_NE(copy->child(0), pattern->child(0));
  // Placed on its corner of the copy just as on the original's.
  EXPECT_EQ(copy->child(0)->anchoredPosition(), (Vec2{15, -12}));
  // Anchor (0, 1) of a 120 x 90 parent lies at (-60, 45) from its centre, so pos (15, -12) gives
  // (-45, 33). Anchoring the copy twice, or not at all, would shift it.
  EXPECT_EQ(copy->child(0)->localPosition(), pattern->child(0)->localPosition());
  // The copy is a thing of its own: switched on, it wakes and its click still calls out.
  copy->setActive(true);
  // Changing the copy's colour must leave the pattern's alone, which shows that the two do not
  // share an Image.
  image->color.a = 0.1f;
  EXPECT_EQ(pattern->getComponent<Image>()->color.a, 0.75f);
  probeLog().clear();
  // On the shine, which passes the click up to the copy's button.
  const Vec2 shine = screenToPixel(worldToScreen(copy->child(0)->position()).xy());
  input().queueDown(shine);
  frames(1);
  input().queueUp(shine);
  frames(1);
  EXPECT_EQ(probeLog(), std::vector<std::string>{"Probe.Ping"});
}

TEST_F(UiCopies, MasksInARowShareOneCutAndAMaskAfterAPictureStartsAnother) {
  loadCanvas(R"({"name": "Plate", "rect": {"size": [400, 400]}, "children": [
      {"name": "Bite", "rect": {"pos": [-50, 0], "size": [50, 50]}, "components": [{"type": "Image"}, {"type": "Mask"}]},
      {"name": "Bite", "rect": {"pos": [0, 0], "size": [50, 50]}, "components": [{"type": "Image"}, {"type": "Mask"}]},
      {"name": "Bite", "rect": {"pos": [50, 0], "size": [50, 50]}, "components": [{"type": "Image"}, {"type": "Mask"}]},
      {"name": "Cookie", "rect": {"size": [300, 300]}, "components": [{"type": "Image"}]},
      {"name": "Late", "rect": {"size": [50, 50]}, "components": [{"type": "Image"}, {"type": "Mask"}]},
      {"name": "Sprinkle", "rect": {"size": [20, 20]}, "components": [{"type": "Image"}]}]})");
  frames(1);
  DrawList list;
  drawScene(list, 768, 1024);
  std::vector<std::size_t> groups;
  int ends = 0;
  // Counts the masks in each opened group, in drawing order, and the closings.
  for (auto& op : list.ops()) {
    if (auto* b = std::get_if<BeginMaskOp>(&op)) groups.push_back(b->masks.size());
    if (std::holds_alternative<EndMaskOp>(op)) ++ends;
  }
  // The three Bites follow one another and share a group. Cookie, a plain picture, ends the run,
  // so Late opens a second group with one mask. Each group is closed once.
  EXPECT_EQ(groups, (std::vector<std::size_t>{3, 1}));
  EXPECT_EQ(ends, 2);
}

TEST_F(UiCopies, APressIsSeenOnlyInTheFrameItHappensWhereverItLands) {
  // An empty canvas, so the press has nothing to land on and must be noticed all the same.
  loadCanvas("");
  frames(1);
  EXPECT_FALSE(input().pointerPressedThisFrame());
  down(-300, 400);  // on nothing
  frames(1);
  EXPECT_TRUE(input().pointerPressedThisFrame());
  EXPECT_EQ(input().pressPixel(), px(-300, 400));
  // The pointer is still down here; the flag marks the moment of the press, not the holding.
  frames(1);
  EXPECT_FALSE(input().pointerPressedThisFrame());
  up(-300, 400);
  frames(1);
  EXPECT_FALSE(input().pointerPressedThisFrame());
}

TEST_F(UiCopies, TheDesignStaysWholeOrFillsTheScreenOnEveryShape) {
  struct Case {
    int w, h;
    float contain, cover;
  };
  // Cover is the larger of the two screen-to-design ratios divided by the smaller. For 720 x 1280
  // against 768 x 1024 these are 0.9375 and 1.25, giving 1.3333. Contain is 1 on each shape.
  const Case cases[] = {{768, 1024, 1, 1}, {720, 1280, 1, 1.3333333f}, {1080, 2340, 1, 1.625f}, {1024, 768, 1, 1.7777778f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Screen::set(c.w, c.h, 160);
    EXPECT_NEAR(ScreenFit::factor(ScreenFit::Mode::Contain), c.contain, 1e-5f);
    EXPECT_NEAR(ScreenFit::factor(ScreenFit::Mode::Cover), c.cover, 1e-5f);
    // Loaded again after each change of screen. The factor multiplies the scale from the scene
    // file instead of replacing it, hence 0.5 times contain, and it is in place without running a
    // frame.
    loadCanvas(R"({"name": "Fitted", "rect": {"size": [768, 1024]}, "scale": 0.5, "components": [{"type": "ScreenFit", "mode": "Contain"}]})");
    GameObject* fitted = at("Canvas/Fitted");
    EXPECT_NEAR(fitted->localScale().x, 0.5f * c.contain, 1e-5f);
    EXPECT_NEAR(fitted->localScale().y, 0.5f * c.contain, 1e-5f);
  }
  // The checks in the loop are EXPECTs, which do not leave the test, so a failed one still gets
  // here and later tests find the usual screen.
  Screen::set(768, 1024, 160);
}

}  // namespace
}  // namespace pf::test
