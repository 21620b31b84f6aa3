// The final menu acts through the decoration scene's navigation bar, so each
// of its buttons does exactly what the bar's own button does.
#include <gtest/gtest.h>

#include "support/temp_dir.hpp"

#include <filesystem>
#include <string>
#include <vector>

#include "decoration/ScreenShotScript.hpp"
#include "flow/FinalMenu.hpp"
#include "flow/flow_fixture.hpp"
#include "platform/services/storage.hpp"

namespace kitchen::test {
namespace {

// The tests press the final panel's buttons in a small scene that holds the panel, the navigation
// bar and the dialogs. A tap goes through the button's binding to a FinalMenu method, and the
// outcome is read from the logged sounds and addresses and from which objects are active. SetUp
// lets the scene settle and then empties the event log, so the exact lists the tests compare hold
// only what their own presses caused.
class FinalMenuTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    storage = pf::test::uniqueTempDir("flow-final-menu-storage");
    std::filesystem::remove_all(storage);
    // Set before the scene loads, so pictures are stored in this test's own folder, which TearDown
    // removes.
    pf::Settings::setString(pf::Storage::kRootKey, storage.string());
    // The decoration scene's pieces as it places them: the bar, the dialogs
    // (with the snapshot) and the final panel over the cookie.
    loadScene(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      {"template": "Prefabs/Sfx"},
      {"name": "Canvas", "rect": {"size": [768, 1024]}, "scale": 0.01, "children": [
        {"name": "Final", "rect": {"pos": [0, -300], "size": [620, 160]}, "children": [
          {"name": "Home", "rect": {"pos": [-225, 0], "size": [120, 120]}, "components": [{"type": "Image"},
            {"type": "Button", "onClick": [{"target": "FinalMenu", "component": "FinalMenu", "method": "HomeClicked"}]}]},
          {"name": "Like", "rect": {"pos": [-75, 0], "size": [120, 120]}, "components": [{"type": "Image"},
            {"type": "Button", "onClick": [{"target": "FinalMenu", "component": "FinalMenu", "method": "FBLikeClicked"}]}]},
          {"name": "Camera", "rect": {"pos": [75, 0], "size": [120, 120]}, "components": [{"type": "Image"},
            {"type": "Button", "onClick": [{"target": "FinalMenu", "component": "FinalMenu", "method": "CameraClicked"}]}]},
          {"name": "Rate", "rect": {"pos": [225, 0], "size": [120, 120]}, "components": [{"type": "Image"},
            {"type": "Button", "onClick": [{"target": "FinalMenu", "component": "FinalMenu", "method": "RateClicked"}]}]}]},
        {"template": "Prefabs/NavBar"},
        {"template": "Prefabs/Dialogs"}]},
      {"name": "FinalMenu", "components": [{"type": "FinalMenu", "menu": "Canvas/Final", "settingsButton": "Canvas/NavBar"}]}]})",
              "FinalMenuBench");
    // Runs before the log is cleared, so events from loading and fading don't reach the tests.
    run(0.6);  // the bar's cover has faded
    pf::Events::clear();
  }
  void TearDown() override {
    // The game goes down first, and only then is the folder it was using deleted.
    FlowTest::TearDown();
    std::filesystem::remove_all(storage);
  }
  // Keeps the order of the log, so a test can check which link opened first.
  static std::vector<std::string> urls() {
    std::vector<std::string> out;
    for (const auto& e : pf::Events::ofKind("url")) out.push_back(e.text("address"));
    return out;
  }
  std::filesystem::path storage;
};

TEST_F(FinalMenuTest, HomeAsksTheMainMenuQuestionWithAClick) {
  tapBound("FinalMenu.HomeClicked");
  EXPECT_TRUE(object("Canvas/Dialogs/MainMenuDialog")->activeSelf());
  // The whole list is compared: passing the press on to the bar must not add a second click.
  EXPECT_EQ(sounds(), (std::vector<std::string>{"one-shot Sounds/button"}));
}

TEST_F(FinalMenuTest, LikeAndRateOpenTheirLinksWithoutADialog) {
  tapBound("FinalMenu.FBLikeClicked");
  tapBound("FinalMenu.RateClicked");
  // One address for each tap, in tap order: Like, then Rate.
  EXPECT_EQ(urls(), (std::vector<std::string>{"fb://page/1234567890", "market://details?id=org.example.cookiekitchen"}));
  // Rate goes straight to its link, so the dialog of that name must stay closed.
  EXPECT_FALSE(object("Canvas/Dialogs/RateDialog")->activeSelf());
  EXPECT_EQ(sounds(), (std::vector<std::string>{"one-shot Sounds/button", "one-shot Sounds/button"}));
}

TEST_F(FinalMenuTest, TheCameraKeepsThePanelInThePictureAndTheBarHiddenUntilThePreviewCloses) {
  pf::GameObject* final = object("Canvas/Final");
  pf::GameObject* bar = object("Canvas/NavBar");
  // Called directly instead of tapped, so the next two checks see the state the call itself
  // leaves, before another frame runs.
  component<FinalMenu>("FinalMenu")->CameraClicked();
  EXPECT_TRUE(final->activeSelf());  // back on within the same step
  EXPECT_FALSE(bar->activeSelf());
  // Two seconds pass with the preview open: time alone must not bring the bar back or take the
  // panel away.
  run(2.0);
  EXPECT_FALSE(bar->activeSelf());
  EXPECT_TRUE(final->activeSelf());
  component<ScreenShotScript>("Canvas/Dialogs/Snapshot")->CrossClicked();
  // The bar is looked at one frame after the preview closes, so its return may take that frame but
  // no longer.
  frames(1, kDt);
  EXPECT_TRUE(bar->activeSelf());
}

}  // namespace
}  // namespace kitchen::test
