// The audio manager on the recording backend: what each play call starts,
// how the sound switch ("Sfx" = 1 is off) gates it, and what StopAllSoundEffects
// and the fades leave behind. Real clips from the assets, a fixed clock.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "audio/Sfx.hpp"
#include "audio/audio_types.hpp"
#include "platform/app/runtime.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/services/resources.hpp"
#include "platform/services/settings.hpp"
#include "flow/flow_fixture.hpp"
#include "support/engine_fixture.hpp"
#include "support/temp_dir.hpp"

namespace kitchen::test {
namespace {

using pf::AudioSource;
using pf::Events;

constexpr float kDt = 1.0f / 60.0f;

class SfxTest : public pf::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    pf::Audio::initRecording();
    pf::installPlatform(*engine);
    registerGameAudioTypes();
    pop = pf::Resources::clip("Sounds/pop");
    ding = pf::Resources::clip("Sounds/ding");
    ASSERT_TRUE(pop && ding);
  }
  void TearDown() override {
    EngineTest::TearDown();
    pf::Audio::shutdown();
  }

  // The audio object as every scene places it; with music, a playing music
  // object made from its template before the audio manager starts.
  void loadKitchen(bool withMusic) {
    loadScene(std::string(R"({"objects": [)") + (withMusic ? R"({"template": "Prefabs/Music"},)" : "") +
              R"({"template": "Prefabs/Sfx"}]})");
    if (withMusic) music()->play();
    frames(1, kDt);  // starts
    Events::clear();
  }
  pf::GameObject* sfxObject() const { return engine->find("Sfx"); }
  Sfx& sfx() const { return *sfxObject()->getComponent<Sfx>(); }
  AudioSource* music() const {
    pf::GameObject* m = engine->findWithTag("Music");
    return m ? m->getComponent<AudioSource>() : nullptr;
  }
  void run(double seconds) { frames(static_cast<int>(std::lround(seconds / kDt)), kDt); }

  // Sounds started since the last clear, as "what clip".
  static std::vector<std::string> started() {
    std::vector<std::string> out;
    for (const auto& e : Events::ofKind("sound"))
      if (e.text("what") == "play" || e.text("what") == "one-shot") out.push_back(e.text("what") + " " + e.text("clip"));
    return out;
  }
  // Voices sounding now on the Sfx object's channels.
  static int sfxVoices() {
    int n = 0;
    for (const auto& v : pf::Audio::voices())
      if (v.channel == "Sfx") ++n;
    return n;
  }

  pf::AudioClipPtr pop, ding;
};

TEST_F(SfxTest, EveryPlayCallHonoursTheSoundSwitchAtTheTimeOfTheCall) {
  struct Case {
    const char* name;
    std::function<void(Sfx&, const pf::AudioClipPtr&)> call;
    const char* heard;  // what plays within half a second when sound is on
  };
  const std::vector<Case> cases = {
      {"button", [](Sfx& s, const pf::AudioClipPtr&) { s.PlayButtonSound(); }, "one-shot Sounds/button"},
      {"labelled button", [](Sfx& s, const pf::AudioClipPtr&) { s.PlayButtonSound("Rate Clicked"); },
       "one-shot Sounds/button"},
      {"effect", [](Sfx& s, const pf::AudioClipPtr& c) { s.PlaySoundEffect(c); }, "one-shot Sounds/pop"},
      {"labelled effect", [](Sfx& s, const pf::AudioClipPtr& c) { s.PlaySoundEffect("Pop", c); }, "one-shot Sounds/pop"},
      {"delayed effect", [](Sfx& s, const pf::AudioClipPtr& c) { s.PlaySoundEffect(c, 0.25f); }, "play Sounds/pop"},
      {"delay given as a double", [](Sfx& s, const pf::AudioClipPtr& c) { s.PlaySoundEffect(c, 0.25); },
       "play Sounds/pop"},
      {"extra channel", [](Sfx& s, const pf::AudioClipPtr& c) { s.PlaySoundEffect(c, true); }, "play Sounds/pop"},
      {"delayed extra channel", [](Sfx& s, const pf::AudioClipPtr& c) { s.PlaySoundEffect(c, false, 0.25f); },
       "play Sounds/pop"},
      {"fade in", [](Sfx& s, const pf::AudioClipPtr& c) { s.PlaySoundEffectFade(c, 0, 1, 0.3f, false); },
       "one-shot Sounds/pop"},
      {"looped fade in", [](Sfx& s, const pf::AudioClipPtr& c) { s.PlaySoundEffectFade(c, 0, 1, 0.3f, true); },
       "play Sounds/pop"},
  };
  for (const Case& c : cases) {
    for (int stored : {0, 1, 2}) {  // only 0 lets a sound start
      SCOPED_TRACE(std::string(c.name) + ", Sfx = " + std::to_string(stored));
      pf::Settings::setInt("Sfx", stored);
      loadKitchen(false);
      c.call(sfx(), pop);
      run(0.5);
      EXPECT_EQ(started(), stored == 0 ? std::vector<std::string>{c.heard} : std::vector<std::string>{});
    }
  }
}

