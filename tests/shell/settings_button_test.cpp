/*
 * Checks the navigation bar: its sliding settings menu, the Next and Back buttons, the sound and
 * music switches, the dialogs and links it opens, and the camera button that hides it. Apart from
 * one hand-written scene, the bar comes from its template inside the shell scene. Its handlers are
 * called directly or its buttons tapped, and the result is read from child objects, stored
 * settings and recorded events. A settings press locks out further settings presses for 0.4 s, so
 * a test that presses twice must run past that for the second to count.
 */
#include "shell/SettingsButton.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "decoration/ScreenShotScript.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/services/settings.hpp"
#include "platform/tween/tween_component.hpp"
#include "shell/DialogsScript.hpp"
#include "shell/shell_fixture.hpp"
#include "state/Constants.hpp"

namespace kitchen::test {
namespace {

using pf::Settings;

// The clip path by which soundsOf counts button clicks; the count tells whether a press was
// accepted.
constexpr const char* kButtonClip = "Sounds/button";

class NavBarTest : public ShellTestBase {
 protected:
  SettingsButton* bar() { return component<SettingsButton>("Canvas/NavBar"); }
  GameObject* child(const std::string& name) { return object("Canvas/NavBar/" + name); }
  // Loads the shell and lets the opening cover fade away.
  void ready(const std::string& placement = R"({"template": "Prefabs/NavBar"})") {
    loadShell("", placement);
    run(0.6);
  }
  static bool same(Vec3 a, Vec3 b) {
    return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f && std::abs(a.z - b.z) < 1e-3f;
  }
  // Keyed by child name, so the names have to stay unique: a repeated one would overwrite the
  // earlier entry.
  std::map<std::string, Vec3> positions() {
    std::map<std::string, Vec3> out;
    for (auto& c : bar()->gameObject()->children()) out[c->name()] = c->localPosition();
    return out;
  }
};

TEST_F(NavBarTest, TheTemplateWiresTheSceneParts) {
  ready();
  ASSERT_NE(bar(), nullptr);
  EXPECT_TRUE(bar()->sfx);
  EXPECT_EQ(bar()->dialogs.get(), component<DialogsScript>("Canvas/Dialogs"));
  EXPECT_EQ(bar()->screenShot.get(), component<ScreenShotScript>("Canvas/Dialogs/Snapshot"));
  EXPECT_TRUE(bar()->successParticles);
  EXPECT_TRUE(bar()->applaudeSound);
  // Seven menu buttons, then the three the menu never moves.
  EXPECT_EQ(bar()->gameObject()->childCount(), 10);
}

TEST_F(NavBarTest, TheCoverFadesOutAtTheStartAndIsReadyOpaque) {
  // Loaded without ready(), which would run 0.6 s and pass the fade. At 0.25 s the alpha is near
  // the middle; by 0.55 s the cover is off, with its alpha already back at 1 so that it can be
  // shown opaque at once when Next is pressed.
  loadShell();
  GameObject* cover = child("Front/Cover");
  auto* img = cover->getComponent<pf::Image>();
  EXPECT_TRUE(cover->activeSelf());
  run(0.25);
  EXPECT_GT(img->color.a, 0.3f);
  EXPECT_LT(img->color.a, 0.7f);
  run(0.3);
  EXPECT_FALSE(cover->activeSelf());
  EXPECT_FLOAT_EQ(img->color.a, 1.0f);
  EXPECT_FALSE(child("Front/Next")->activeSelf());
  EXPECT_FALSE(child("Back")->activeSelf());
}

TEST_F(NavBarTest, TheMenuSlidesOutByStepsAndBackExactly) {
  ready();
  const auto start = positions();
  tap("Canvas/NavBar/Settings");
  run(0.3);
  EXPECT_TRUE(bar()->isMenuOpen);
  EXPECT_EQ(component<pf::Image>("Canvas/NavBar/Settings")->sprite, bar()->settingsPressedSprite);
  // Sideways by one and two steps, downwards by one to five; Back, beside
  // Settings, drops to the foot of the column.
  const std::vector<std::pair<std::string, Vec3>> open = {
      {"Music", {140, 0, 0}},    {"Sound", {280, 0, 0}},    {"Home", {0, -140, 0}},    {"Restart", {0, -280, 0}},
      {"Camera", {0, -420, 0}}, {"Rate", {0, -560, 0}},    {"Like", {0, -700, 0}},    {"Back", {140, -706, 0}},
      {"Settings", {0, 0, 0}},  {"Front", {0, 0, 0}}};
  for (auto& [name, want] : open) {
    EXPECT_TRUE(same(child(name)->localPosition(), want)) << name;
    // Back moves with the menu but shows only when a scene asks for it, so its active state is
    // left out.
    if (name != "Back") {
      EXPECT_TRUE(child(name)->activeSelf()) << name;
    }
  }
  // With the 0.3 s above this makes 0.5 s, past the 0.4 s lock; a tap at 0.3 s would be ignored.
  run(0.2);
  tap("Canvas/NavBar/Settings");
  run(0.3);
  EXPECT_FALSE(bar()->isMenuOpen);
  EXPECT_EQ(component<pf::Image>("Canvas/NavBar/Settings")->sprite, bar()->settingsDisabledSprite);
  for (auto& [name, at] : start) EXPECT_TRUE(same(child(name)->localPosition(), at)) << name;
  for (const char* name : {"Music", "Sound", "Home", "Restart", "Camera", "Rate", "Like"})
    EXPECT_FALSE(child(name)->activeSelf()) << name;
}

TEST_F(NavBarTest, APressDuringTheLockIsIgnoredWithoutASound) {
  struct Case {
    double gap;
    bool accepted;
  };
  // The gaps lie on both sides of the 0.4 s lock. An accepted second press closes the menu and
  // clicks again, so isMenuOpen is false with two sounds; a refused one leaves it open with one.
  for (const Case& c : {Case{0.2, false}, Case{0.39, false}, Case{0.5, true}}) {
    SCOPED_TRACE("second press after " + std::to_string(c.gap) + " s");
    pf::Events::clear();
    ready();
    bar()->SettingsClicked();
    run(c.gap);
    bar()->SettingsClicked();
    EXPECT_EQ(bar()->isMenuOpen, !c.accepted);
    EXPECT_EQ(soundsOf(kButtonClip), c.accepted ? 2 : 1);
  }
}

TEST_F(NavBarTest, ABarWithNoMenuButtonsOnlyNudgesBack) {
  // The bar here has only Back, Settings and Next, with no dialogs, screenshot or menu buttons
  // wired. Opening moves Back from -150 to -156 and closing brings it back, while the sprite still
  // switches. Settings has an Image but no Button, so the handler is called directly.
  loadScene(R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    {"template": "Prefabs/Sfx"},
    {"name": "Canvas", "rect": {"size": [768, 1024]}, "scale": 0.01, "children": [
      {"name": "NavBar", "rect": {"size": [120, 120]},
       "components": [{"type": "SettingsButton", "settingsButtonImage": "Canvas/NavBar/Settings",
                       "settingsPressedSprite": "GameImages/UI/SettingsPressed",
                       "settingsDisabledSprite": "GameImages/UI/Settings",
                       "backButton": "Canvas/NavBar/Back", "nextButton": "Canvas/NavBar/Next", "sfx": "Sfx"}],
       "children": [
         {"name": "Back", "rect": {"pos": [0, -150], "size": [120, 120]}},
         {"name": "Settings", "rect": {"size": [120, 120]}, "components": [{"type": "Image"}]},
         {"name": "Next", "rect": {"size": [120, 120]}}]}]}]})");
  frames(1, dt);
  bar()->SettingsClicked();
  run(0.5);
  EXPECT_FLOAT_EQ(child("Back")->localPosition().y, -156);
  EXPECT_EQ(component<pf::Image>("Canvas/NavBar/Settings")->sprite, bar()->settingsPressedSprite);
  bar()->SettingsClicked();
  run(0.5);
  EXPECT_FLOAT_EQ(child("Back")->localPosition().y, -150);
  EXPECT_EQ(component<pf::Image>("Canvas/NavBar/Settings")->sprite, bar()->settingsDisabledSprite);
}

