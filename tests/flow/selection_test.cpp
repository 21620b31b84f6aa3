// The flavour choice: the cascade of bounces that comes round every
// (buttons - 1) seconds, and a chosen flavour that outlives the app.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/temp_dir.hpp"

#include <filesystem>
#include <string>

#include "flow/SelectionScene.hpp"
#include "flow/flow_fixture.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/bound_event.hpp"
#include "state/GameSettings.hpp"

namespace kitchen::test {
namespace {

// Follows a flavour from the bouncing plates to the stored choice and the hand-over to the loading
// scene. The animation tests step fixed frames and read each button's scale or the number of
// tweens; the choice tests tap the control bound to FlavorClicked and read back the setting, the
// sounds and the hand-over record. The scene's components start on the frame after it opens, so a
// frame has to run before the first cascade is timed or a plate is tapped.
TEST_F(FlowTest, FlavourButtonsBounceInACascadeThatRepeatsEveryThreeSeconds) {
  open("SelectionScene");
  frames(1, kDt);  // starts: the first cascade is set up now
  const double start = engine->time();
  pf::GameObject* buttons = object("Canvas/Flavours");
  ASSERT_EQ(buttons->childCount(), 4);
  auto scaleOf = [&](int i) { return buttons->child(i)->localScale().x; };
  // Only moves forward: a time already reached runs no frame. The tiny slack keeps rounding in the
  // clock from costing one frame too many.
  auto until = [&](double t) {
    while (engine->time() < start + t - 1e-9) frames(1, kDt);
  };
  for (double round : {0.0, 3.0, 6.0}) {
    SCOPED_TRACE("cascade at " + std::to_string(round));
    for (int i = 0; i < 4; ++i) {
      // In the second round, button 2 begins at 3 + 1 + 0.2 = 4.2 s, so it is sampled at about
      // 4.18 s at rest and at 4.22 s already small.
      const double begins = round + 1.0 + 0.1 * i;
      until(begins - 0.02);
      EXPECT_FLOAT_EQ(scaleOf(i), 1.0f) << "button " << i << " before its bounce";
      until(begins + 0.02);
      EXPECT_LT(scaleOf(i), 0.85f) << "button " << i << " starts small";
      EXPECT_EQ(buttons->child(i)->localScale().y, buttons->child(i)->localScale().x);
    }
    // The last button begins at 1.3 s into the round and bounces for 0.5 s, so all four are at
    // rest here, well before the next round's first bounce.
    until(round + 1.3 + 0.5 + 0.02);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(scaleOf(i), 1.0f) << "button " << i << " after its bounce";
  }
}

TEST_F(FlowTest, ASingleFlavourButtonCascadesAgainEveryFrame) {
  // One button makes the repeat time (1 - 1) = 0 seconds, so the cascade comes due again on the
  // next frame.
  loadScene(R"({"objects": [{"name": "Canvas", "rect": {"size": [768, 1024]}, "children": [
      {"name": "Flavours", "rect": {"size": [300, 300]}, "children": [{"name": "Plain", "rect": {"size": [300, 300]}}]}]},
    {"name": "SceneManager", "components": [{"type": "SelectionScene", "buttons": "Canvas/Flavours"}]}]})",
            "OneFlavour");
  frames(1, kDt);
  auto* selection = component<SelectionScene>("SceneManager");
  EXPECT_TRUE(selection->isInvoking("AnimateButtons"));
  const int before = pf::Tweens::current().count();
  frames(3, kDt);
  EXPECT_EQ(pf::Tweens::current().count(), before + 3);  // one more bounce queued each frame
}

TEST_F(FlowTest, AChosenFlavourStaysStoredAcrossRestartsUntilAnotherIsChosen) {
  const std::filesystem::path dir = pf::test::uniqueTempDir("flow-flavour-store");
  std::filesystem::remove_all(dir);
  // Replaces the in-memory store with one on disk. The directory is new, so the first read gives
  // the default flavour.
  pf::Settings::open(dir.string());
  EXPECT_EQ(GameSettings::flavor(), "Plain");
  open("SelectionScene");
  frames(1, kDt);
  // The argument is pasted into the driver's JSON as it stands, so a string needs its own quotes.
  tapBound("SelectionScene.FlavorClicked", "\"Mint\"");
  pf::Settings::open(dir.string());  // the next app run reads the file again
  EXPECT_EQ(GameSettings::flavor(), "Mint");
  open("SelectionScene");
  frames(1, kDt);
  tapBound("SelectionScene.FlavorClicked", "\"Chocolate\"");
  pf::Settings::open(dir.string());
  EXPECT_EQ(GameSettings::flavor(), "Chocolate");
  std::filesystem::remove_all(dir);
}

TEST_F(FlowTest, AFlavourButtonClicksAndPassesItsOwnFlavourObject) {
  open("SelectionScene");
  frames(1, kDt);
  for (const char* flavour : {"Plain", "Chocolate", "Strawberry", "Mint"}) {
    const auto sites = pf::findBoundCalls("SelectionScene", "FlavorClicked", nullptr, true);
    bool found = false;
    for (const auto& site : sites) {
      // Gives null when a call carries another kind of argument; such sites are passed over. For
      // the rest, the button holding the call must have the same name as the object it passes.
      const auto* arg = std::get_if<pf::Ref<pf::GameObject>>(&site.call->arg);
      if (arg && arg->get() && arg->get()->name() == flavour) found = site.object->name() == flavour;
    }
    EXPECT_TRUE(found) << flavour;
  }
}

// The chosen plate has a moment of its own: it swells and settles with a
// sound, the other plates no longer answer, and then the loading scene comes.
TEST_F(FlowTest, TheChosenPlateBouncesAndSoundsBeforeTheLoadingScene) {
  open("SelectionScene");
  run(0.2);
  pf::Events::clear();
  tapBound("SelectionScene.FlavorClicked", "\"Strawberry\"");
  EXPECT_EQ(sounds(), (std::vector<std::string>{"one-shot Sounds/button", "one-shot Sounds/bounce"}));
  EXPECT_EQ(GameSettings::flavor(), "Strawberry");
  float biggest = 0;
  // Thirty frames are half a second. The scene is checked each time because after a change the
  // lookups of the plates would return null.
  for (int i = 0; i < 30 && scene() == "SelectionScene"; ++i) {
    biggest = std::max(biggest, object("Canvas/Flavours/Strawberry")->localScale().x);
    EXPECT_FLOAT_EQ(object("Canvas/Flavours/Mint")->localScale().x, 1.0f);
    // Had this tap counted, the flavour and the target checked at the end would be Mint's.
    if (i == 5) tapBound("SelectionScene.FlavorClicked", "\"Mint\"");  // a second plate: ignored
    frames(1, kDt);
  }
  EXPECT_GT(biggest, 1.15f);
  EXPECT_EQ(scene(), "SelectionScene");  // 0.5 s and more of the moment
  EXPECT_EQ(sceneLoads(), std::vector<std::string>{});
  ASSERT_TRUE(runUntilScene("LoadingScene", 0.3));
  EXPECT_EQ(Constants::sceneToLoad, "Dough Making Scene - Strawberry");
  EXPECT_TRUE(Constants::showAdOnLoad);
  EXPECT_EQ(GameSettings::flavor(), "Strawberry");
}

}  // namespace
}  // namespace kitchen::test
