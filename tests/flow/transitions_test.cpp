// The flow's transition table, one row per way out of a scene: which scene
// comes next, by which of the three ways (direct, through the loading scene,
// reload), and what is written on the way. Real scenes, real taps.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "flow/flow_fixture.hpp"
#include "game_types.hpp"
#include "state/GameSettings.hpp"

namespace kitchen::test {
namespace {

// Each row runs as its own test. The last three fields are compared after the steps, so a row that
// repeats the seeded values claims that the steps wrote nothing there.
struct Row {
  // It also becomes the suffix of the test's name, so it has to be unique and made of letters,
  // digits and underscores.
  const char* name;
  const char* from;
  const char* steps;  // driver steps, run once the scene has started
  // Each entry is the scene's name followed by the way in parentheses. The whole vector is
  // compared, so an extra, missing or reordered change fails the row.
  std::vector<std::string> loads;  // scene changes the steps cause, in order
  std::optional<std::string> sceneToLoad;  // the record afterwards
  bool showAdOnLoad;
  const char* flavor;  // "Flavor" afterwards
};

// GoogleTest finds this by argument-dependent lookup; without it a failing parameter would be
// printed as raw bytes.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

class TransitionTest : public FlowTest, public ::testing::WithParamInterface<Row> {};

// Every row starts from this record and this stored flavour, so "unchanged" shows.
const char* kBeforeScene = "Somewhere";
const char* kBeforeFlavor = "Strawberry";

TEST_P(TransitionTest, GoesWhereTheTableSaysAndWritesOnlyWhatItSays) {
  const Row& row = GetParam();
  // The seeds go in before the scene opens, so a write made while the scene starts shows up as
  // well as one made by a tap.
  pf::Settings::setString("Flavor", kBeforeFlavor);
  Constants::sceneToLoad = kBeforeScene;
  Constants::showAdOnLoad = false;
  open(row.from);
  frames(1, kDt);
  // Clearing after the first frame leaves only the scene changes caused by the steps for
  // sceneLoads() to list.
  pf::Events::clear();
  drive(row.steps);
  EXPECT_EQ(sceneLoads(), row.loads);
  EXPECT_EQ(Constants::sceneToLoad, row.sceneToLoad);
  EXPECT_EQ(Constants::showAdOnLoad, row.showAdOnLoad);
  EXPECT_EQ(GameSettings::flavor(), row.flavor);
}

// Three taps lead home: settings, the home button, then the same choice in the dialog. The last
// wait has to stay short, because the row expects the loading scene alone with the ad flag still
// raised, before that scene moves on.
const char* kHome = R"([{"wait": 0.6}, {"tap": {"bound": "SettingsButton.SettingsClicked"}}, {"wait": 0.5},
                        {"tap": {"bound": "SettingsButton.HomeClicked"}}, {"wait": 0.4},
                        {"tap": {"bound": "DialogsScript.HomeClicked"}}, {"wait": 0.1}])";
const char* kRestart = R"([{"wait": 0.6}, {"tap": {"bound": "SettingsButton.SettingsClicked"}}, {"wait": 0.5},
                           {"tap": {"bound": "SettingsButton.RestartClicked"}}, {"wait": 0.4},
                           {"tap": {"bound": "DialogsScript.RestartClicked"}}, {"wait": 0.1}])";

