// The sound and music switches across scenes: a hand-edited value (any but 0
// and 1) reads the same everywhere, the main menu's and the bar's pictures
// say what is heard, and the music plays on until a switch stops it.
#include <gtest/gtest.h>

#include "flow/flow_fixture.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/ui/image.hpp"

namespace kitchen::test {
namespace {

class SwitchValuesTest : public FlowTest {
 protected:
  // A new app run: a new engine (no music object yet) and an empty store.
  void freshStart() {
    engine.reset();
    engine = std::make_unique<pf::Engine>();
    pf::Log::setQuiet(true);
    pf::Resources::provideContent(*engine);
    if (auto text = pf::Resources::text("Settings/defaults.json")) pf::Settings::loadDeployment(*text);
    pf::Audio::initRecording();
    pf::installPlatform(*engine);
    registerGameTypes();
    ASSERT_TRUE(engine->scenes().readBuildList());
  }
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
  static std::string sprite(const std::string& path) {
    auto* img = component<pf::Image>(path);
    return img && img->sprite ? img->sprite->path() : std::string();
  }
};

// The music plays on across scenes and the switch holds wherever it is thrown.
TEST_F(SwitchValuesTest, TheMusicPlaysAcrossScenesAndStopsWithEitherSwitch) {
  auto music = [] { return pf::Engine::current().findWithTag("Music")->getComponent<pf::AudioSource>(); };
  auto musicStarts = [] {
    int n = 0;
    for (const auto& e : pf::Events::ofKind("sound"))
      if (e.text("what") == "play" && e.text("clip") == "Sounds/music") ++n;
    return n;
  };
  open("MainMenuScene");
  run(0.3);
  for (const char* scene : {"SelectionScene", "LoadingScene"}) {
    open(scene);
    run(0.3);
    EXPECT_TRUE(music()->isPlaying()) << scene;
  }
  openStation();
  tapBound("SettingsButton.SettingsClicked");
  run(0.5);
  tapBound("SettingsButton.MusicClicked");
  EXPECT_FALSE(music()->isPlaying());
  open("MainMenuScene");
  run(0.3);
  EXPECT_FALSE(music()->isPlaying());  // off stays off
  EXPECT_EQ(sprite("Canvas/Buttons/Music"), "GameImages/UI/MusicOff");
  tapBound("MainMenuScene.MusicClicked");
  EXPECT_TRUE(music()->isPlaying());
  openStation();
  EXPECT_TRUE(music()->isPlaying());
  EXPECT_EQ(sprite("Canvas/NavBar/Music"), "GameImages/UI/MusicOn");
  EXPECT_EQ(musicStarts(), 2);  // the first visit and the switch: never restarted by a scene
}

TEST_F(SwitchValuesTest, AnyValueButZeroIsOffInPictureAndSound) {
  for (int v : {0, 1, 2, -1, 7}) {
    SCOPED_TRACE(v);
    freshStart();
    pf::Settings::setInt("Mfx", v);
    pf::Settings::setInt("Sfx", v);
    const bool off = v != 0;

    open("MainMenuScene");
    run(0.3);
    EXPECT_EQ(sprite("Canvas/Buttons/Music"), off ? "GameImages/UI/MusicOff" : "GameImages/UI/MusicOn");
    EXPECT_EQ(sprite("Canvas/Buttons/Sound"), off ? "GameImages/UI/SoundOff" : "GameImages/UI/SoundOn");
    pf::GameObject* music = pf::Engine::current().findWithTag("Music");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->getComponent<pf::AudioSource>()->isPlaying(), !off);

    openStation();
    EXPECT_EQ(sprite("Canvas/NavBar/Music"), off ? "GameImages/UI/MusicOff" : "GameImages/UI/MusicOn");
    EXPECT_EQ(sprite("Canvas/NavBar/Sound"), off ? "GameImages/UI/SoundOff" : "GameImages/UI/SoundOn");
    // The click of the settings button is heard only with sound on.
    pf::Events::clear();
    tapBound("SettingsButton.SettingsClicked");
    EXPECT_EQ(sounds().empty(), off);
  }
}

}  // namespace
}  // namespace kitchen::test
