// Pointer events through an event trigger: every kind reaches its bound
// calls, drags follow the finger off the object, and a lifted finger leaves.
#include <gtest/gtest.h>

#include "platform/ui/event_trigger.hpp"
#include "ui_fixture.hpp"

namespace pf::test {
namespace {

class UiEventTrigger : public UiTest {
 protected:
  // "Pin": an event trigger on an object whose picture is its child, each
  // event calling Probe.TakeText with its own name.
  void SetUp() override {
    UiTest::SetUp();
    std::string events;
    for (const char* e : {"pointerDown", "pointerUp", "pointerClick", "beginDrag", "drag", "endDrag", "pointerEnter",
                          "pointerExit"})
      events += std::string(events.empty() ? "" : ", ") + "\"" + e +
                R"(": [{"target": "Probe", "component": "UiProbe", "method": "TakeText", "arg": ")" + e + "\"}]";
    loadCanvas(R"({"name": "Pin", "rect": {"size": [200, 200]}, "components": [{"type": "EventTrigger", )" + events +
               R"(}], "children": [{"name": "Face", "rect": {"size": [200, 200]}, "components": [{"type": "Image"}]}]})");
    move(0, 400);  // the pointer starts away from the pin
    frames(1);
  }
  // The event names that reached the probe since the last call.
  std::vector<std::string> taken() {
    std::vector<std::string> out;
    for (auto& s : probeLog()) out.push_back(s.substr(std::string("Probe.TakeText ").size()));
    probeLog().clear();
    return out;
  }
};

TEST_F(UiEventTrigger, DragOnTheObjectThenLift) {
  move(0, 0);
  frames(1);
  EXPECT_EQ(taken(), std::vector<std::string>{"pointerEnter"});
  down(0, 0);
  frames(1);
  move(10, 0);  // past the drag threshold
  frames(1);
  move(20, 0);
  frames(1);
  EXPECT_EQ(taken(), (std::vector<std::string>{"pointerDown", "beginDrag", "drag", "drag"}));
  up(20, 0);
  frames(1);
  // Released over the pressed object: a click; the lifted finger leaves it.
  EXPECT_EQ(taken(), (std::vector<std::string>{"pointerUp", "pointerClick", "endDrag", "pointerExit"}));
}

TEST_F(UiEventTrigger, DragFollowsTheFingerOffTheObject) {
  down(0, 0);
  frames(1);
  move(0, 300);
  frames(1);
  move(100, 300);
  frames(1);
  EXPECT_EQ(taken(), (std::vector<std::string>{"pointerEnter", "pointerDown", "pointerExit", "beginDrag", "drag",
                                               "drag"}));
  up(100, 300);
  frames(1);
  EXPECT_EQ(taken(), (std::vector<std::string>{"pointerUp", "endDrag"}));  // no click, already left
}

TEST_F(UiEventTrigger, SmallMovesAreNoDrag) {
  down(0, 0);
  frames(1);
  move(1, 1);
  frames(1);
  up(1, 1);
  frames(1);
  EXPECT_EQ(taken(), (std::vector<std::string>{"pointerEnter", "pointerDown", "pointerUp", "pointerClick",
                                               "pointerExit"}));
}

TEST_F(UiEventTrigger, SwitchedOffTriggerCallsNothing) {
  at("Canvas/Pin")->getComponent<EventTrigger>()->setEnabled(false);
  down(0, 0);
  frames(1);
  move(50, 0);
  frames(1);
  up(50, 0);
  frames(1);
  EXPECT_TRUE(taken().empty());
}

}  // namespace
}  // namespace pf::test
