#pragma once
// The one way the game plays sound effects and switches the music. Every
// scene that makes sound has an object named "Sfx" carrying this and an
// AudioSource of its own (the main channel). Effects honour the player's
// sound switch ("Sfx" = 1 is off), read at every call; the music lives on the
// persistent "Music" object and is only started, stopped, paused and resumed
// from here, whatever the music switch says (its callers read that).
#include <concepts>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/component.hpp"

namespace pf {
template <class T>
class TypeBuilder;
}  // namespace pf

namespace kitchen {

class Sfx : public pf::Component {
 public:
  // Scene value.
  pf::AudioClipPtr buttonSound;
  // Run time, taken when the component starts.
  pf::Ref<pf::AudioSource> audioSource;  // main channel: this object's own
  pf::Ref<pf::AudioSource> gameBgMusic;  // the "Music" object's, if there was one

  // Effects. Muted means the switch read anything but 0.
  void PlayButtonSound();
  void PlayButtonSound(std::string logEvent);  // the label is only for reading the code
  void PlaySoundEffect(pf::AudioClipPtr clip);
  void PlaySoundEffect(std::string logEvent, pf::AudioClipPtr clip);
  // After delay seconds of game time the main channel switches to clip and
  // plays it from the start (cutting what an earlier delayed effect started).
  void PlaySoundEffect(pf::AudioClipPtr clip, float delay);
  template <class D>
    requires(std::is_arithmetic_v<D> && !std::same_as<D, bool> && !std::same_as<D, float>)
  void PlaySoundEffect(pf::AudioClipPtr clip, D delay) {
    PlaySoundEffect(std::move(clip), static_cast<float>(delay));
  }
  // A new extra channel in every case (silent when muted), kept by the caller.
  pf::AudioSource* PlaySoundEffect(pf::AudioClipPtr clip, bool loop);
  pf::AudioSource* PlaySoundEffect(pf::AudioClipPtr clip, bool loop, float delay);
  void PlaySoundEffectFade(pf::AudioClipPtr clip, float startVal, float endVal, float duration, bool loop);
  void PauseSoundEffect();
  void ResumeSoundEffect();
  void StopSoundEffect();
  // Cancels everything pending on this object (delayed effects, volume
  // tweens) and stops every channel on it; the music is elsewhere and plays on.
  void StopAllSoundEffects();
  void FadeOutSoundEffect();

  // Music.
  void PlayBgMusic();  // from the beginning
  void StopBgMusic();
  void PauseBgMusic();
  void UnPauseBgMusic();
  bool IsPlayingBgMusic() const;

  void start() override;

  static void Bind(pf::TypeBuilder<Sfx>& b);

 private:
  bool muted() const;
  pf::AudioSource* mainChannel();
  pf::AudioSource* addChannel();
};

}  // namespace kitchen
