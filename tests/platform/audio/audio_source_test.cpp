// Sound sources on scene objects, on the recording backend: the frames move the
// sounds' clock, so a 0.25 s clip ends on the 15th frame at 60 frames a second.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "platform/audio/audio.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/component.hpp"
#include "platform/core/registry.hpp"
#include "platform/services/resources.hpp"
#include "support/engine_fixture.hpp"
#include "wav_files.hpp"

namespace pf::test {
namespace {

using Row = std::tuple<std::string, std::string, std::string>;  // what, channel, clip
// Holds together with the tone(0.25) written in SetUp and the 60 frames a second of the fixture:
// 0.25 * 60 = 15. Changing either means changing this, and the literal frame counts in the step
// table further down.
constexpr int kPopFrames = 15;                                  // Sounds/pop is 0.25 s

// Gives a test a running engine with audio attached, two real WAV files and a music prefab on
// disk. A test loads a scene, drives its AudioSource, lets frames() move time, then checks three
// views of the result: the source's own state, the voices in Audio::voices() and the recorded
// "sound" events.
class AudioSourceTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Audio::initRecording();
    registerAudioTypes();
    attachAudio(*engine);
    std::filesystem::create_directories(dir.path() / "Sounds");
    std::filesystem::create_directories(dir.path() / "Prefabs");
    dir.file("Sounds/pop.wav", wavtest::tone(0.25));
    dir.file("Sounds/carol.wav", wavtest::tone(2.0));
    // The temporary stream is closed at the end of this statement, so the prefab is complete on
    // disk before anything asks Resources for it. It sets no playOnAwake, which the persistent
    // music test relies on.
    std::ofstream(dir.path() / "Prefabs/Music.json") << R"({"name": "Music", "tag": "Music",
        "components": [{"type": "AudioSource", "clip": "Sounds/carol", "loop": true, "volume": 0.8}]})";
    Resources::addRoot(dir.path().string(), true);
    // The resource cache is static and can outlive a test, so it is emptied before the clips are
    // looked up; the names then resolve to the files just written.
    Resources::clearCache();
    pop = Resources::clip("Sounds/pop");
    carol = Resources::clip("Sounds/carol");
    ASSERT_TRUE(pop && carol);
  }
  void TearDown() override {
    EngineTest::TearDown();  // the scene goes first, then the sound backend
    Audio::shutdown();
  }

  // A "Kitchen" root with one child "Sfx" carrying the given AudioSource fields.
  void loadKitchen(const std::string& sourceFields, const std::string& sfxExtra = "") {
    // Both arguments are spliced in after an existing field, so a non-empty one has to begin with
    // a comma. For example, sourceFields of , "loop": true gives {"type": "AudioSource", "loop":
    // true}, while sfxExtra lands beside the object's name, outside the component.
    loadScene(R"({"objects": [{"name": "Kitchen", "children": [{"name": "Sfx")" + sfxExtra +
              R"(, "components": [{"type": "AudioSource")" + sourceFields + "}]}]}]}");
  }
  // Looks the object up in the active scene at the time of the call, so it follows a reload.
  // Pointers taken from an earlier scene do not.
  GameObject* kitchenSfx() const { return engine->scenes().active()->roots().at(0)->find("Sfx"); }
  AudioSource* sfx() const { return kitchenSfx()->getComponent<AudioSource>(); }

  // Reduces the events to rows in recorded order, so a test can compare a whole sequence at once.
  // Volume is left out; a test that needs it reads Events::ofKind itself.
  static std::vector<Row> sounds() {
    std::vector<Row> out;
    for (const auto& e : Events::ofKind("sound")) out.emplace_back(e.text("what"), e.text("channel"), e.text("clip"));
    return out;
  }

  // Built with the fixture, before SetUp writes into it. The test's name keeps the directories of
  // different tests apart, and the prefix separates them from a suite that uses the bare name.
  wavtest::TempDir dir{std::string("source-") + ::testing::UnitTest::GetInstance()->current_test_info()->name()};
  AudioClipPtr pop, carol;
};

