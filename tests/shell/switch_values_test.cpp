// A hand-edited sound or music switch (any value but 0 and 1) reads the same
// everywhere: the main menu's and the bar's pictures say what is heard.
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
    pf::AudioListener::setPause(false);
    engine.reset();
    pf::Events::clear();
    pf::Settings::openInMemory();
    if (auto text = pf::Resources::text("Settings/defaults.json")) pf::Settings::loadDeployment(*text);
    engine = std::make_unique<pf::Engine>();
    pf::installPlatform(*engine);
    ASSERT_TRUE(engine->scenes().readBuildList());
  }
  static std::string sprite(const std::string& path) {
    auto* img = component<pf::Image>(path);
    return img && img->sprite ? img->sprite->path() : std::string();
  }
};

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

    loadScene(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      {"template": "Prefabs/Sfx"},
      {"name": "Canvas", "rect": {"size": [768, 1024]}, "scale": 0.01,
       "children": [{"template": "Prefabs/NavBar"}, {"template": "Prefabs/Dialogs"}]}]})",
              "Station");
    run(0.6);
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