TEST_F(NavBarTest, NextShowsWithTheSuccessEffectOnlyWhenAnimated) {
  for (bool animate : {true, false}) {
    SCOPED_TRACE(animate ? "animated" : "plain");
    pf::Events::clear();
    ready();
    // The flag governs the button's tween, the particles and the applause together. Without it
    // Next still appears and stores its target.
    bar()->ShowNextButton("MixingScene", animate);
    run(0.1);
    EXPECT_TRUE(child("Front/Next")->activeSelf());
    EXPECT_EQ(bar()->nextScene, "MixingScene");
    EXPECT_EQ(child("Front/Next")->getComponent<pf::TweenComponent>()->isPlaying(), animate);
    EXPECT_EQ(bar()->successParticles->particleCount() > 0, animate);
    EXPECT_EQ(soundsOf("Sounds/applause"), animate ? 1 : 0);
  }
}

TEST_F(NavBarTest, NextSitsAtTheBarsMirrorImage) {
  // The bar is offset by 300 from the canvas centre, which comes out as world x 3. Next must land
  // at x -3 with the same y, although it hangs below the bar in the hierarchy and would otherwise
  // move with it.
  ready(R"({"template": "Prefabs/NavBar", "rect": {"anchor": [0.5, 0.5], "pos": [300, 200]}})");
  const Vec3 barAt = bar()->gameObject()->position();
  const Vec3 nextAt = child("Front/Next")->position();
  EXPECT_NEAR(barAt.x, 3.0f, 1e-4f);
  EXPECT_NEAR(nextAt.x, -3.0f, 1e-4f);
  EXPECT_NEAR(nextAt.y, barAt.y, 1e-4f);
}

