// Buttons under the pointer: the top-most one takes the press, a click needs
// the release over the pressed button, and a held button looks pressed.
#include <gtest/gtest.h>

#include "platform/core/bind.hpp"
#include "platform/ui/button.hpp"
#include "ui_fixture.hpp"

namespace pf::test {
namespace {

// A button at (x, y), 200 x 200, whose click calls Probe.TakeText(name).
std::string button(const std::string& name, float x, float y, const std::string& extra = "") {
  return R"({"name": ")" + name + R"(", "rect": {"pos": [)" + std::to_string(x) + ", " + std::to_string(y) +
         R"(], "size": [200, 200]}, "components": [{"type": "Image"},
      {"type": "Button", "onClick": [{"target": "Probe", "component": "UiProbe", "method": "TakeText", "arg": ")" +
         name + "\"}]" + extra + "}]}";
}

class UiButton : public UiTest {};

TEST_F(UiButton, TopMostTargetWinsAndChildrenBubbleToTheirButton) {
  // High is the later sibling, so it is drawn over Low where they overlap;
  // its icon is a child picture of its own.
  loadCanvas(button("Low", 0, 0) + "," +
             R"({"name": "High", "rect": {"pos": [150, 0], "size": [200, 200]}, "components": [{"type": "Image"},
                 {"type": "Button", "onClick": [{"target": "Probe", "component": "UiProbe", "method": "TakeText", "arg": "High"}]}],
                 "children": [{"name": "Icon", "rect": {"size": [40, 40]}, "components": [{"type": "Image"}]}]})");
  frames(1);
  struct Case {
    float x, y;
    const char* expected;
  } cases[] = {
      {80, 0, "Probe.TakeText High"},   // in both: the top one
      {-80, 0, "Probe.TakeText Low"},   // only in Low
      {150, 0, "Probe.TakeText High"},  // on High's icon
      {300, 300, nullptr},              // on nothing
  };
  for (const Case& c : cases) {
    probeLog().clear();
    tap(c.x, c.y);
    if (c.expected)
      EXPECT_EQ(probeLog(), std::vector<std::string>{c.expected}) << c.x << ", " << c.y;
    else
      EXPECT_TRUE(probeLog().empty()) << c.x << ", " << c.y;
  }
}

TEST_F(UiButton, ClicksOnlyWhenReleasedOverThePressedButton) {
  loadCanvas(button("A", -200, 0) + "," + button("B", 200, 0));
  frames(1);
  struct Move {
    float x, y;
  };
  struct Case {
    const char* name;
    Move press;
    std::vector<Move> moves;
    Move release;
    std::vector<std::string> expected;
  } cases[] = {
      {"press and release on A", {-200, 0}, {}, {-190, 10}, {"Probe.TakeText A"}},
      {"press on A, release on B", {-200, 0}, {{0, 0}, {200, 0}}, {200, 0}, {}},
      {"press on A, leave, come back", {-200, 0}, {{0, 0}, {-210, 0}}, {-210, 0}, {"Probe.TakeText A"}},
      {"press on A, release off every button", {-200, 0}, {{0, 300}}, {0, 300}, {}},
      {"press off every button, release on B", {0, 300}, {{200, 0}}, {200, 0}, {}},
  };
  for (const Case& c : cases) {
    probeLog().clear();
    down(c.press.x, c.press.y);
    frames(1);
    for (const Move& m : c.moves) {
      move(m.x, m.y);
      frames(1);
    }
    up(c.release.x, c.release.y);
    frames(1);
    EXPECT_EQ(probeLog(), c.expected) << c.name;
  }
}

TEST_F(UiButton, NonInteractableButtonIgnoresClicksAndBlocksWhatIsBelow) {
  loadCanvas(button("Below", 0, 0) + "," + button("Off", 0, 0, R"(, "interactable": false)"));
  frames(1);
  auto* off = at("Canvas/Off")->getComponent<Button>();
  auto* img = at("Canvas/Off")->getComponent<Image>();
  down(0, 0);
  frames(1);
  EXPECT_FALSE(off->isPressed());
  EXPECT_EQ(img->color, (Color{1, 1, 1, 1}));  // no pressed look either
  up(0, 0);
  frames(1);
  EXPECT_TRUE(probeLog().empty());

  off->setInteractable(true);
  tap(0, 0);
  EXPECT_EQ(probeLog(), std::vector<std::string>{"Probe.TakeText Off"});
}

TEST_F(UiButton, HeldButtonIsDarkenedUntilReleasedOrLeft) {
  loadCanvas(button("Tint", 0, 0) + "," + button("Plain", 300, 0, R"(, "transition": "None")"));
  at("Canvas/Tint")->getComponent<Image>()->color = {1, 0.5f, 0.25f, 0.8f};
  frames(1);
  Image* tint = at("Canvas/Tint")->getComponent<Image>();
  const Color rest = tint->color;
  const float k = at("Canvas/Tint")->getComponent<Button>()->pressedColor.r;

  down(0, 0);
  frames(1);
  EXPECT_NEAR(tint->color.r, rest.r * k, 1e-6f);
  EXPECT_NEAR(tint->color.g, rest.g * k, 1e-6f);
  EXPECT_FLOAT_EQ(tint->color.a, rest.a);  // alpha stays with its tweens
  move(0, 300);                            // off the button, still held
  frames(1);
  EXPECT_EQ(tint->color, rest);
  move(10, 0);  // back over it
  frames(1);
  EXPECT_NEAR(tint->color.r, rest.r * k, 1e-6f);
  up(10, 0);
  frames(1);
  EXPECT_EQ(tint->color, rest);

  Image* plain = at("Canvas/Plain")->getComponent<Image>();
  down(300, 0);
  frames(1);
  EXPECT_EQ(plain->color, (Color{1, 1, 1, 1}));
  EXPECT_TRUE(at("Canvas/Plain")->getComponent<Button>()->isPressed());
  up(300, 0);
  frames(1);
}

// A game control that takes the pointer over with no visuals and clicks on
// its own terms; its scene fields are the button's.
class DoubleTap : public Button {
 public:
  DoubleTap() { transition = Transition::None; }
  int downs = 0;
  void onPointerDown(const PointerEvent&) override { ++downs; }
  void onPointerClick(const PointerEvent&) override {
    if (downs % 2 == 0) runClick();
  }
  template <class B>
  static void Bind(B& b) {
    b.base("Button");
  }
};

TEST_F(UiButton, SubclassTakesOverThePointer) {
  registerType<DoubleTap>("UiDoubleTap");
  loadCanvas(R"({"name": "Pad", "rect": {"size": [200, 200]}, "components": [{"type": "Image"},
      {"type": "UiDoubleTap", "onClick": [{"target": "Probe", "component": "UiProbe", "method": "Ping"}]}]})");
  auto* pad = at("Canvas/Pad")->getComponent<DoubleTap>();
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(at("Canvas/Pad")->componentByType("Button"), pad);  // bound calls naming Button reach it
  frames(1);
  tap(0, 0);
  EXPECT_TRUE(probeLog().empty());
  EXPECT_EQ(at("Canvas/Pad")->getComponent<Image>()->color, (Color{1, 1, 1, 1}));
  tap(0, 0);
  EXPECT_EQ(probeLog(), std::vector<std::string>{"Probe.Ping"});
  EXPECT_EQ(pad->downs, 2);
}

TEST_F(UiButton, StretchedChildCoversItsParentsWidth) {
  // Anchored to the panel's left and right edges, 20 units in from each.
  loadCanvas(R"({"name": "Panel", "rect": {"pos": [0, -200], "size": [500, 100]}, "children": [
      {"name": "Bar", "rect": {"anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "size": [-40, 60]},
       "components": [{"type": "Image"},
         {"type": "Button", "onClick": [{"target": "Probe", "component": "UiProbe", "method": "Ping"}]}]}]})");
  frames(1);
  EXPECT_EQ(at("Canvas/Panel/Bar")->size(), (Vec2{460, 60}));
  struct Case {
    float x;
    bool hits;
  } cases[] = {{-229, true}, {229, true}, {-235, false}, {235, false}};
  for (const Case& c : cases) {
    probeLog().clear();
    tap(c.x, -200);
    EXPECT_EQ(probeLog().size(), c.hits ? 1u : 0u) << c.x;
  }
}

}  // namespace
}  // namespace pf::test