TEST_F(SfxTest, TheSwitchIsReadWhenTheDelayedCallIsMadeNotWhenItFires) {
  loadKitchen(false);
  sfx().PlaySoundEffect(pop, 0.3f);
  sfx().PlaySoundEffect(ding, true, 0.3f);
  pf::Settings::setInt("Sfx", 1);  // switched off while both wait
  run(0.5);
  EXPECT_EQ(started(), (std::vector<std::string>{"play Sounds/pop", "play Sounds/ding"}));

  Events::clear();
  sfx().PlaySoundEffect(pop, 0.3f);  // registered while off
  pf::Settings::setInt("Sfx", 0);
  run(0.5);
  EXPECT_TRUE(started().empty());
}

TEST_F(SfxTest, MutedHandlesAreChannelsWithoutAClipThatStaySilent) {
  pf::Settings::setInt("Sfx", 1);
  loadKitchen(false);
  AudioSource* a = sfx().PlaySoundEffect(pop, true);
  AudioSource* b = sfx().PlaySoundEffect(pop, true, 0.1f);
  AudioSource* c = sfx().PlaySoundEffect(pop, false);
  ASSERT_TRUE(a && b && c);
  EXPECT_NE(a, b);
  EXPECT_EQ(sfxObject()->getComponents<AudioSource>().size(), 4u);  // the main channel and three extra
  pf::Settings::setInt("Sfx", 0);
  a->play();  // the caller plays its handle later: nothing to hear
  b->play();
  run(0.3);
  EXPECT_TRUE(started().empty());
  EXPECT_FALSE(a->getClip());
}

TEST_F(SfxTest, ExtraChannelsLoopWhenAskedAndAreKeptPerCall) {
  loadKitchen(false);
  AudioSource* looped = sfx().PlaySoundEffect(pop, true);
  AudioSource* once = sfx().PlaySoundEffect(pop, false);
  EXPECT_TRUE(looped->getLoop());
  EXPECT_FALSE(once->getLoop());
  run(1.0);  // the pop is a quarter of a second
  EXPECT_TRUE(looped->isPlaying());
  EXPECT_FALSE(once->isPlaying());
  EXPECT_EQ(sfxObject()->getComponents<AudioSource>().size(), 3u);
  EXPECT_EQ(sfx().audioSource.get(), sfxObject()->getComponents<AudioSource>().front());
}

TEST_F(SfxTest, ALaterDelayedEffectCutsTheEarlierOne) {
  loadKitchen(false);
  sfx().PlaySoundEffect(ding, 0.1f);
  sfx().PlaySoundEffect(pop, 0.2f);
  run(0.25);
  EXPECT_EQ(started(), (std::vector<std::string>{"play Sounds/ding", "play Sounds/pop"}));
  EXPECT_EQ(sfx().audioSource->getClip(), pop);
  EXPECT_EQ(sfxVoices(), 1);  // the ding was cut
}

TEST_F(SfxTest, StopAllSoundEffectsCutsPendingEffectsAndEveryChannelButNotTheMusic) {
  loadKitchen(true);
  ASSERT_TRUE(sfx().IsPlayingBgMusic());
  sfx().PlaySoundEffect(ding, 0.5f);
  AudioSource* pending = sfx().PlaySoundEffect(ding, true, 0.5f);
  AudioSource* looping = sfx().PlaySoundEffect(pop, true);
  sfx().PlaySoundEffectFade(pop, 1, 0, 1.0f, false);
  run(0.2);
  const float volumeThen = sfx().audioSource->getVolume();
  ASSERT_LT(volumeThen, 1.0f);
  ASSERT_TRUE(looping->isPlaying());

  Events::clear();
  sfx().StopAllSoundEffects();
  run(1.5);
  EXPECT_TRUE(started().empty()) << "a pending effect played";
  for (AudioSource* channel : sfxObject()->getComponents<AudioSource>()) EXPECT_FALSE(channel->isPlaying());
  EXPECT_FALSE(pending->isPlaying());
  EXPECT_EQ(sfxVoices(), 0);
  EXPECT_FLOAT_EQ(sfx().audioSource->getVolume(), volumeThen);  // the fade stopped where it was
  EXPECT_TRUE(music()->isPlaying());
  EXPECT_TRUE(sfx().IsPlayingBgMusic());
}

