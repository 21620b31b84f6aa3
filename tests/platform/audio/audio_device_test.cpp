// The real mixer on SDL's dummy driver: it plays in real time, so these tests
// look at the mixer's own state rather than waiting for sounds to end.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <string>

#include "platform/audio/audio.hpp"
#include "platform/audio/audio_channel.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "wav_files.hpp"

namespace {

using namespace pf;

class AudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setQuiet(true);
    // Long enough never to run out while a slow sanitised build looks at it.
    longPath = dir.file("long.wav", wavtest::tone(30));
  }
  void TearDown() override { Audio::shutdown(); }

  static int mixerChannelOf(std::size_t voice) { return Audio::voices().at(voice).mixerChannel; }

  Engine engine;  // holds the record of what sounded
  wavtest::TempDir dir{::testing::UnitTest::GetInstance()->current_test_info()->name()};
  std::string longPath;
};

TEST_F(AudioDeviceTest, PlaysPausesAndMixesOnTheDummyDriver) {
  Audio::init(true);
  ASSERT_EQ(Audio::backend(), AudioBackend::Device);
  EXPECT_EQ(Audio::driver(), "dummy");
  auto clip = AudioClip::load("Sounds/long", longPath);
  ASSERT_TRUE(clip);
  ASSERT_NE(clip->chunk(), nullptr);
  EXPECT_NEAR(clip->duration(), 30, 1e-9);

  AudioChannel sfx("Sfx");
  sfx.setClip(clip);
  sfx.play();
  const int mix = mixerChannelOf(0);
  ASSERT_GE(mix, 0);
  EXPECT_EQ(Mix_Playing(mix), 1);
  sfx.setVolume(0.5f);
  EXPECT_EQ(Mix_Volume(mix, -1), 64);

  sfx.pause();
  EXPECT_EQ(Mix_Paused(mix), 1);
  sfx.resume();
  EXPECT_EQ(Mix_Paused(mix), 0);

  Audio::pauseAll(true);
  EXPECT_EQ(Mix_Paused(mix), 1);
  sfx.playOneShot(clip);
  EXPECT_EQ(mixerChannelOf(1), -1) << "waits for the pause to end";
  Audio::pauseAll(false);
  EXPECT_EQ(Mix_Paused(mix), 0);
  ASSERT_GE(mixerChannelOf(1), 0);
  EXPECT_EQ(Mix_Paused(mixerChannelOf(1)), 0);
  EXPECT_EQ(Mix_Volume(mixerChannelOf(1), -1), 64);

  for (int i = 0; i < 40; ++i) sfx.playOneShot(clip);  // more than the first allocation
  std::set<int> used;
  for (const auto& v : Audio::voices()) used.insert(v.mixerChannel);
  EXPECT_EQ(used.size(), 42u);
  EXPECT_GE(Audio::mixerChannels(), 42);
  EXPECT_EQ(Mix_Playing(-1), 42);

  sfx.stop();
  Audio::update(0);
  EXPECT_EQ(Mix_Playing(-1), 0);
  EXPECT_TRUE(Audio::voices().empty());
}

TEST_F(AudioDeviceTest, VoicesTheMixerFinishesEndAtTheNextUpdate) {
  Audio::init(true);
  auto clip = AudioClip::load("Sounds/long", longPath);
  AudioChannel music("Music"), sfx("Sfx");
  music.setClip(clip);
  music.play();
  sfx.playOneShot(clip);

  Mix_HaltChannel(-1);  // what the mixer does when the samples run out
  EXPECT_TRUE(music.isPlaying()) << "the news comes from the mixer's thread at update";
  Audio::update(0);
  EXPECT_FALSE(music.isPlaying());
  EXPECT_EQ(sfx.voices(), 0);

  // Stopping queues a finished call for the channel; the voice started on it
  // next must not be ended by that stale news.
  music.play();
  music.stop();
  music.play();
  Audio::update(0);
  EXPECT_TRUE(music.isPlaying());
  EXPECT_EQ(Mix_Playing(mixerChannelOf(0)), 1);
}

