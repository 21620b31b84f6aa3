#pragma once
// The sound backend, one per process. It owns SDL's audio subsystem and the
// mixer, keeps the state of every voice in our own code (so the silent and the
// recording backends behave exactly like a device, and tests need no real time)
// and holds the global pause that an open dialog uses. Everything here is called
// on the main thread; only the mixer's finished news crosses from its thread.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.hpp"

namespace pf {

enum class AudioBackend {
  Silent,     // no device (not opened, or none could be opened): voices are timed by us
  Device,     // SDL_mixer plays; the mixer tells us when a voice is done
  Recording,  // tests: plays nothing, voices end when advance() passes their length
};

class Audio {
 public:
  // Opens the sound device; headless goes straight to the dummy driver. With no
  // usable device it falls back to the dummy driver, and failing that runs
  // silent; either is said once in the log. Never fails. Opening again closes
  // the previous device first.
  static void init(bool headless);
  // The deterministic backend for tests.
  static void initRecording();
  // Ends every voice and closes the device; channels read as stopped afterwards.
  static void shutdown();

  static AudioBackend backend();
  static bool deviceOpen() { return backend() == AudioBackend::Device; }
  static std::string driver();  // SDL's audio driver, "" without a device

  // Once a frame from the main loop, with the real seconds since the last one:
  // takes in the voices the mixer has finished, then advance(elapsedSeconds).
  static void update(double elapsedSeconds);
  // Time passes for the voices we time ourselves: all of them on the silent and
  // recording backends, and those whose clip the mixer could not load.
  static void advance(double seconds);

  // The global pause. While it is on nothing sounds and no time passes for any
  // voice; sounds started meanwhile wait and begin when it ends. Ending it
  // resumes what was playing, not what a channel paused itself. Channels keep
  // reading as playing: the listener is paused, not the music.
  static void pauseAll(bool paused);
  static bool allPaused();

  // What is sounding or waiting right now, oldest first (tests and state dumps).
  struct VoiceInfo {
    std::string clip;
    std::string channel;
    float volume = 1;  // channel volume times the one-shot's scale
    bool loop = false;
    bool oneShot = false;
    bool paused = false;    // paused by its channel
    int mixerChannel = -1;  // while the mixer holds it; -1 when timed by us or waiting
  };
  static std::vector<VoiceInfo> voices();
  static int mixerChannels();  // allocated so far; grows on demand

 private:
  friend class AudioChannel;
  friend class AudioClip;
  using VoiceId = std::uint64_t;  // never 0, never reused in a process
  enum class VoiceState { Ended, Playing, Paused };

  static VoiceId startVoice(const AudioClipPtr& clip, const std::string& channel, float channelVolume,
                            float scale, bool loop, bool oneShot);
  static void stopVoice(VoiceId id);
  static void setVoicePaused(VoiceId id, bool paused);
  static void setVoiceVolume(VoiceId id, float channelVolume);
  static VoiceState voiceState(VoiceId id);
  static void chunkLoaded(const AudioClip* clip);
  static void chunkFreed(const AudioClip* clip);
};

}  // namespace pf
