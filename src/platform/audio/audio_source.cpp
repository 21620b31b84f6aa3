#include "platform/audio/audio_source.hpp"

#include <functional>
#include <utility>

#include "platform/audio/audio.hpp"
#include "platform/core/bind.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace pf {

// ---- AudioSource ----

void AudioSource::Bind(TypeBuilder<AudioSource>& b) {
  // Through the setters: the channel holds the state, nothing is kept twice.
  b.custom("clip", [](AudioSource& s, const json& j, LoadContext& ctx) {
    AudioClipPtr clip;
    FieldTraits<AudioClipPtr>::read(j, ctx, clip);
    s.setClip(std::move(clip));
  });
  b.custom("loop", [](AudioSource& s, const json& j, LoadContext& ctx) {
    bool loop = false;
    FieldTraits<bool>::read(j, ctx, loop);
    s.setLoop(loop);
  });
  b.custom("volume", [](AudioSource& s, const json& j, LoadContext& ctx) {
    float volume = 1;
    FieldTraits<float>::read(j, ctx, volume);
    s.setVolume(volume);
  });
  b.field("playOnAwake", &AudioSource::playOnAwake_);
  b.method("Play", &AudioSource::play);
  b.method("Stop", &AudioSource::stop);
  b.method("Pause", &AudioSource::pause);
  b.method("UnPause", &AudioSource::unPause);
}

void AudioSource::play() {
  if (!canSound("play")) return;
  follow();
  channel_.play();
}

void AudioSource::stop() {
  follow();
  channel_.stop();
}

void AudioSource::pause() {
  follow();
  channel_.pause();
}

void AudioSource::unPause() {
  follow();
  channel_.resume();
}

void AudioSource::playOneShot(const AudioClipPtr& clip, float volumeScale) {
  if (!canSound("one-shot")) return;
  follow();
  channel_.playOneShot(clip, volumeScale);
}

bool AudioSource::isPlaying() const { return channel_.isPlaying(); }

bool AudioSource::isPaused() const { return channel_.isPaused(); }

void AudioSource::awake() { follow(); }

void AudioSource::onEnable() {
  toldOff_ = false;
  if (playOnAwake_) play();
}

void AudioSource::onDisable() { silence(); }

void AudioSource::onDestroy() { silence(); }

void AudioSource::onApplicationPause(bool paused) { AudioListener::setApplicationPaused(paused); }

// A switched-off object makes no sound; saying so once keeps a caller that
// plays every frame from flooding the log.
bool AudioSource::canSound(const char* what) {
  if (isActiveAndEnabled()) return true;
  if (!toldOff_) {
    toldOff_ = true;
    const GameObject* o = gameObject();
    Log::warn(std::string("Audio: ") + what + " ignored, the AudioSource on '" +
              (o ? o->path() : std::string("(no object)")) + "' is switched off");
  }
  return false;
}

// Objects are renamed and moved under others at run time (a dragged item
// lifts itself to the top): the record should name where the sound is now.
void AudioSource::follow() {
  if (const GameObject* o = gameObject()) {
    std::string path = o->path();
    if (path != channel_.name()) channel_.setName(std::move(path));
  }
}

// Only a source that still sounds records its stop, so a scene unloading
// leaves a line for each sound it cut and none for the quiet ones.
void AudioSource::silence() {
  if (channel_.voices() > 0) {
    follow();
    channel_.stop();
  }
}

void registerAudioTypes() { registerType<AudioSource>("AudioSource"); }

// ---- AudioListener ----

namespace {
// The engine's pause of its sounds; the pause ends with the engine.
struct ListenerState {
  bool game = false;
  bool app = false;
  ~ListenerState() {
    if (game || app) Audio::pauseAll(false);
  }
};
ListenerState& listener() { return Engine::current().service<ListenerState>(); }
}  // namespace

void AudioListener::setPause(bool paused) {
  ListenerState& s = listener();
  s.game = paused;
  Audio::pauseAll(s.game || s.app);
}

bool AudioListener::paused() { return listener().game; }

void AudioListener::setApplicationPaused(bool paused) {
  ListenerState& s = listener();
  if (s.app == paused) return;  // every source passes the news on; the first one counts
  s.app = paused;
  Audio::pauseAll(s.game || s.app);
}

bool AudioListener::applicationPaused() { return listener().app; }

// ---- Frame hook ----

namespace {
struct SoundClock : FramePart {
  void runFrame(Engine& engine) override { Audio::update(engine.unscaledDeltaTime()); }
};
}  // namespace

void attachAudio(Engine& engine) { engine.frame.sound = &engine.service<SoundClock>(); }

}  // namespace pf