// Direct changes and reloads leave all three seeded values as they were, while going through the
// loading scene writes the target and raises the ad flag. The flavour rows wait 0.7 s and stop at
// the loading scene; FlavourThenTheDoughScene waits for the target itself, so it sees the second
// change and the flag lowered again.
INSTANTIATE_TEST_SUITE_P(
    Flow, TransitionTest,
    ::testing::Values(
        Row{"SplashToMainMenu", "SplashScene", R"([{"until": {"scene": "MainMenuScene"}, "timeout": 5}])",
            {"MainMenuScene (direct)"}, kBeforeScene, false, kBeforeFlavor},
        Row{"PlayToSelection", "MainMenuScene", R"([{"tap": {"bound": "MainMenuScene.PlayClicked"}}])",
            {"SelectionScene (direct)"}, kBeforeScene, false, kBeforeFlavor},
        Row{"PlainThroughTheLoadingScene", "SelectionScene",
            R"([{"tap": {"bound": "SelectionScene.FlavorClicked", "arg": "Plain"}}, {"wait": 0.7}])", {"LoadingScene (loading)"},
            "Dough Making Scene - Plain", true, "Plain"},
        Row{"ChocolateThroughTheLoadingScene", "SelectionScene",
            R"([{"tap": {"bound": "SelectionScene.FlavorClicked", "arg": "Chocolate"}}, {"wait": 0.7}])", {"LoadingScene (loading)"},
            "Dough Making Scene - Chocolate", true, "Chocolate"},
        Row{"MintThroughTheLoadingScene", "SelectionScene",
            R"([{"tap": {"bound": "SelectionScene.FlavorClicked", "arg": "Mint"}}, {"wait": 0.7}])", {"LoadingScene (loading)"},
            "Dough Making Scene - Mint", true, "Mint"},
        Row{"FlavourThenTheDoughScene", "SelectionScene",
            R"([{"tap": {"bound": "SelectionScene.FlavorClicked", "arg": "Strawberry"}},
                {"until": {"scene": "Dough Making Scene - Strawberry"}, "timeout": 6}])",
            {"LoadingScene (loading)", "Dough Making Scene - Strawberry (direct)"}, "Dough Making Scene - Strawberry",
            false, "Strawberry"},
        Row{"SelectionBackToMainMenu", "SelectionScene", R"([{"tap": {"bound": "SelectionScene.BackClicked"}}])",
            {"MainMenuScene (direct)"}, kBeforeScene, false, kBeforeFlavor},
        Row{"HomeFromADoughScene", "Dough Making Scene - Mint", kHome, {"LoadingScene (loading)"}, "MainMenuScene",
            true, kBeforeFlavor},
        Row{"RestartADoughScene", "Dough Making Scene - Plain", kRestart, {"Dough Making Scene - Plain (reload)"},
            kBeforeScene, false, kBeforeFlavor}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// The loading scene's own row: its target has to exist, so it writes one first.
TEST_F(FlowTest, TheLoadingSceneLoadsItsTargetDirectlyAndLeavesTheTargetWritten) {
  // These two values are what a scene leaves behind when it goes through the loading scene.
  // Writing them by hand lets that scene be opened on its own.
  Constants::sceneToLoad = "SelectionScene";
  Constants::showAdOnLoad = true;
  open("LoadingScene");
  pf::Events::clear();
  ASSERT_TRUE(runUntilScene("SelectionScene", 5));
  EXPECT_EQ(sceneLoads(), (std::vector<std::string>{"SelectionScene (direct)"}));
  EXPECT_EQ(Constants::sceneToLoad, "SelectionScene");
  // The loading scene lowers the flag but keeps the target, so a stale target is normal after the
  // change.
  EXPECT_FALSE(Constants::showAdOnLoad);
}

TEST_F(FlowTest, EveryBuildSceneLoadsAndTheSplashComesFirst) {
  registerGameTypes();  // the stations' scenes place their own types
  const auto& build = engine->scenes().buildList();
  ASSERT_FALSE(build.empty());
  EXPECT_EQ(build.front(), "SplashScene");
  for (const char* flavour : {"Plain", "Chocolate", "Strawberry", "Mint"})
    EXPECT_GE(engine->scenes().buildIndexOf(std::string("Dough Making Scene - ") + flavour), 0) << flavour;
  // A scene passes when no log line contains "Missing" after it has opened and run two frames; the
  // trace adds the scene's name to a failure.
  for (const std::string& name : build) {
    SCOPED_TRACE(name);
    pf::Events::clear();
    open(name);
    frames(2, kDt);
    for (const std::string& line : pf::Log::lines())
      EXPECT_EQ(line.find("Missing"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace kitchen::test