// The first scene gives clip, loop and volume values that differ from the defaults; the second
// gives no fields at all, which pins the defaults: no clip, no loop, full volume, no play on
// awake.
TEST_F(AudioSourceTest, SceneFieldsSetUpTheChannel) {
  loadKitchen(R"(, "clip": "Sounds/pop", "loop": true, "volume": 0.5)");
  AudioSource* s = sfx();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->typeName(), "AudioSource");
  ASSERT_TRUE(s->getClip());
  EXPECT_EQ(s->getClip()->name(), "Sounds/pop");
  EXPECT_TRUE(s->getLoop());
  EXPECT_FLOAT_EQ(s->getVolume(), 0.5f);
  EXPECT_FALSE(s->getPlayOnAwake());
  EXPECT_EQ(s->channel().name(), "Kitchen/Sfx");
  EXPECT_FALSE(s->isPlaying()) << "nothing plays unless asked";
  EXPECT_TRUE(sounds().empty());

  loadKitchen("");
  // Fetched again because the previous source belonged to the scene that was just replaced.
  s = sfx();
  EXPECT_EQ(s->getClip(), nullptr);
  EXPECT_FALSE(s->getLoop());
  EXPECT_FLOAT_EQ(s->getVolume(), 1.0f);
  EXPECT_FALSE(s->getPlayOnAwake());

  // The record names the object where it is when it plays.
  s->setClip(pop);
  // From here on a lookup of "Sfx" would miss the object, so the test goes on through s.
  kitchenSfx()->setName("Oven");
  s->play();
  EXPECT_EQ(sounds().back(), (Row{"play", "Kitchen/Oven", "Sounds/pop"}));
}

