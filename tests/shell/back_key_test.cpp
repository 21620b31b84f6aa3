// The back key: an open dialog or the snapshot preview first, then the settings menu, then a shown
// Back, else the home dialog in a station and the exit dialog on the main menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "flow/flow_fixture.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/storage.hpp"
#include "support/temp_dir.hpp"
#include "shell/DialogsScript.hpp"
#include "shell/SettingsButton.hpp"

namespace kitchen::test {
namespace {

class BackKeyTest : public FlowTest {
 protected:
  // A snapshot is saved: into a folder of the test's own.
  void SetUp() override {
    FlowTest::SetUp();
    storage = pf::test::uniqueTempDir("back-key-storage");
    std::filesystem::remove_all(storage);
    pf::Settings::setString(pf::Storage::kRootKey, storage.string());
  }
  void TearDown() override {
    FlowTest::TearDown();
    std::filesystem::remove_all(storage);
  }
  std::filesystem::path storage;

  void escape() { drive(R"([{"key": "Escape"}])"); }
  // A station as the stations lay themselves out: the bar and the dialogs.
  void openStation() {
    loadScene(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      {"template": "Prefabs/Sfx"},
      {"name": "Canvas", "rect": {"size": [768, 1024]}, "scale": 0.01,
       "children": [{"template": "Prefabs/NavBar"}, {"template": "Prefabs/Dialogs"}]}]})",
              "Station");
    run(0.6);
  }
  static bool up(const std::string& path) {
    pf::GameObject* o = object(path);
    return o && o->activeInHierarchy();
  }
  SettingsButton* bar() { return component<SettingsButton>("Canvas/NavBar"); }
};

TEST_F(BackKeyTest, InAStation) {
  enum class Open { Nothing, Dialog, Menu, Back, BarHidden, Snapshot };
  for (Open o : {Open::Nothing, Open::Dialog, Open::Menu, Open::Back, Open::BarHidden, Open::Snapshot}) {
    SCOPED_TRACE(static_cast<int>(o));
    openStation();
    auto* dialogs = component<DialogsScript>("Canvas/Dialogs");
    switch (o) {
      case Open::Nothing: break;
      case Open::Dialog:
        dialogs->ShowRestartDialog();
        dialogs->Pause();
        break;
      case Open::Menu:  // Back shown too: the menu comes first
        bar()->ShowBackButton("SelectionScene");
        bar()->SettingsClicked();
        run(0.5);
        break;
      case Open::Back: bar()->ShowBackButton("SelectionScene"); break;
      case Open::BarHidden: object("Canvas/NavBar")->setActive(false); break;  // a snapshot being taken
      case Open::Snapshot:
        tapBound("SettingsButton.SettingsClicked");
        run(0.5);
        tapBound("SettingsButton.CamerClicked");
        run(1.5);
        ASSERT_TRUE(up("Canvas/Dialogs/Snapshot/Preview"));
        break;
    }
    escape();
    run(0.5);
    switch (o) {
      case Open::Nothing: EXPECT_TRUE(up("Canvas/Dialogs/MainMenuDialog")); break;
      case Open::Dialog:
        EXPECT_FALSE(up("Canvas/Dialogs/RestartDialog"));
        EXPECT_FALSE(up("Canvas/Dialogs/MainMenuDialog"));
        EXPECT_FLOAT_EQ(engine->timeScale(), 1.0f);
        break;
      case Open::Menu:
        EXPECT_FALSE(bar()->isMenuOpen);
        EXPECT_FALSE(up("Canvas/NavBar/Home"));
        EXPECT_EQ(scene(), "Station");
        break;
      case Open::Back: EXPECT_EQ(scene(), "SelectionScene"); break;
      case Open::BarHidden:
        EXPECT_FALSE(up("Canvas/Dialogs/MainMenuDialog"));
        EXPECT_EQ(scene(), "Station");
        break;
      case Open::Snapshot:
        EXPECT_FALSE(up("Canvas/Dialogs/Snapshot/Preview"));
        EXPECT_TRUE(up("Canvas/NavBar"));  // back, as the cross brings it
        EXPECT_FALSE(up("Canvas/Dialogs/MainMenuDialog"));
        EXPECT_FLOAT_EQ(engine->timeScale(), 1.0f);
        break;
    }
  }
}

TEST_F(BackKeyTest, OnTheMainMenuAndTheFlavourScreen) {
  open("MainMenuScene");
  run(0.5);
  escape();
  EXPECT_TRUE(up("Canvas/Dialogs/ExitDialog"));
  escape();
  EXPECT_FALSE(up("Canvas/Dialogs/ExitDialog"));
  EXPECT_TRUE(events("quit").empty());

  // The flavour screen has no dialogs: the key is its Back button.
  open("SelectionScene");
  run(0.5);
  escape();
  run(0.1);
  EXPECT_EQ(scene(), "MainMenuScene");
}

}  // namespace
}  // namespace kitchen::test
