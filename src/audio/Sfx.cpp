/*
 * Plays effects on one shared main channel or on channels added per call, and drives a music
 * source found at start. The main channel is looked up on demand, so effects do not depend on
 * start having run, while music calls do nothing until start has found a source. Delayed starts
 * and volume fades are tweens tied to this object, which lets StopAllSoundEffects cancel them
 * together. Their callbacks hold the channel by Ref and test it, as it may be gone when they run.
 */
#include "audio/Sfx.hpp"

#include "platform/core/bind.hpp"
#include "platform/core/log.hpp"
#include "platform/tween/tween.hpp"
#include "state/GameSettings.hpp"

namespace kitchen {

using pf::AudioClipPtr;
using pf::AudioSource;
using pf::Ref;

namespace {
constexpr float kFadeOutSeconds = 0.15f;
}  // namespace

// PlayButtonSound is bound under one name for both overloads; the casts pick which one each line
// means.
void Sfx::Bind(pf::TypeBuilder<Sfx>& b) {
  b.field("buttonSound", &Sfx::buttonSound);
  // The operations without a clip argument can be reached by name (scene
  // buttons, animation events); the others are called from code.
  b.method("PlayButtonSound", static_cast<void (Sfx::*)()>(&Sfx::PlayButtonSound));
  b.method("PlayButtonSound", static_cast<void (Sfx::*)(std::string)>(&Sfx::PlayButtonSound));
  b.method("PauseSoundEffect", &Sfx::PauseSoundEffect);
  b.method("ResumeSoundEffect", &Sfx::ResumeSoundEffect);
  b.method("StopSoundEffect", &Sfx::StopSoundEffect);
  b.method("StopAllSoundEffects", &Sfx::StopAllSoundEffects);
  b.method("FadeOutSoundEffect", &Sfx::FadeOutSoundEffect);
  b.method("PlayBgMusic", &Sfx::PlayBgMusic);
  b.method("StopBgMusic", &Sfx::StopBgMusic);
  b.method("PauseBgMusic", &Sfx::PauseBgMusic);
  b.method("UnPauseBgMusic", &Sfx::UnPauseBgMusic);
}

void Sfx::start() {
  // Taken once: a music object made later in this scene is driven by whoever made it.
  if (pf::GameObject* music = pf::findWithTag("Music")) gameBgMusic = music->getComponent<AudioSource>();
  mainChannel();
}

// Any value other than 0 counts as muted.
bool Sfx::muted() const { return GameSettings::sfx() != 0; }

// Finds the channel once and keeps it. If the Ref is empty the search runs again, and a channel is
// added when the object has none.
AudioSource* Sfx::mainChannel() {
  if (!audioSource) {
    audioSource = gameObject()->getComponent<AudioSource>();
    if (!audioSource) {
      // A scene without the channel still gets its effects.
      pf::Log::warn("Sfx on '" + gameObject()->path() + "' has no AudioSource; adding one");
      audioSource = gameObject()->addComponent<AudioSource>();
    }
  }
  return audioSource.get();
}

AudioSource* Sfx::addChannel() { return gameObject()->addComponent<AudioSource>(); }

void Sfx::PlayButtonSound() {
  if (muted()) return;
  mainChannel()->playOneShot(buttonSound);
}

void Sfx::PlayButtonSound(std::string /*logEvent*/) { PlayButtonSound(); }

// A one-shot leaves the channel's own clip alone, so effects started this way can overlap.
void Sfx::PlaySoundEffect(AudioClipPtr clip) {
  if (muted()) return;
  mainChannel()->playOneShot(clip);
}

void Sfx::PlaySoundEffect(std::string /*logEvent*/, AudioClipPtr clip) { PlaySoundEffect(std::move(clip)); }

void Sfx::PlaySoundEffect(AudioClipPtr clip, float delay) {
  if (muted()) return;  // read now: switching sound off later does not stop it
  Ref<AudioSource> channel = mainChannel();
  pf::tween::delayedCall(gameObject(), delay, [channel, clip] {
    if (!channel) return;
    channel->setClip(clip);
    channel->play();
  });
}

// The channel is added before the switch is read, so a muted caller still gets one to hold, with
// no clip set or played.
AudioSource* Sfx::PlaySoundEffect(AudioClipPtr clip, bool loop) {
  AudioSource* channel = addChannel();
  if (muted()) return channel;
  channel->setClip(std::move(clip));
  if (loop) channel->setLoop(true);
  channel->play();
  return channel;
}

// Mute is read at the call, not when the delay ends. The caller gets the channel at once, although
// its clip is set only after the delay.
AudioSource* Sfx::PlaySoundEffect(AudioClipPtr clip, bool loop, float delay) {
  AudioSource* channel = addChannel();
  if (muted()) return channel;
  Ref<AudioSource> held = channel;
  pf::tween::delayedCall(gameObject(), delay, [held, clip, loop] {
    if (!held) return;
    held->setClip(clip);
    if (loop) held->setLoop(true);
    held->play();
  });
  return channel;
}

// The volume belongs to the channel, so the fade covers whatever else the main channel is playing.
// A loop has to be the channel's own clip, because a one-shot does not repeat.
void Sfx::PlaySoundEffectFade(AudioClipPtr clip, float startVal, float endVal, float duration, bool loop) {
  if (muted()) return;
  Ref<AudioSource> channel = mainChannel();
  channel->setVolume(startVal);
  if (loop) {
    channel->setLoop(true);
    channel->setClip(std::move(clip));
    channel->play();
  } else {
    channel->playOneShot(clip);
  }
  pf::tween::value(gameObject(), startVal, endVal, duration, [channel](float v) {
    if (channel) channel->setVolume(v);
  });
}

void Sfx::PauseSoundEffect() { mainChannel()->pause(); }

void Sfx::ResumeSoundEffect() { mainChannel()->unPause(); }

void Sfx::StopSoundEffect() { mainChannel()->stop(); }

// Pending calls must go as well as the sounds: a delayed effect left waiting would start its
// channel again after this stop.
void Sfx::StopAllSoundEffects() {
  pf::tween::cancel(gameObject());
  cancelInvoke();
  for (AudioSource* channel : gameObject()->getComponents<AudioSource>()) channel->stop();
}

// The fade begins at full volume whatever the channel had before. The volume goes back to 1 at the
// end, or later effects on this channel would be silent.
void Sfx::FadeOutSoundEffect() {
  Ref<AudioSource> channel = mainChannel();
  pf::tween::value(gameObject(), 1, 0, kFadeOutSeconds, [channel](float v) {
    if (channel) channel->setVolume(v);
  }).onComplete([channel] {
    if (channel) channel->setVolume(1);
  });
}

void Sfx::PlayBgMusic() {
  if (gameBgMusic) gameBgMusic->play();
}

void Sfx::StopBgMusic() {
  if (gameBgMusic) gameBgMusic->stop();
}

void Sfx::PauseBgMusic() {
  if (gameBgMusic) gameBgMusic->pause();
}

void Sfx::UnPauseBgMusic() {
  if (gameBgMusic) gameBgMusic->unPause();
}

bool Sfx::IsPlayingBgMusic() const { return gameBgMusic && gameBgMusic->isPlaying(); }

}  // namespace kitchen