// Field types are strict: the number 1 is not taken for true, and an unknown key is an error
// instead of being skipped. One bad field is enough to refuse the whole scene.
TEST_F(AudioSourceTest, BrokenFieldsRefuseTheSceneNamingTheField) {
  struct Case {
    const char* fields;
    const char* message;
  };
  const std::vector<Case> cases = {
      {R"(, "clip": 3)", "field 'AudioSource.clip': expected a sound path"},
      {R"(, "volume": "loud")", "field 'AudioSource.volume': expected a number"},
      {R"(, "loop": 1)", "field 'AudioSource.loop': expected true or false"},
      {R"(, "playOnAwake": "yes")", "field 'AudioSource.playOnAwake': expected true or false"},
      {R"(, "pitch": 2)", "field 'AudioSource.pitch': unknown field"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    // Builds the scene by hand and calls loadFromText directly, because the false it returns is
    // part of what is checked.
    const std::string text = R"({"objects": [{"name": "Sfx", "components": [{"type": "AudioSource")" +
                             std::string(c.fields) + "}]}]}";
    EXPECT_FALSE(engine->scenes().loadFromText("Broken", text));
    EXPECT_NE(lastLog().find(c.message), std::string::npos) << lastLog();
  }
  EXPECT_TRUE(Audio::voices().empty());
}

enum class Op { Play, Pause, UnPause, Stop, Frames };
// One action and the state expected straight after it. The frames count matters for Op::Frames
// alone and is 0 elsewhere.
struct Step {
  Op op;
  int frames;
  bool playing, paused;
  const char* recorded;  // the "what" of the sound event the step leaves, or null
  const char* why;
};

// The steps run on one source and state carries over from row to row, so rows cannot be reordered
// or removed singly without recounting the frames.
TEST_F(AudioSourceTest, PlayPauseUnPauseStopAcrossFrames) {
  loadKitchen(R"(, "clip": "Sounds/pop")");
  AudioSource* s = sfx();
  // In the first run 5 + 9 + 1 = 15 frames end the pop, and the 120 held frames add nothing. In
  // the second, 10 frames pass before play is called again; without a restart the sound would end
  // 5 frames into the following 14. UnPause leaves a "resume" event even when nothing comes back,
  // since the call is recorded, not its effect.
  const std::vector<Step> steps = {
      {Op::Play, 0, true, false, "play", "play starts it"},
      {Op::Frames, 5, true, false, nullptr, "5 of its 15 frames"},
      {Op::Pause, 0, false, true, "pause", "pause holds it"},
      {Op::Frames, 120, false, true, nullptr, "no time passes while held"},
      {Op::UnPause, 0, true, false, "resume", "goes on where it was"},
      {Op::Frames, 9, true, false, nullptr, "14 frames played"},
      {Op::Frames, 1, false, false, nullptr, "ended after its length"},
      {Op::UnPause, 0, false, false, "resume", "an ended sound does not come back"},
      {Op::Play, 0, true, false, "play", "again"},
      {Op::Frames, 10, true, false, nullptr, "two thirds in"},
      {Op::Play, 0, true, false, "play", "play restarts from the start"},
      {Op::Frames, 14, true, false, nullptr, "a fresh 15 frames"},
      {Op::Stop, 0, false, false, "stop", "stop ends it"},
      {Op::UnPause, 0, false, false, "resume", "nothing to resume after a stop"},
      {Op::Play, 0, true, false, "play", "once more"},
      {Op::Pause, 0, false, true, "pause", "held"},
      {Op::Stop, 0, false, false, "stop", "stop also ends a held sound"},
  };
  for (const auto& st : steps) {
    SCOPED_TRACE(st.why);
    // Cleared before the action, so the comparison below sees the events of this step alone.
    Events::clear();
    switch (st.op) {
      case Op::Play: s->play(); break;
      case Op::Pause: s->pause(); break;
      case Op::UnPause: s->unPause(); break;
      case Op::Stop: s->stop(); break;
      case Op::Frames: frames(st.frames); break;
    }
    EXPECT_EQ(s->isPlaying(), st.playing);
    EXPECT_EQ(s->isPaused(), st.paused);
    const auto got = sounds();
    // A named event must be the sole one, with the right channel and clip. Frame steps expect
    // none, including the step in which the sound runs out: a natural end is not recorded.
    if (st.recorded) {
      EXPECT_EQ(got, (std::vector<Row>{{st.recorded, "Kitchen/Sfx", "Sounds/pop"}}));
    } else {
      EXPECT_TRUE(got.empty());
    }
  }
}

// Goes through callMethod with the method name as text, as a bound event does. These names start
// with a capital, unlike the C++ methods they reach, and the four calls build on each other's
// state.
TEST_F(AudioSourceTest, BoundEventsReachTheSourceByName) {
  loadKitchen(R"(, "clip": "Sounds/carol")");
  AudioSource* s = sfx();
  struct Case {
    const char* method;
    bool playing, paused;
  };
  const std::vector<Case> cases = {
      {"Play", true, false}, {"Pause", false, true}, {"UnPause", true, false}, {"Stop", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    EXPECT_TRUE(callMethod(*s, c.method));
    EXPECT_EQ(s->isPlaying(), c.playing);
    EXPECT_EQ(s->isPaused(), c.paused);
  }
}

// Audio takes its time from a frame phase that may already have an owner, so attaching must keep
// the existing phase running and must not add itself twice.
TEST_F(AudioSourceTest, FramesCountUnscaledTimeThroughOneChainedHook) {
  int before = 0;
  CallPart overlays([&before] { ++before; });
  // Takes over the slot after SetUp has attached audio, so the next attachAudio has to chain onto
  // this counter.
  engine->frame.overlays = &overlays;
  attachAudio(*engine);
  // If this call added a second hook, a frame would advance sounds by 2/60 s and the pop would be
  // over by frame 8, failing the check after 14 frames.
  attachAudio(*engine);  // a second call must not make sounds run twice as fast
  loadKitchen(R"(, "clip": "Sounds/pop")");
  sfx()->play();
  // With scaled time the clock would stand still here and the pop would not end on frame 15.
  engine->setTimeScale(0);  // a frozen game still hears its sounds through
  frames(kPopFrames - 1);
  EXPECT_TRUE(sfx()->isPlaying());
  EXPECT_EQ(before, kPopFrames - 1) << "the phase that was there still runs";
  frames(1);
  EXPECT_FALSE(sfx()->isPlaying());
}

TEST_F(AudioSourceTest, LoopingClipPlaysOnPastManyLengths) {
  loadKitchen(R"(, "clip": "Sounds/pop", "loop": true)");
  AudioSource* s = sfx();
  s->play();
  // 90 frames are 1.5 s, six lengths of the pop. The repeats stay within one voice; they do not
  // start new ones.
  frames(kPopFrames * 6);
  EXPECT_TRUE(s->isPlaying());
  ASSERT_EQ(Audio::voices().size(), 1u);
  EXPECT_TRUE(Audio::voices()[0].loop);

  // The voice already sounding keeps the loop setting it started with, so 30 more frames do not
  // end it. The play that follows picks up the new setting and ends after 15 frames.
  s->setLoop(false);  // from the next play on
  frames(kPopFrames * 2);
  EXPECT_TRUE(s->isPlaying());
  s->play();
  frames(kPopFrames - 1);
  EXPECT_TRUE(s->isPlaying());
  frames(1);
  EXPECT_FALSE(s->isPlaying());
}

// A one-shot brings its own clip, so it works on a source that has none. It counts in the
// channel's voices but does not affect isPlaying, which speaks for the main sound.
TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheMainSound) {
  loadKitchen(R"(, "volume": 0.5)");  // the audio manager's main channel: no clip of its own
  AudioSource* s = sfx();
  s->playOneShot(pop);
  frames(5);
  s->playOneShot(pop, 0.5f);
  EXPECT_EQ(s->channel().voices(), 2);
  EXPECT_FALSE(s->isPlaying()) << "one-shots are not the main sound";

  s->setClip(carol);
  s->play();
  EXPECT_EQ(s->channel().voices(), 3);
  // The first pop started at frame 0 and the second at frame 5. This brings the count to 15,
  // leaving the second pop and the carol; 5 more frames reach 20 and end the second pop too.
  frames(kPopFrames - 5);  // the first pop is done
  EXPECT_EQ(s->channel().voices(), 2);
  frames(5);
  EXPECT_EQ(s->channel().voices(), 1);
  EXPECT_TRUE(s->isPlaying());

  const auto all = Events::ofKind("sound");
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(sounds(), (std::vector<Row>{{"one-shot", "Kitchen/Sfx", "Sounds/pop"},
                                        {"one-shot", "Kitchen/Sfx", "Sounds/pop"},
                                        {"play", "Kitchen/Sfx", "Sounds/carol"}}));
  // The recorded volume is the source's volume times the one-shot's scale: 0.5 * 1 = 0.5 and 0.5 *
  // 0.5 = 0.25. Both are exact in binary, so plain equality is fine.
  EXPECT_EQ(std::get<double>(*all[0].get("volume")), 0.5);
  EXPECT_EQ(std::get<double>(*all[1].get("volume")), 0.25);
}

// Sources on one object share a channel name but not a channel: playing, stopping or destroying
// one leaves the others as they were.
TEST_F(AudioSourceTest, SourcesAddedAtRunTimeEachKeepTheirOwnSound) {
  loadKitchen(R"(, "clip": "Sounds/pop")");
  GameObject* o = kitchenSfx();
  AudioSource* main = sfx();
  AudioSource* rolling = o->addComponent<AudioSource>();
  AudioSource* mixing = o->addComponent<AudioSource>();
  AudioSource* applause = o->addComponent<AudioSource>();
  rolling->setClip(carol);
  rolling->setLoop(true);
  mixing->setClip(carol);
  applause->setClip(pop);
  applause->setVolume(0.5f);

  // Components come back in the order they were added, and the single lookup gives the first of
  // them.
  const auto all = o->getComponents<AudioSource>();
  ASSERT_EQ(all, (std::vector<AudioSource*>{main, rolling, mixing, applause}));
  EXPECT_EQ(o->getComponent<AudioSource>(), main) << "the scene's source stays the first";
  for (AudioSource* s : all) {
    EXPECT_EQ(s->typeName(), "AudioSource");
    EXPECT_EQ(s->channel().name(), "Kitchen/Sfx");
  }

  for (AudioSource* s : {rolling, mixing, applause}) s->play();
  EXPECT_EQ(Audio::voices().size(), 3u);
  EXPECT_FALSE(main->isPlaying());
  // Rolling and mixing use the same clip under the same channel name, so this would silence both
  // if sounds were matched by either.
  mixing->stop();
  EXPECT_TRUE(rolling->isPlaying());
  EXPECT_TRUE(applause->isPlaying());
  frames(kPopFrames);
  EXPECT_FALSE(applause->isPlaying());
  EXPECT_TRUE(rolling->isPlaying());

  destroy(rolling);  // a component going away takes its sound with it
  // The component list is checked after a frame has run. By then the mixing source was stopped and
  // the applause had ended, so the rolling sound was the last voice left.
  frames(1);
  EXPECT_EQ(o->getComponents<AudioSource>(), (std::vector<AudioSource*>{main, mixing, applause}));
  EXPECT_TRUE(Audio::voices().empty());
  EXPECT_EQ(sounds().back(), (Row{"stop", "Kitchen/Sfx", "Sounds/carol"}));
}

// The global pause lies over the sources' own pauses. A source held by it still reports isPlaying,
// while one that paused itself reports isPaused before, during and after.
TEST_F(AudioSourceTest, GlobalPauseHoldsEverythingAndResumesOnlyWhatPlayed) {
  loadScene(R"({"objects": [
    {"name": "Music", "components": [{"type": "AudioSource", "clip": "Sounds/carol", "loop": true}]},
    {"name": "Sfx", "components": [{"type": "AudioSource", "clip": "Sounds/pop"}]},
    {"name": "Mixer", "components": [{"type": "AudioSource", "clip": "Sounds/carol"}]}]})");
  auto source = [this](const char* name) { return engine->find(name)->getComponent<AudioSource>(); };
  AudioSource* music = source("Music");
  AudioSource* sfxSource = source("Sfx");
  AudioSource* mixer = source("Mixer");
  music->play();
  sfxSource->play();
  mixer->play();
  mixer->pause();  // the station held this one itself
  frames(5);
  Events::clear();

  AudioListener::setPause(true);  // a dialog opens
  EXPECT_TRUE(AudioListener::paused());
  EXPECT_TRUE(Audio::allPaused());
  frames(300);
  EXPECT_TRUE(music->isPlaying()) << "held, not stopped";
  EXPECT_TRUE(sfxSource->isPlaying()) << "no time passes under the dialog";
  sfxSource->playOneShot(pop);  // a button pressed under the dialog waits for it
  // The three main sounds, the mixer's held one included, plus the one-shot that is waiting.
  EXPECT_EQ(Audio::voices().size(), 4u);

  AudioListener::setPause(false);
  EXPECT_FALSE(AudioListener::paused());
  EXPECT_FALSE(Audio::allPaused());
  EXPECT_TRUE(mixer->isPaused()) << "what a source paused itself stays paused";
  // The pop had played 5 frames before the pause, so 9 more make 14 and the next one ends it. The
  // one-shot began under the pause and has played 10 by then, hence the further 5 frames.
  frames(kPopFrames - 5 - 1);
  EXPECT_TRUE(sfxSource->isPlaying());
  frames(1);
  EXPECT_FALSE(sfxSource->isPlaying()) << "the rest of its length, after the dialog";
  EXPECT_EQ(sfxSource->channel().voices(), 1) << "the one-shot started late ends late";
  frames(5);
  EXPECT_EQ(sfxSource->channel().voices(), 0);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(mixer->isPaused());
  mixer->unPause();
  EXPECT_TRUE(mixer->isPlaying());

  // The list was cleared after the opening plays and the mixer's pause, so those are absent. The
  // global calls are recorded once, with "*" as channel and no clip, not once per source.
  EXPECT_EQ(sounds(), (std::vector<Row>{{"pause-all", "*", ""},
                                        {"one-shot", "Sfx", "Sounds/pop"},
                                        {"resume-all", "*", ""},
                                        {"resume", "Mixer", "Sounds/carol"}}));
}