TEST_F(SfxTest, FadesWriteTheMainChannelsVolumeAndFadeOutEndsAtFullVolume) {
  loadKitchen(false);
  AudioSource* main = sfx().audioSource.get();
  sfx().FadeOutSoundEffect();
  run(0.05);
  EXPECT_NEAR(main->getVolume(), 1 - 0.05f / 0.15f, 0.02f);
  run(0.05);
  EXPECT_NEAR(main->getVolume(), 1 - 0.1f / 0.15f, 0.02f);
  run(0.05);
  EXPECT_FLOAT_EQ(main->getVolume(), 1.0f);  // not 0: put back when the tween ends
  run(0.5);
  EXPECT_FLOAT_EQ(main->getVolume(), 1.0f);

  sfx().PlaySoundEffectFade(pop, 0.2f, 0.8f, 0.6f, true);
  EXPECT_FLOAT_EQ(main->getVolume(), 0.2f);
  EXPECT_TRUE(main->getLoop());
  EXPECT_EQ(main->getClip(), pop);
  run(0.3);
  EXPECT_NEAR(main->getVolume(), 0.5f, 0.02f);
  run(0.5);
  EXPECT_FLOAT_EQ(main->getVolume(), 0.8f);  // this one stays where it ends
}

TEST_F(SfxTest, MusicOperationsDriveTheMusicObjectWhateverTheMusicSwitch) {
  pf::Settings::setInt("Mfx", 1);  // only the callers read it
  loadKitchen(true);
  AudioSource* m = music();
  ASSERT_EQ(sfx().gameBgMusic.get(), m);
  sfx().PauseBgMusic();
  EXPECT_TRUE(m->isPaused());
  sfx().UnPauseBgMusic();
  EXPECT_FALSE(m->isPaused());
  EXPECT_TRUE(sfx().IsPlayingBgMusic());
  sfx().StopBgMusic();
  EXPECT_FALSE(sfx().IsPlayingBgMusic());
  Events::clear();
  sfx().PlayBgMusic();
  EXPECT_TRUE(sfx().IsPlayingBgMusic());
  EXPECT_EQ(started(), (std::vector<std::string>{"play Sounds/music"}));
}

TEST_F(SfxTest, WithoutAMusicObjectAtStartTheMusicOperationsDoNothing) {
  loadKitchen(false);
  pf::instantiate("Prefabs/Music");  // made later in the same scene: not picked up
  sfx().PlayBgMusic();
  EXPECT_FALSE(sfx().gameBgMusic);
  EXPECT_FALSE(sfx().IsPlayingBgMusic());
  EXPECT_FALSE(music()->isPlaying());
}

TEST_F(SfxTest, AnAudioObjectWithoutItsChannelGetsOneRatherThanFallingSilent) {
  loadScene(R"({"objects": [{"name": "Sfx", "components": [{"type": "Sfx", "buttonSound": "Sounds/button"}]}]})");
  frames(1, kDt);
  Events::clear();
  sfx().PlayButtonSound();
  EXPECT_EQ(started(), (std::vector<std::string>{"one-shot Sounds/button"}));
}

}  // namespace
}  // namespace kitchen::test

namespace kitchen::test {
namespace {

// Every scene places the sound template: a damaged click sound leaves the
// game silent where it would click, with one line, and the game still starts.
TEST_F(FlowTest, ADamagedClickSoundLeavesTheGameStartingSilently) {
  const auto extra = pf::test::uniqueTempDir("sounds");
  std::filesystem::create_directories(extra / "Sounds");
  std::ofstream(extra / "Sounds/button.wav") << "RIFF?not a sound at all";
  pf::Resources::addRoot(extra.string(), true);
  pf::Events::clear();
  for (const char* scene : {"MainMenuScene", "SelectionScene", "MainMenuScene"}) {
    open(scene);
    run(0.5);
  }
  int lines = 0;
  for (const auto& line : pf::Log::lines())
    if (line.find("Sounds/button") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(pf::Events::ofKind("sound").empty() ||
              pf::Events::ofKind("sound").back().text("clip") != "Sounds/button");
  std::filesystem::remove_all(extra);
}

}  // namespace
}  // namespace kitchen::test
