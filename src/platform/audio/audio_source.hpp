#pragma once
// Sound in the object model. AudioSource is the component a scene object plays
// sound through: one channel of its own, named after the object's path, set up
// from the scene file (clip, loop, volume, playOnAwake). An object may carry
// several; the audio manager adds more at run time. A source falls silent when
// its object is switched off or destroyed, so a scene that unloads takes its
// sounds with it while a persistent object's source (the music) lives on.
//
// AudioListener is the engine's pause of all its sounds that an open dialog
// holds; attachAudio() puts the sound backend's clock in the frame.
#include "platform/audio/audio_channel.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"

namespace pf {

class Engine;
template <class T>
class TypeBuilder;

class AudioSource : public Component {
 public:
  AudioSource() = default;

  // Plays the clip from the start, cutting what the main voice played. Nothing
  // sounds (and the log says why) while the source is switched off.
  void play();
  // Ends the main voice and every one-shot.
  void stop();
  // Holds everything the source plays; unPause() goes on from there.
  void pause();
  void unPause();
  // A sound over whatever plays, at getVolume() * volumeScale, never looped.
  void playOneShot(const AudioClipPtr& clip, float volumeScale = 1);
  // The main voice sounds (or is held only by the global pause).
  bool isPlaying() const;
  bool isPaused() const;  // held by pause()

  const AudioClipPtr& getClip() const { return channel_.clip(); }
  // A different clip ends what the main voice played.
  void setClip(AudioClipPtr clip) { channel_.setClip(std::move(clip)); }
  bool getLoop() const { return channel_.loop(); }
  void setLoop(bool loop) { channel_.setLoop(loop); }  // from the next play()
  float getVolume() const { return channel_.volume(); }
  void setVolume(float volume) { channel_.setVolume(volume); }  // 0..1, at once
  bool getPlayOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool play) { playOnAwake_ = play; }

  const AudioChannel& channel() const { return channel_; }

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void onApplicationPause(bool paused) override;

  static void Bind(TypeBuilder<AudioSource>& b);

 private:
  bool canSound(const char* what);
  void follow();  // the channel's name follows the object's path
  void silence();

  AudioChannel channel_;
  bool playOnAwake_ = false;
  bool toldOff_ = false;
};

// Everything the game hears goes through one listener. Two things hold it: the
// game (a dialog is up) and the app (sent to the background). Audio resumes
// when neither does, and then only what was playing goes on. One per engine;
// a pause still held ends with the engine.
class AudioListener {
 public:
  static void setPause(bool paused);
  static bool paused();  // what the game asked, whatever the app does
  // Sent by the engine's application pause through every AudioSource.
  static void setApplicationPaused(bool paused);
  static bool applicationPaused();
};

// Registers AudioSource for scene files, named calls and bound events.
void registerAudioTypes();

// Plugs the sound clock into the engine's frame: the sound backend advances at
// the end of every frame by the frame's unscaled time, so a frozen game (time
// scale 0) still hears its sounds end.
void attachAudio(Engine& engine);

}  // namespace pf
