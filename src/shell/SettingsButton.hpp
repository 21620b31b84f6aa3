#pragma once
// The navigation bar every station carries: a settings button that slides a
// small menu out and back (music, sound, home, restart, camera, rate, the
// social page), the Next button a station offers when its step is done, the
// Back button a scene may offer, and a full-screen cover that fades out when
// the scene starts and comes back when Next is pressed.
//
// The bar's children are the menu buttons first, then three that the menu
// never moves. Of the menu buttons the first two slide sideways and the rest
// downwards.
#include <string>
#include <utility>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/bound_event.hpp"
#include "platform/ui/image.hpp"

namespace pf {
template <class T>
class TypeBuilder;
}  // namespace pf

namespace kitchen {

class DialogsScript;
class ScreenShotScript;
class Sfx;

class SettingsButton : public pf::Component {
 public:
  static constexpr float kSlideSeconds = 0.25f;
  static constexpr float kClickLockSeconds = 0.4f;
  static constexpr float kCoverFadeSeconds = 0.5f;
  static constexpr float kBackExtraStep = 6.0f;
  static constexpr int kFixedChildren = 3;

  // Scene values.
  float xFactor = 100;
  float yFactor = 100;
  pf::Ref<pf::Image> settingsButtonImage;
  pf::SpritePtr settingsPressedSprite;
  pf::SpritePtr settingsDisabledSprite;
  pf::Ref<pf::Image> music;
  pf::SpritePtr musicOnSprite, musicOffSprite;
  pf::Ref<pf::Image> sound;
  pf::SpritePtr soundOnSprite, soundOffSprite;
  pf::ObjectRef nextButton;  // carries a TweenComponent played with the success effect
  pf::ObjectRef backButton;
  pf::Ref<Sfx> sfx;
  pf::Ref<DialogsScript> dialogs;
  pf::Ref<ScreenShotScript> screenShot;
  pf::Ref<pf::ParticleSystem> successParticles;
  pf::AudioClipPtr applaudeSound;
  pf::ObjectRef blackBg;
  pf::BoundEvent additionalEventOnNextClick;
  pf::BoundEvent additionalEventOnBackClick;
  // Run time.
  bool canClick = true;
  bool isMenuOpen = false;
  std::string prevScene;
  std::string nextScene;

  // Stations and scenes.
  void ShowNextButton(std::string scene, bool doAnimate);
  // For scene-bound events, which pass at most one argument: with the effect.
  void ShowNextButton(std::string scene) { ShowNextButton(std::move(scene), true); }
  void HideNextButton();
  void ShowBackButton(std::string scene);
  void HideBackButton();
  void ActiveSettingsButton();
  void HideButton(pf::GameObject* btn);

  // Button handlers.
  void SettingsClicked();
  void NextClicked();
  void BackClicked();
  void HomeClicked();
  void RestartClicked();
  void CamerClicked();
  void RateClicked();
  void FBLikeClicked();
  void MusicClicked();
  void SoundClicked();

  void awake() override;
  void start() override;
  void onEnable() override;

  static void Bind(pf::TypeBuilder<SettingsButton>& b);

 private:
  pf::Routine UnlockClick(float seconds);
};

}  // namespace kitchen
