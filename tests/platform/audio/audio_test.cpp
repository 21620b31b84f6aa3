// Clips, channels and the global pause on the recording backend: nothing is
// heard, voices end when the test moves time, so every state is exact.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/audio/audio.hpp"
#include "platform/audio/audio_channel.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "wav_files.hpp"

namespace {

using namespace pf;
using wavtest::Bytes;

// An empty seconds means the bytes must be refused.
struct HeaderCase {
  const char* name;
  Bytes bytes;
  std::optional<double> seconds;
};

// The length is whole frames divided by the sample rate. Chunks may come in either order, unknown
// ones are skipped, and a header that lacks what the sum needs gives no value instead of zero.
TEST(AudioClipHeader, DurationFromTheWavHeader) {
  using namespace wavtest;
  // 16-bit mono: 8000 bytes / 2 = 4000 frames, at 8000 a second 0.5 s. The odd LIST chunk has one
  // pad byte after its 3, without which the next chunk would be read from the wrong place. 8003
  // bytes at 4 a frame make 2000 whole frames, 0.25 s. The fact bytes are little-endian 0x2B11 =
  // 11025 frames, at 22050 a second 0.5 s; the byte rate would give about 0.45 s, so fact comes
  // first. Without it, 8000 bytes / 16000 a second = 0.5 s.
  const std::vector<HeaderCase> cases = {
      {"16-bit mono", riff({fmt(1, 1, 8000, 16), chunk("data", Bytes(8000))}), 0.5},
      {"8-bit stereo", riff({fmt(1, 2, 22050, 8), chunk("data", Bytes(44100))}), 1.0},
      {"float stereo", riff({fmt(3, 2, 48000, 32), chunk("data", Bytes(48000 * 8 / 4))}), 0.25},
      {"odd-sized chunk before the data is padded",
       riff({fmt(1, 1, 8000, 8), chunk("LIST", Bytes(3)), chunk("data", Bytes(2000))}), 0.25},
      {"data before the format", riff({chunk("data", Bytes(4000)), fmt(1, 1, 8000, 8)}), 0.5},
      {"data size beyond the end of the file counts what is there",
       riff({fmt(1, 1, 8000, 16), chunk("data", Bytes(1600), 1000000)}), 0.1},
      {"a partial last frame does not count", riff({fmt(1, 2, 8000, 16), chunk("data", Bytes(8003))}), 0.25},
      {"compressed: the fact chunk counts frames",
       riff({fmt(2, 1, 22050, 4, 11100, 256), chunk("fact", {0x11, 0x2B, 0, 0}), chunk("data", Bytes(5000))}),
       0.5},
      {"compressed without fact: average byte rate", riff({fmt(0x55, 1, 44100, 0, 16000, 1), chunk("data", Bytes(8000))}),
       0.5},
      {"empty", {}, std::nullopt},
      {"not RIFF", Bytes{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, std::nullopt},
      {"no format", riff({chunk("data", Bytes(100))}), std::nullopt},
      {"no data", riff({fmt(1, 1, 8000, 8)}), std::nullopt},
      {"zero sample rate", riff({fmt(1, 1, 0, 8), chunk("data", Bytes(100))}), std::nullopt},
      {"format chunk cut short", riff({chunk("fmt ", Bytes(10))}), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = wavDuration(c.bytes);
    // Fatal on a mismatch, so c.seconds is known to hold a value when it is read below.
    ASSERT_EQ(got.has_value(), c.seconds.has_value());
    if (got) {
      EXPECT_NEAR(*got, *c.seconds, 1e-9);
    }
  }
}

// Works on channels directly, with no scene or frames: Audio::advance moves the clock by exact
// seconds. The clips are loaded under a name chosen here, independent of the file's own name.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Quiet does not stop the log from being kept; tests here still search it with Log::contains.
    Log::setQuiet(true);
    Audio::initRecording();
    pop = AudioClip::load("Sounds/pop", dir.file("pop.wav", wavtest::tone(0.25)));
    song = AudioClip::load("Sounds/carol", dir.file("carol.wav", wavtest::tone(2.0)));
    ASSERT_TRUE(pop && song);
  }
  // Two tests have already shut audio down when this runs, so a second shutdown must do no harm.
  void TearDown() override { Audio::shutdown(); }

  static std::vector<Event> sounds() { return Events::ofKind("sound"); }

  Engine engine;  // holds the record of what sounded
  wavtest::TempDir dir{::testing::UnitTest::GetInstance()->current_test_info()->name()};
  AudioClipPtr pop, song;
};

TEST_F(AudioTest, ClipLoadsNameAndLengthFromItsFile) {
  EXPECT_EQ(pop->name(), "Sounds/pop");
  EXPECT_NEAR(pop->duration(), 0.25, 1e-9);
  EXPECT_NEAR(song->duration(), 2.0, 1e-9);
  EXPECT_EQ(pop->chunk(), nullptr);  // no device: silent, but timed
}

// Failure is a null clip plus a log line, and the line tells a file that cannot be read from one
// that was read but is not a WAV. Both messages carry the clip's name and its path.
TEST_F(AudioTest, ClipThatCannotBeReadOrIsNoWavLoadsNothingAndSaysWhy) {
  EXPECT_EQ(AudioClip::load("Sounds/missing", (dir.path() / "missing.wav").string()), nullptr);
  EXPECT_TRUE(Log::contains("Audio: cannot read the sound Sounds/missing (" + (dir.path() / "missing.wav").string() +
                            ")"));
  const std::string text = dir.file("notes.wav", Bytes{'h', 'e', 'l', 'l', 'o'});
  EXPECT_EQ(AudioClip::load("Sounds/notes", text), nullptr);
  EXPECT_TRUE(Log::contains("Audio: the sound Sounds/notes (" + text + ") is not a WAV file"));
}

enum class Op { Play, Pause, Resume, Stop, Advance };
// One action and the state expected after it. The seconds are used by Op::Advance and are 0
// elsewhere.
struct Step {
  Op op;
  double seconds;
  bool playing;
  bool paused;
  const char* why;
};

// One channel goes through all the rows, so each starts in the state the previous one left.
TEST_F(AudioTest, ChannelStatesThroughPlayPauseResumeStop) {
  AudioChannel channel("Sfx");
  channel.setClip(pop);  // 0.25 s
  EXPECT_FALSE(channel.isPlaying());
  // The first sound plays 0.1 + 0.1 s, the 5 s under pause not counting, and the next 0.1 s passes
  // its 0.25 s. Later, 0.2 + 0.05 s after a restart lands on the length itself and already counts
  // as ended. Pausing an idle channel leaves nothing behind that could hold the next play.
  const std::vector<Step> steps = {
      {Op::Play, 0, true, false, "play starts it"},
      {Op::Advance, 0.1, true, false, "within its length"},
      {Op::Pause, 0, false, true, "pause holds it"},
      {Op::Advance, 5, false, true, "no time passes for a paused sound"},
      {Op::Resume, 0, true, false, "resume goes on"},
      {Op::Advance, 0.1, true, false, "0.2 s of 0.25 s played"},
      {Op::Advance, 0.1, false, false, "it ended"},
      {Op::Resume, 0, false, false, "resume does not bring back an ended sound"},
      {Op::Play, 0, true, false, "play again"},
      {Op::Advance, 0.2, true, false, "nearly done"},
      {Op::Play, 0, true, false, "play restarts from the start"},
      {Op::Advance, 0.2, true, false, "a fresh 0.25 s"},
      {Op::Advance, 0.05, false, false, "ends exactly at its length"},
      {Op::Play, 0, true, false, "once more"},
      {Op::Stop, 0, false, false, "stop ends it"},
      {Op::Resume, 0, false, false, "resume after stop stays silent"},
      {Op::Pause, 0, false, false, "pause with nothing playing"},
      {Op::Play, 0, true, false, "play after a pause of nothing"},
      {Op::Pause, 0, false, true, "paused"},
      {Op::Play, 0, true, false, "play while paused starts afresh"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.why);
    switch (s.op) {
      case Op::Play: channel.play(); break;
      case Op::Pause: channel.pause(); break;
      case Op::Resume: channel.resume(); break;
      case Op::Stop: channel.stop(); break;
      case Op::Advance: Audio::advance(s.seconds); break;
    }
    EXPECT_EQ(channel.isPlaying(), s.playing);
    EXPECT_EQ(channel.isPaused(), s.paused);
    // A held sound keeps its voice, and a restart replaces the old voice, so the count stays at 1
    // while playing or paused and drops to 0 otherwise.
    EXPECT_EQ(channel.voices(), s.playing || s.paused ? 1 : 0);
  }
}

TEST_F(AudioTest, LoopKeepsPlayingPastTheClipLength) {
  AudioChannel music("Music");
  music.setClip(song);
  music.setLoop(true);
  music.play();
  for (int i = 0; i < 100; ++i) Audio::advance(0.25);  // 25 s of a 2 s clip
  EXPECT_TRUE(music.isPlaying());
  EXPECT_EQ(Audio::voices().size(), 1u);
  EXPECT_TRUE(Audio::voices()[0].loop);

  // Does not reach the voice that is playing: 5 s more, over two lengths, leave it on. The next
  // play runs once, still sounding at 1.9 s and over at 2.1 s.
  music.setLoop(false);  // the next play
  Audio::advance(5);
  EXPECT_TRUE(music.isPlaying());
  music.play();
  Audio::advance(1.9);
  EXPECT_TRUE(music.isPlaying());
  Audio::advance(0.2);
  EXPECT_FALSE(music.isPlaying());
}

// One-shots stack up as separate voices, while the channel has a single main voice that play
// replaces. Stop ends both kinds.
TEST_F(AudioTest, OneShotsOverlapAndStopSilencesThem) {
  AudioChannel sfx("Sfx");
  sfx.playOneShot(pop);
  Audio::advance(0.1);
  sfx.playOneShot(pop);
  sfx.playOneShot(song, 0.5f);
  EXPECT_EQ(sfx.voices(), 3);
  EXPECT_FALSE(sfx.isPlaying()) << "one-shots are not the main voice";

  // The first pop is now at 0.3 s of 0.25 s, the second at 0.2 s; the second and the song remain.
  Audio::advance(0.2);  // the first pop has ended, the second has not
  EXPECT_EQ(sfx.voices(), 2);

  sfx.setClip(song);
  sfx.play();
  sfx.play();  // restarts the main voice, leaves the one-shots alone
  EXPECT_EQ(sfx.voices(), 3);
  EXPECT_TRUE(sfx.isPlaying());

  sfx.stop();
  EXPECT_EQ(sfx.voices(), 0);
  EXPECT_FALSE(sfx.isPlaying());
  EXPECT_TRUE(Audio::voices().empty());
}

// Pausing holds the voices present at that moment, not ones started later.
TEST_F(AudioTest, PauseAndResumeHoldTheOneShotsToo) {
  AudioChannel sfx("Sfx");
  sfx.setClip(song);
  sfx.play();
  sfx.playOneShot(pop);
  sfx.pause();
  Audio::advance(1);
  EXPECT_EQ(sfx.voices(), 2);
  sfx.playOneShot(pop);  // a new one-shot on a paused channel still sounds
  sfx.resume();
  // Both pops have their full 0.25 s ahead of them here, the first because it was held at its
  // start, so 0.3 s ends them and leaves the 2 s song.
  Audio::advance(0.3);
  EXPECT_EQ(sfx.voices(), 1);
  EXPECT_TRUE(sfx.isPlaying());
}

TEST_F(AudioTest, VolumeIsClampedAndAppliesToWhatPlays) {
  struct Case {
    float set, read;
  };
  // NaN needs a row of its own: comparisons with it are false, so a clamp built from plain
  // comparisons could let it through. It has to read as 0.
  const std::vector<Case> cases = {{-1, 0},  {0, 0}, {0.25f, 0.25f},
                                   {1, 1},   {3, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  AudioChannel channel("Sfx");
  for (auto c : cases) {
    channel.setVolume(c.set);
    EXPECT_EQ(channel.volume(), c.read) << "set " << c.set;
  }

  channel.setVolume(1);
  channel.setClip(song);
  channel.play();
  channel.playOneShot(pop, 0.5f);
  channel.playOneShot(pop, 3.0f);
  // Set after the voices started, so they must follow it. The main voice gets 0.4 and the first
  // one-shot 0.4 * 0.5 = 0.2. The last gets 0.4 * 3 = 1.2, cut to 1; had its scale been cut to 1
  // beforehand, it would read 0.4.
  channel.setVolume(0.4f);
  const auto voices = Audio::voices();
  ASSERT_EQ(voices.size(), 3u);
  EXPECT_FLOAT_EQ(voices[0].volume, 0.4f);
  EXPECT_FLOAT_EQ(voices[1].volume, 0.2f);
  EXPECT_FLOAT_EQ(voices[2].volume, 1.0f) << "never louder than full volume";
}

// The global pause is kept apart from a channel's own. It holds voices started before and during
// it, and lifting it leaves mixing paused until its own resume.
TEST_F(AudioTest, GlobalPauseHoldsEverythingAndResumesOnlyWhatWasPlaying) {
  AudioChannel music("Music"), sfx("Sfx"), mixing("Mixing");
  music.setClip(song);
  music.setLoop(true);
  music.play();
  sfx.setClip(pop);
  sfx.play();
  mixing.setClip(song);
  mixing.play();
  mixing.pause();  // the station paused this one itself

  Audio::pauseAll(true);
  EXPECT_TRUE(Audio::allPaused());
  EXPECT_TRUE(music.isPlaying()) << "the music is still on, only held";
  Audio::advance(10);
  EXPECT_TRUE(sfx.isPlaying()) << "no time passes while everything is paused";

  sfx.playOneShot(pop);  // a button under the dialog: waits for the dialog to close
  AudioChannel late("Late");
  late.setClip(pop);
  late.play();
  Audio::advance(10);
  // Music, the sfx main voice, mixing, the waiting one-shot and the late channel's voice. Neither
  // stretch of 10 s moved any of them.
  EXPECT_EQ(Audio::voices().size(), 5u);

  Audio::pauseAll(false);
  EXPECT_FALSE(Audio::allPaused());
  EXPECT_TRUE(music.isPlaying());
  EXPECT_TRUE(mixing.isPaused()) << "what a channel paused itself stays paused";
  Audio::advance(0.3);  // the pops play out after the dialog
  EXPECT_FALSE(sfx.isPlaying());
  EXPECT_EQ(sfx.voices(), 0);
  EXPECT_FALSE(late.isPlaying());
  EXPECT_TRUE(music.isPlaying());
  EXPECT_TRUE(mixing.isPaused());
  mixing.resume();
  EXPECT_TRUE(mixing.isPlaying());
}

// One call leaves one row, even where it acts on two voices: pause, resume and stop name the main
// clip and do not list the one-shot. Setting the clip or the volume leaves none.
TEST_F(AudioTest, EveryCallIsRecorded) {
  AudioChannel sfx("Sfx");
  sfx.setClip(pop);
  sfx.setVolume(0.5f);
  sfx.play();
  sfx.playOneShot(song, 0.5f);
  sfx.pause();
  sfx.resume();
  sfx.stop();
  Audio::pauseAll(true);
  Audio::pauseAll(false);

  using Row = std::tuple<std::string, std::string, std::string>;  // what, channel, clip
  std::vector<Row> got;
  for (const auto& e : sounds()) got.emplace_back(e.text("what"), e.text("channel"), e.text("clip"));
  const std::vector<Row> want = {
      {"play", "Sfx", "Sounds/pop"},   {"one-shot", "Sfx", "Sounds/carol"}, {"pause", "Sfx", "Sounds/pop"},
      {"resume", "Sfx", "Sounds/pop"}, {"stop", "Sfx", "Sounds/pop"},       {"pause-all", "*", ""},
      {"resume-all", "*", ""},
  };
  EXPECT_EQ(got, want);

  const auto all = sounds();
  ASSERT_EQ(all.size(), want.size());
  EXPECT_EQ(std::get<double>(*all[0].get("volume")), 0.5);
  EXPECT_EQ(std::get<bool>(*all[0].get("loop")), false);
  // The channel's 0.5 times the one-shot's 0.5.
  EXPECT_EQ(std::get<double>(*all[1].get("volume")), 0.25);
}

// Having no clip is an ordinary state, not an error: both calls return without a voice or an
// event.
TEST_F(AudioTest, ChannelWithoutClipStaysSilentAndRecordsNoSound) {
  AudioChannel muted("Rolling");
  muted.play();
  muted.playOneShot(nullptr);
  EXPECT_FALSE(muted.isPlaying());
  EXPECT_TRUE(Audio::voices().empty());
  EXPECT_TRUE(sounds().empty());
}

TEST_F(AudioTest, ADifferentClipEndsTheMainVoice) {
  AudioChannel sfx("Sfx");
  sfx.setClip(song);
  sfx.play();
  sfx.setClip(song);
  EXPECT_TRUE(sfx.isPlaying()) << "the same clip again changes nothing";
  // Assigning another clip ends the current sound at once and starts nothing; it takes a play to
  // hear the new one.
  sfx.setClip(pop);
  EXPECT_FALSE(sfx.isPlaying());
  sfx.play();
  EXPECT_EQ(Audio::voices().at(0).clip, "Sounds/pop");
}

// A channel owns its voices: they end when it is destroyed and go along when it is moved.
TEST_F(AudioTest, ChannelsTakeTheirSoundsWithThemAndMusicOutlivesAScene) {
  AudioChannel music("Music");  // kept by the persistent music object
  music.setClip(song);
  music.setLoop(true);
  music.play();
  {
    AudioChannel sceneSfx("Sfx");
    sceneSfx.setClip(song);
    sceneSfx.play();
    sceneSfx.playOneShot(pop);
    // The two voices change owner without being copied or restarted, so with the music the total
    // is 3. At the end of the block the emptied source has nothing to stop, and moved ends both.
    AudioChannel moved(std::move(sceneSfx));
    EXPECT_EQ(sceneSfx.voices(), 0);
    EXPECT_EQ(moved.voices(), 2);
    EXPECT_EQ(Audio::voices().size(), 3u);
  }  // the scene unloads
  ASSERT_EQ(Audio::voices().size(), 1u);
  EXPECT_EQ(Audio::voices()[0].channel, "Music");
  EXPECT_TRUE(music.isPlaying());
}

// The channel object outlives the backend here, so its calls must cope with voices that are
// already gone.
TEST_F(AudioTest, ShutdownEndsEverySound) {
  AudioChannel music("Music");
  music.setClip(song);
  music.play();
  Audio::shutdown();
  EXPECT_EQ(Audio::backend(), AudioBackend::Silent);
  EXPECT_FALSE(music.isPlaying());
  music.stop();  // harmless afterwards
}

// Without a backend that plays or records, update still counts the clip's length down from the
// frame times, so game logic waiting for a sound to end is not stuck.
TEST_F(AudioTest, SilentGameKeepsTheTimingWithTheFrameClock) {
  Audio::shutdown();  // as with no device at all
  AudioChannel sfx("Sfx");
  sfx.setClip(pop);
  sfx.play();
  Audio::update(1.0 / 60);
  EXPECT_TRUE(sfx.isPlaying());
  // With the update above this makes 16 frames, about 0.267 s. Fifteen would add up to 0.25 s only
  // within rounding, so the extra frame keeps the result certain.
  for (int i = 0; i < 15; ++i) Audio::update(1.0 / 60);  // 16 frames, past 0.25 s
  EXPECT_FALSE(sfx.isPlaying());
}

}  // namespace