TEST_F(AudioDeviceTest, ClipLoadedWithoutDeviceGetsItsSamplesWhenOneOpens) {
  auto clip = AudioClip::load("Sounds/long", longPath);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->chunk(), nullptr);
  Audio::init(true);
  AudioChannel sfx("Sfx");
  sfx.setClip(clip);
  sfx.play();
  EXPECT_NE(clip->chunk(), nullptr);
  EXPECT_GE(mixerChannelOf(0), 0);
  Audio::shutdown();
  EXPECT_EQ(clip->chunk(), nullptr) << "the samples go with the device";
}

TEST_F(AudioDeviceTest, WithoutAUsableDriverFallsBackToDummyAndSaysSoOnce) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Audio::init(false);
  Audio::init(false);
  if (saved)
    ::setenv("SDL_AUDIODRIVER", saved->c_str(), 1);
  else
    ::unsetenv("SDL_AUDIODRIVER");

  EXPECT_EQ(Audio::backend(), AudioBackend::Device);
  EXPECT_EQ(Audio::driver(), "dummy");
  int told = 0;
  for (const auto& line : Log::lines()) told += line.rfind("Audio: no sound device", 0) == 0;
  // Once per process: a repeated run of this test in the same process hears nothing more.
  static bool firstRun = true;
  EXPECT_EQ(told, firstRun ? 1 : 0);
  firstRun = false;

  AudioChannel sfx("Sfx");
  sfx.setClip(AudioClip::load("Sounds/long", longPath));
  sfx.play();
  EXPECT_TRUE(sfx.isPlaying());
}

}  // namespace

namespace {

std::uint32_t sizeAt(const wavtest::Bytes& b, std::size_t at) {
  return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
         std::uint32_t(b[at + 3]) << 24;
}

// A data chunk that claims four gigabytes over a few hundred bytes of samples
// (what a fuzzer made of a real sound): the mixer is told what the file holds.
// Files of other kinds under a sound's name are refused with the usual line;
// the mixer's reading of them leaves nothing behind (a sanitized run checks).
TEST_F(AudioDeviceTest, FilesOfOtherKindsAreRefusedAndLeaveNothingBehind) {
  Audio::init(true);
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"flac.wav", std::string("fLaC\0\0\0\x22", 8)},
      {"midi.wav", std::string("MThd\0\0\0\6\0\1", 10)},
      {"mp3.wav", std::string("ID3\3\0\0\0\0\0\0", 10)},
      {"words.wav", "not a sound at all"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(c.name, wavtest::Bytes(c.bytes.begin(), c.bytes.end()));
    EXPECT_EQ(AudioClip::load("Sounds/other", path), nullptr);
    EXPECT_TRUE(Log::contains("Audio: the sound Sounds/other (" + path + ") is not a WAV file")) << Log::lines().back();
  }
}

TEST_F(AudioDeviceTest, ASoundClaimingMoreThanItHoldsPlaysWhatItHolds) {
  wavtest::Bytes samples(400, 128);
  const wavtest::Bytes lying =
      wavtest::riff({wavtest::fmt(1, 1, 8000, 8), wavtest::chunk("data", samples, 0xFFFFFF90)});
  const wavtest::Bytes told = wavSizedToFile(lying);
  ASSERT_EQ(told.size(), lying.size());
  const std::size_t dataSize = 12 + 8 + 16 + 4;  // RIFF head, fmt chunk, "data"
  EXPECT_EQ(sizeAt(told, dataSize), 400u);
  EXPECT_EQ(sizeAt(told, 4), told.size() - 8);
  // The same without its RIFF head, which the mixer takes too.
  const wavtest::Bytes headless(lying.begin() + 8, lying.end());
  EXPECT_EQ(sizeAt(wavSizedToFile(headless), dataSize - 8), 400u);
  // A file that tells the truth is passed as it is; so is one that is no RIFF file.
  EXPECT_EQ(wavSizedToFile(wavtest::tone(0.05)), wavtest::tone(0.05));
  EXPECT_EQ(wavSizedToFile({'O', 'g', 'g', 'S'}), (wavtest::Bytes{'O', 'g', 'g', 'S'}));

  Audio::init(true);
  auto clip = AudioClip::load("Sounds/lying", dir.file("lying.wav", lying));
  ASSERT_TRUE(clip);
  EXPECT_NEAR(clip->duration(), 400.0 / 8000, 1e-9);
  ASSERT_NE(clip->chunk(), nullptr);
  EXPECT_LT(clip->chunk()->alen, 1024u * 1024u);
}

}  // namespace