// Two independent reasons can hold the sound, the application being paused and the game's own
// request. It runs again when both are gone, whichever goes first.
TEST_F(AudioSourceTest, AppInTheBackgroundHoldsAudioUntilTheDialogIsAnsweredToo) {
  loadKitchen(R"(, "clip": "Sounds/pop")");
  sfx()->play();
  engine->setApplicationPaused(true);
  EXPECT_TRUE(AudioListener::applicationPaused());
  EXPECT_FALSE(AudioListener::paused()) << "the game did not ask";
  EXPECT_TRUE(Audio::allPaused());
  frames(60);
  EXPECT_TRUE(sfx()->isPlaying());

  AudioListener::setPause(true);  // a dialog was up when the app came back
  engine->setApplicationPaused(false);
  EXPECT_TRUE(Audio::allPaused()) << "the dialog still holds the sound";
  AudioListener::setPause(false);
  EXPECT_FALSE(Audio::allPaused());
  // No frame had run between play and the first hold, so the full 15 frames are still to come.
  frames(kPopFrames);
  EXPECT_FALSE(sfx()->isPlaying());
}

TEST_F(AudioSourceTest, PersistentMusicPlaysOnAcrossASceneLoad) {
  loadKitchen(R"(, "clip": "Sounds/carol", "loop": true, "playOnAwake": true)");
  EXPECT_TRUE(sfx()->isPlaying());

  GameObject* musicObject = instantiate("Prefabs/Music");
  ASSERT_NE(musicObject, nullptr);
  engine->makePersistent(musicObject);
  AudioSource* music = musicObject->getComponent<AudioSource>();
  ASSERT_NE(music, nullptr);
  EXPECT_FALSE(music->isPlaying()) << "the music template does not start by itself";
  EXPECT_TRUE(music->getLoop());
  EXPECT_FLOAT_EQ(music->getVolume(), 0.8f);
  music->play();
  frames(30);

  Events::clear();
  // Loading "Next" takes the Kitchen scene down, and its looping carol leaves the one stop row.
  // The new Sfx has no clip and adds no sound, so a single voice remains at the end.
  loadScene(R"({"objects": [{"name": "Sfx", "components": [{"type": "AudioSource"}]}]})", "Next");
  EXPECT_EQ(sounds(), (std::vector<Row>{{"stop", "Kitchen/Sfx", "Sounds/carol"}}))
      << "the old scene's source stopped, the music did not";
  EXPECT_EQ(engine->findWithTag("Music"), musicObject);
  EXPECT_TRUE(music->isPlaying());
  frames(60 * 5);  // past two lengths of the carol
  EXPECT_TRUE(music->isPlaying());
  ASSERT_EQ(Audio::voices().size(), 1u);
  EXPECT_EQ(Audio::voices()[0].channel, "Music");
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenTheSourceComesOn) {
  struct Case {
    const char* name;
    const char* sourceFields;
    const char* sfxExtra;
    bool playsAtLoad;
    // Run after the load to switch the source on; empty when the case has no such step. The
    // lambdas look the object up when called, because its scene does not exist yet while the table
    // is built.
    std::function<void()> switchOn;
  };
  const std::vector<Case> cases = {
      {"plays on awake", R"(, "playOnAwake": true)", "", true, nullptr},
      {"off by default", "", "", false, nullptr},
      {"waits for its object", R"(, "playOnAwake": true)", R"(, "active": false)", false,
       [this] { kitchenSfx()->setActive(true); }},
      {"waits to be enabled", R"(, "playOnAwake": true, "enabled": false)", "", false,
       [this] { sfx()->setEnabled(true); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    loadKitchen(std::string(R"(, "clip": "Sounds/carol")") + c.sourceFields, c.sfxExtra);
    EXPECT_EQ(sfx()->isPlaying(), c.playsAtLoad);
    if (c.switchOn) {
      c.switchOn();
      EXPECT_TRUE(sfx()->isPlaying());
    }
  }
}

// Deactivating the object stops the sound, it does not pause it. While off, calls to play are
// dropped, and switching on again triggers play on awake once more.
TEST_F(AudioSourceTest, SwitchedOffSourceFallsSilentAndPlaysNothing) {
  loadKitchen(R"(, "clip": "Sounds/carol", "playOnAwake": true)");
  GameObject* o = kitchenSfx();
  AudioSource* s = sfx();
  frames(30);
  Events::clear();
  o->setActive(false);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(Audio::voices().empty());
  EXPECT_EQ(sounds(), (std::vector<Row>{{"stop", "Kitchen/Sfx", "Sounds/carol"}}));

  s->play();
  s->playOneShot(pop);
  s->play();
  EXPECT_TRUE(Audio::voices().empty());
  const std::string told = "Audio: play ignored, the AudioSource on 'Kitchen/Sfx' is switched off";
  EXPECT_TRUE(Log::contains(told));
  int times = 0;
  // Counts lines that start with "Audio: " and mention "ignored", whatever the rest says, so a
  // separately worded message for playOneShot would be counted as well. Three calls must leave one
  // line.
  for (const auto& line : Log::lines()) times += line.rfind("Audio: ", 0) == 0 && line.find("ignored") != line.npos;
  EXPECT_EQ(times, 1) << "said once, not on every call";

  o->setActive(true);  // on again: plays from the start
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(sounds().back(), (Row{"play", "Kitchen/Sfx", "Sounds/carol"}));
  s->setEnabled(false);
  EXPECT_FALSE(s->isPlaying());
}

}  // namespace
}  // namespace pf::test
