// The tools panel on one placed topping: turns of 5 degrees without limit,
// zoom steps of 0.05 tested in single precision, and delete.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decoration/decoration_fixture.hpp"
#include "platform/core/engine.hpp"

namespace kitchen::test {
namespace {

using pf::GameObject;

// Each test begins with one "4-Sticker" placed through the Stickers category and already held as
// the panel's selection; SetUp stops the test if either is not so. The tests then press the tools,
// mostly by calling their methods and once through the panel's buttons, and read the result from
// the topping's transform, the group's children and the logged sounds. The event log is emptied
// last in SetUp, so clicks() counts what the test itself pressed. The item pointer must not be
// followed once a test has deleted or undone the topping.
class ToolsTest : public DecorationTest {
 protected:
  void SetUp() override {
    DecorationTest::SetUp();
    openDressing();
    category("Stickers")->ApplyItem(4);
    run(kDt);
    item = childNamed(cookieGroup(), "4-Sticker");
    ASSERT_TRUE(item);
    ASSERT_EQ(tools()->selectedItem.get(), item);
    pf::Events::clear();
  }
  // Takes the tool as a member pointer and runs no frame between presses, so the results come from
  // the calls alone.
  void press(void (PanningTools::*op)(), int times) {
    for (int i = 0; i < times; ++i) (tools()->*op)();
  }
  int clicks() const {
    int n = 0;
    // The comparison adds 1 or 0, and the whole string must match; other sounds don't count.
    for (const std::string& s : sounds()) n += s == "one-shot Sounds/button";
    return n;
  }
  GameObject* item = nullptr;
};

TEST_F(ToolsTest, ZoomStopsAtItsSinglePrecisionLimits) {
  struct Step {
    void (PanningTools::*op)();
    int presses;
    float scale;  // x and y afterwards
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  // Each press moves the scale by 0.05: four in give about 1.2 and the fifth 1.25, while a sixth
  // would give 1.30 and is refused. From 1.25, nine out take off 0.45 and land on 0.8.
  const auto in = &PanningTools::ZoomInClicked;
  const auto out = &PanningTools::ZoomOutClicked;
  const Case cases[] = {
      {"four in stay below the limit", {{in, 4, 1.1999998f}}},
      {"five in reach 1.25", {{in, 5, 1.25f}}},
      {"a sixth in changes nothing", {{in, 6, 1.25f}}},
      {"four out reach 0.8", {{out, 4, 0.8f}}},
      {"a fifth out changes nothing", {{out, 5, 0.8f}}},
      {"from 1.25 nine out reach 0.8", {{in, 5, 1.25f}, {out, 9, 0.8f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one topping. Putting z back to 1 also makes the zero depth below the work of
    // this case's presses.
    item->setLocalScale({1, 1, 1});
    for (const Step& s : c.steps) {
      press(s.op, s.presses);
      EXPECT_NEAR(item->localScale().x, s.scale, 1e-6f);
      EXPECT_EQ(item->localScale().y, item->localScale().x);
      EXPECT_EQ(item->localScale().z, 0.0f);
    }
  }
}

TEST_F(ToolsTest, AnyPressSetsTheDepthScaleToZero) {
  // x and y already stand at the upper limit, so the press can't grow them, yet z still goes from
  // 1 to 0.
  item->setLocalScale({1.25f, 1.25f, 1});
  tools()->ZoomInClicked();  // beyond the limit
  EXPECT_EQ(item->localScale(), (pf::Vec3{1.25f, 1.25f, 0}));
}

TEST_F(ToolsTest, TurnsAreFiveDegreesAndNeverClamped) {
  item->setLocalEuler({10, 20, 0});
  press(&PanningTools::RotateLeftClicked, 20);
  // 20 turns of +5 give 100; 100 turns of -5 then take off 500 and leave -400, not wrapped into 0
  // to 360.
  EXPECT_FLOAT_EQ(item->localEuler().z, 100);
  press(&PanningTools::RotateRightClicked, 100);
  EXPECT_FLOAT_EQ(item->localEuler().z, -400);
  EXPECT_EQ(item->localEuler().x, 10);
  EXPECT_EQ(item->localEuler().y, 20);
  EXPECT_EQ(clicks(), 120);
}

TEST_F(ToolsTest, DeleteThrowsTheToppingAwayAndAnUndoLaterRemovesNothingVisible) {
  GameObject* panel = tools()->gameObject();
  panel->setActive(true);
  category("Stickers")->ApplyItem(6);
  run(kDt);
  // A newly placed sticker becomes the selection, so it is pointed back at the older one to delete
  // from the middle of the undo order.
  tools()->selectedItem = item;
  tools()->DeleteClicked();
  run(kDt);
  EXPECT_FALSE(childNamed(cookieGroup(), "4-Sticker"));
  EXPECT_FALSE(tools()->selectedItem);
  EXPECT_FALSE(panel->activeSelf());
  // The list still holds both; undo takes the newest, then the deleted one's empty entry.
  category("Stickers")->ApplyItem(1);
  run(kDt);
  EXPECT_FALSE(childNamed(cookieGroup(), "6-Sticker"));
  // Taken between the two undos: the second must shorten the list without changing the children.
  const std::vector<std::string> before = names(cookieGroup());
  category("Stickers")->ApplyItem(1);
  run(kDt);
  EXPECT_EQ(names(cookieGroup()), before);
  EXPECT_TRUE(category("Stickers")->subItemsList.empty());
}

TEST_F(ToolsTest, OnAToppingThatIsGoneEveryButtonOnlyClicksAndDeleteAlsoClears) {
  category("Stickers")->ApplyItem(1);  // undo: the selected topping goes
  run(kDt);
  ASSERT_FALSE(childNamed(cookieGroup(), "4-Sticker"));
  pf::Events::clear();
  tools()->gameObject()->setActive(true);
  tools()->RotateLeftClicked();
  tools()->RotateRightClicked();
  tools()->ZoomInClicked();
  tools()->ZoomOutClicked();
  tools()->DeleteClicked();
  EXPECT_EQ(clicks(), 5);
  // Equal to the click count, so no button made a sound besides its click.
  EXPECT_EQ(sounds().size(), 5u);
  EXPECT_FALSE(tools()->selectedItem);
  EXPECT_FALSE(tools()->gameObject()->activeSelf());
}

TEST_F(ToolsTest, ThePanelsButtonsReachTheTools) {
  tools()->gameObject()->setActive(true);
  drive(R"([{"tap": {"bound": "PanningTools.ZoomInClicked"}}, {"tap": {"bound": "PanningTools.RotateRightClicked"}}])");
  EXPECT_NEAR(item->localScale().x, 1.05f, 1e-6f);
  EXPECT_FLOAT_EQ(item->localEuler().z, -5);
  drive(R"([{"tap": {"bound": "PanningTools.DeleteClicked"}}])");
  EXPECT_FALSE(childNamed(cookieGroup(), "4-Sticker"));
}

}  // namespace
}  // namespace kitchen::test