TEST_F(NavBarTest, NextCoversTheSceneAndGoesThroughTheLoadingScene) {
  ready();
  Constants::showAdOnLoad = false;
  bar()->ShowNextButton("RollingDoughScene", true);
  run(0.1);
  // Starts with a marker, so a listener that never ran leaves a value behind and fails the check;
  // an empty result means it ran while no target had been written.
  std::optional<std::string> targetWhenExtraRan = std::string("untouched");
  bar()->additionalEventOnNextClick.addListener([&] { targetWhenExtraRan = Constants::sceneToLoad; });
  bar()->NextClicked();
  EXPECT_FALSE(targetWhenExtraRan.has_value()) << "the scene's extra calls run before the target is written";
  EXPECT_EQ(Constants::sceneToLoad, "RollingDoughScene");
  EXPECT_FALSE(Constants::showAdOnLoad);
  EXPECT_FALSE(bar()->successParticles->gameObject()->activeSelf());
  // Checked before a frame runs: the cover has to be up and opaque within the press, ahead of the
  // scene load looked for one frame later.
  GameObject* cover = child("Front/Cover");
  EXPECT_TRUE(cover->activeSelf());
  EXPECT_FLOAT_EQ(cover->getComponent<pf::Image>()->color.a, 1.0f);
  EXPECT_EQ(soundsOf(kButtonClip), 1);
  frames(1, dt);
  ASSERT_FALSE(pf::Events::ofKind("scene").empty());
  EXPECT_EQ(pf::Events::ofKind("scene").back().text("name"), "LoadingScene");
  EXPECT_EQ(pf::Events::ofKind("scene").back().text("how"), "loading");
}

TEST_F(NavBarTest, BackLoadsItsTargetDirectlyAndLeavesTheAdFlag) {
  ready();
  Constants::showAdOnLoad = true;
  // The target has to be a scene that can be loaded, since the tap goes on to load it; Elsewhere
  // below is only shown and hidden.
  bar()->ShowBackButton("ShellTest");
  EXPECT_TRUE(child("Back")->activeSelf());
  int extra = 0;
  bar()->additionalEventOnBackClick.addListener([&] { ++extra; });
  tap("Canvas/NavBar/Back");
  frames(1, dt);
  EXPECT_EQ(extra, 1);
  EXPECT_TRUE(Constants::showAdOnLoad);
  ASSERT_FALSE(pf::Events::ofKind("scene").empty());
  EXPECT_EQ(pf::Events::ofKind("scene").back().text("name"), "ShellTest");
  EXPECT_EQ(pf::Events::ofKind("scene").back().text("how"), "direct");

  bar()->ShowBackButton("Elsewhere");
  bar()->HideBackButton();
  EXPECT_FALSE(child("Back")->activeSelf());
}

TEST_F(NavBarTest, SwitchesShowTheirStateAndTheClickOnlyWithSoundOn) {
  struct Case {
    const char* method;
    const char* key;
    int before;
    int after;
    const char* sprite;  // shown afterwards
    int clicks;
  };
  // A stored 1 means off. The sound switch clicks according to its new state: going from 0 to 1 is
  // silent, from 1 to 0 clicks once. The music switch clicks both ways, because deleteAll leaves
  // Sfx unset and sound then counts as on.
  const Case cases[] = {
      {"SoundClicked", "Sfx", 0, 1, "GameImages/UI/SoundOff", 0},
      {"SoundClicked", "Sfx", 1, 0, "GameImages/UI/SoundOn", 1},
      {"MusicClicked", "Mfx", 0, 1, "GameImages/UI/MusicOff", 1},
      {"MusicClicked", "Mfx", 1, 0, "GameImages/UI/MusicOn", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " from " + std::to_string(c.before));
    Settings::deleteAll();
    pf::Events::clear();
    ready();
    // Written after ready(), so the handler must read the stored value at the press and not one
    // kept from the start.
    Settings::setInt(c.key, c.before);
    pf::callMethod(*bar(), c.method);
    EXPECT_EQ(Settings::getInt(c.key, -1), c.after);
    const std::string button = std::string(c.method) == "SoundClicked" ? "Sound" : "Music";
    ASSERT_TRUE(component<pf::Image>("Canvas/NavBar/" + button)->sprite);
    EXPECT_EQ(component<pf::Image>("Canvas/NavBar/" + button)->sprite->path(), c.sprite);
    EXPECT_EQ(soundsOf(kButtonClip), c.clicks);
  }
}

