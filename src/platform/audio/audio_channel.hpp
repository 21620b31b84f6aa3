#pragma once
// One sound source: a clip, a loop flag and a volume, a main voice that play()
// restarts, and any number of overlapping one-shots. Components own channels
// (the music channel belongs to the persistent music object, so it survives
// scene loads). Every call is recorded as a "sound" event.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.hpp"

namespace pf {

class AudioChannel {
 public:
  explicit AudioChannel(std::string name = {});
  // A channel that goes away takes its sounds with it (a scene unloading).
  ~AudioChannel();
  AudioChannel(AudioChannel&& other) noexcept;
  AudioChannel& operator=(AudioChannel&& other) noexcept;
  AudioChannel(const AudioChannel&) = delete;
  AudioChannel& operator=(const AudioChannel&) = delete;

  const std::string& name() const { return name_; }  // names the channel in the record
  void setName(std::string name) { name_ = std::move(name); }

  const AudioClipPtr& clip() const { return clip_; }
  // A different clip ends what the main voice was playing.
  void setClip(AudioClipPtr clip);
  bool loop() const { return loop_; }
  // Takes effect at the next play().
  void setLoop(bool loop) { loop_ = loop; }
  float volume() const { return volume_; }
  // Clamped to 0..1; applies at once to everything the channel is playing.
  void setVolume(float volume);

  // Plays the clip from the start on the main voice, cutting what it played;
  // one-shots go on. Without a clip nothing sounds and nothing is recorded.
  void play();
  // An extra voice over whatever plays, at volume() * volumeScale, never looped.
  void playOneShot(const AudioClipPtr& clip, float volumeScale = 1);
  // Ends the main voice and every one-shot.
  void stop();
  // Holds every voice of the channel where it is; resume() goes on from there.
  // Neither starts anything that had ended or was stopped.
  void pause();
  void resume();

  // The main voice was started and has neither ended nor been stopped, and the
  // channel has not paused it (the global pause does not count: see Audio).
  bool isPlaying() const;
  bool isPaused() const;  // the main voice is held by pause()
  int voices() const;     // main voice and one-shots not yet ended or stopped

 private:
  void record(const char* what, const AudioClipPtr& clip) const;
  void prune();
  void silence();

  std::string name_;
  AudioClipPtr clip_;
  bool loop_ = false;
  float volume_ = 1;
  std::uint64_t main_ = 0;
  std::vector<std::uint64_t> oneShots_;
};

}  // namespace pf
