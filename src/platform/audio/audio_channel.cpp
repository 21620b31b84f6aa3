/*
 * Plays a main clip, with one-shots over it, as voices that Audio owns; the channel keeps their
 * ids. A voice that ends by itself leaves its id behind here, so whether it still plays is asked
 * of Audio each time. Id 0 means no main voice. Starting, stopping, pausing and resuming also add
 * a "sound" event.
 */
#include "platform/audio/audio_channel.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/audio/audio.hpp"
#include "platform/core/log.hpp"

namespace pf {

AudioChannel::AudioChannel(std::string name) : name_(std::move(name)) {}

AudioChannel::~AudioChannel() { silence(); }

// The source is left without ids, or its destructor would stop the voices that moved here.
AudioChannel::AudioChannel(AudioChannel&& other) noexcept
    : name_(std::move(other.name_)),
      clip_(std::move(other.clip_)),
      loop_(other.loop_),
      volume_(other.volume_),
      main_(std::exchange(other.main_, 0)),
      oneShots_(std::exchange(other.oneShots_, {})) {}

AudioChannel& AudioChannel::operator=(AudioChannel&& other) noexcept {
  if (this == &other) return *this;
  // Our own voices stop before their ids are overwritten; otherwise a loop would play on with
  // nobody able to stop it.
  silence();
  name_ = std::move(other.name_);
  clip_ = std::move(other.clip_);
  loop_ = other.loop_;
  volume_ = other.volume_;
  main_ = std::exchange(other.main_, 0);
  oneShots_ = std::exchange(other.oneShots_, {});
  return *this;
}

void AudioChannel::setClip(AudioClipPtr clip) {
  // Setting the same clip again leaves it playing. A different one ends the main voice but not the
  // one-shots, and waits for play().
  if (clip != clip_ && main_) {
    Audio::stopVoice(main_);
    main_ = 0;
  }
  clip_ = std::move(clip);
}

void AudioChannel::setVolume(float volume) {
  volume_ = volume > 0 ? std::min(volume, 1.0f) : 0.0f;  // NaN reads as silence
  if (main_) Audio::setVoiceVolume(main_, volume_);
  for (auto id : oneShots_) Audio::setVoiceVolume(id, volume_);
}

void AudioChannel::play() {
  // Playing again restarts the clip from its beginning. Without a clip this still stops the old
  // voice, but adds no event.
  if (main_) Audio::stopVoice(main_);
  main_ = 0;
  if (!clip_) return;
  main_ = Audio::startVoice(clip_, name_, volume_, 1, loop_, false);
  record("play", clip_);
}

void AudioChannel::playOneShot(const AudioClipPtr& clip, float volumeScale) {
  prune();
  if (!clip) return;
  oneShots_.push_back(Audio::startVoice(clip, name_, volume_, volumeScale, false, true));
  // The logged volume is clamped as the voice's own is: 0.8 with a scale of 2 gives 1, not 1.6.
  Events::add("sound", {{"clip", clip->name()},
                        {"channel", name_},
                        {"what", std::string("one-shot")},
                        {"volume", double(std::clamp(volume_ * std::max(volumeScale, 0.0f), 0.0f, 1.0f))}});
}

void AudioChannel::stop() {
  silence();
  record("stop", clip_);
}

// The pause is set on the voices there are now; a sound started afterwards on this channel is not
// paused by it.
void AudioChannel::pause() {
  if (main_) Audio::setVoicePaused(main_, true);
  for (auto id : oneShots_) Audio::setVoicePaused(id, true);
  record("pause", clip_);
}

void AudioChannel::resume() {
  if (main_) Audio::setVoicePaused(main_, false);
  for (auto id : oneShots_) Audio::setVoicePaused(id, false);
  record("resume", clip_);
}

// One-shots don't count here, and the global pause doesn't change the answer.
bool AudioChannel::isPlaying() const { return main_ && Audio::voiceState(main_) == Audio::VoiceState::Playing; }

bool AudioChannel::isPaused() const { return main_ && Audio::voiceState(main_) == Audio::VoiceState::Paused; }

int AudioChannel::voices() const {
  int n = main_ && Audio::voiceState(main_) != Audio::VoiceState::Ended;
  for (auto id : oneShots_) n += Audio::voiceState(id) != Audio::VoiceState::Ended;
  return n;
}

void AudioChannel::record(const char* what, const AudioClipPtr& clip) const {
  std::vector<std::pair<std::string, EventValue>> fields{
      {"clip", clip ? clip->name() : std::string()}, {"channel", name_}, {"what", std::string(what)}};
  if (std::string_view(what) == "play") {
    fields.emplace_back("volume", double(volume_));
    fields.emplace_back("loop", loop_);
  }
  Events::add("sound", std::move(fields));
}

// Ended one-shots leave the list, so a channel that chimes all game stays small.
void AudioChannel::prune() {
  std::erase_if(oneShots_, [](std::uint64_t id) { return Audio::voiceState(id) == Audio::VoiceState::Ended; });
}

void AudioChannel::silence() {
  if (main_) Audio::stopVoice(main_);
  main_ = 0;
  // Ids of ended voices may still be listed; stopping them does nothing, as ids are never reused.
  for (auto id : oneShots_) Audio::stopVoice(id);
  oneShots_.clear();
}

}  // namespace pf