TEST_F(NavBarTest, TheMusicSwitchStopsAndRestartsTheMusic) {
  // The persistent music object the main menu makes, there before the scene starts.
  GameObject* musicObject = engine->createObject("Music");
  // Tag, source and persistence are set before ready(), so that the object outlives the scene load
  // and is there when the bar starts.
  musicObject->setTag("Music");
  auto* music = musicObject->addComponent<pf::AudioSource>();
  music->setClip(pf::Resources::clip("Sounds/music"));
  engine->makePersistent(musicObject);
  ready();
  music->play();
  bar()->MusicClicked();
  EXPECT_FALSE(music->isPlaying());
  bar()->MusicClicked();
  EXPECT_TRUE(music->isPlaying());
}

TEST_F(NavBarTest, StartShowsTheStoredSwitches) {
  // Stored before ready() because the sprites must be right from the start, with no press.
  Settings::setInt("Sfx", 1);
  Settings::setInt("Mfx", 1);
  ready();
  EXPECT_EQ(component<pf::Image>("Canvas/NavBar/Sound")->sprite->path(), "GameImages/UI/SoundOff");
  EXPECT_EQ(component<pf::Image>("Canvas/NavBar/Music")->sprite->path(), "GameImages/UI/MusicOff");
}

TEST_F(NavBarTest, MenuButtonsOpenTheirDialogsAndLinks) {
  ready();
  bar()->HomeClicked();
  EXPECT_TRUE(object("Canvas/Dialogs/MainMenuDialog")->activeSelf());
  // Opening the restart dialog has to close the main-menu one, so that the two are not up
  // together.
  bar()->RestartClicked();
  EXPECT_FALSE(object("Canvas/Dialogs/MainMenuDialog")->activeSelf());
  EXPECT_TRUE(object("Canvas/Dialogs/RestartDialog")->activeSelf());
  component<DialogsScript>("Canvas/Dialogs")->NoClicked();

  bar()->RateClicked();
  bar()->FBLikeClicked();
  EXPECT_EQ(events("url", "address"),
            (std::vector<std::string>{"market://details?id=org.example.cookiekitchen", "fb://page/1234567890"}));
  EXPECT_FALSE(object("Canvas/Dialogs/RateDialog")->activeSelf()) << "rating from the bar skips the dialog";
  // One click for each of the four bar presses above; NoClicked adds none to the count.
  EXPECT_EQ(soundsOf(kButtonClip), 4);
}

TEST_F(NavBarTest, TheCameraHidesTheBarUntilThePreviewCloses) {
  ready();
  auto* shot = component<ScreenShotScript>("Canvas/Dialogs/Snapshot");
  bar()->CamerClicked();
  EXPECT_FALSE(bar()->gameObject()->activeSelf());
  run(0.5);
  EXPECT_FALSE(bar()->gameObject()->activeSelf());
  shot->CrossClicked();
  EXPECT_TRUE(bar()->gameObject()->activeSelf());
  // Every camera press adds one more listener; each shows the bar, which is the same as one.
  bar()->CamerClicked();
  EXPECT_EQ(shot->OnCrossClicked.count(), 2u);
  shot->CrossClicked();
  EXPECT_TRUE(bar()->gameObject()->activeSelf());
}

TEST_F(NavBarTest, TheSettingsLockComesOffAfterACameraPressCutsIt) {
  ready();
  bar()->SettingsClicked();  // open, locked for 0.4 s
  // At 0.3 s the lock has 0.1 s left, and hiding the bar stops the routine that would release it.
  // The lock must still come off once the bar is shown again; otherwise canClick would stay false
  // and the last press would leave the menu open.
  run(0.3);
  bar()->CamerClicked();  // hides the bar, whose routines stop with it
  run(0.5);
  component<ScreenShotScript>("Canvas/Dialogs/Snapshot")->CrossClicked();
  run(0.5);
  EXPECT_TRUE(bar()->canClick);
  bar()->SettingsClicked();
  EXPECT_FALSE(bar()->isMenuOpen);
}

}  // namespace
}  // namespace kitchen::test
