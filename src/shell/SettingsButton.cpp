/*
 * Runs the bar: slides its menu in and out and turns button taps into scene loads, dialogs,
 * setting changes or an outside page. ShowNextButton() and ShowBackButton() store a target scene,
 * which NextClicked() and BackClicked() later load. SettingsClicked() takes the canClick lock,
 * starts the slides and flips isMenuOpen; the UnlockClick() routine gives the lock back. The cover
 * is faded away in awake() and put back by NextClicked().
 */
#include "shell/SettingsButton.hpp"

#include "audio/Sfx.hpp"
#include "decoration/ScreenShotScript.hpp"
#include "platform/core/bind.hpp"
#include "shell/ParentGate.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/open_url.hpp"
#include "platform/tween/tween.hpp"
#include "platform/tween/tween_component.hpp"
#include "platform/ui/bound_event_bind.hpp"
#include "shell/DialogsScript.hpp"
#include "shell/StoreLinks.hpp"
#include "state/GameSettings.hpp"
#include "state/SceneFlow.hpp"

namespace kitchen {

using pf::Ease;
using pf::GameObject;
namespace tween = pf::tween;

// The strings are the names that scene data and named calls use, so they must stay the same when a
// member is renamed. The run-time fields, such as canClick and nextScene, are not bound.
void SettingsButton::Bind(pf::TypeBuilder<SettingsButton>& b) {
  b.field("xFactor", &SettingsButton::xFactor);
  b.field("yFactor", &SettingsButton::yFactor);
  b.field("settingsButtonImage", &SettingsButton::settingsButtonImage);
  b.field("settingsPressedSprite", &SettingsButton::settingsPressedSprite);
  b.field("settingsDisabledSprite", &SettingsButton::settingsDisabledSprite);
  b.field("music", &SettingsButton::music);
  b.field("musicOnSprite", &SettingsButton::musicOnSprite);
  b.field("musicOffSprite", &SettingsButton::musicOffSprite);
  b.field("sound", &SettingsButton::sound);
  b.field("soundOnSprite", &SettingsButton::soundOnSprite);
  b.field("soundOffSprite", &SettingsButton::soundOffSprite);
  b.field("nextButton", &SettingsButton::nextButton);
  b.field("backButton", &SettingsButton::backButton);
  b.field("sfx", &SettingsButton::sfx);
  b.field("dialogs", &SettingsButton::dialogs);
  b.field("screenShot", &SettingsButton::screenShot);
  b.field("successParticles", &SettingsButton::successParticles);
  b.field("applaudeSound", &SettingsButton::applaudeSound);
  b.field("blackBg", &SettingsButton::blackBg);
  b.field("additionalEventOnNextClick", &SettingsButton::additionalEventOnNextClick);
  b.field("additionalEventOnBackClick", &SettingsButton::additionalEventOnBackClick);

  // ShowNextButton has two overloads; the cast picks the one-argument form, as its bare address
  // would be ambiguous.
  b.method("ShowNextButton", static_cast<void (SettingsButton::*)(std::string)>(&SettingsButton::ShowNextButton));
  b.method("HideNextButton", &SettingsButton::HideNextButton);
  b.method("ShowBackButton", &SettingsButton::ShowBackButton);
  b.method("HideBackButton", &SettingsButton::HideBackButton);
  b.method("ActiveSettingsButton", &SettingsButton::ActiveSettingsButton);
  b.method("HideButton", &SettingsButton::HideButton);
  b.method("SettingsClicked", &SettingsButton::SettingsClicked);
  b.method("NextClicked", &SettingsButton::NextClicked);
  b.method("BackClicked", &SettingsButton::BackClicked);
  b.method("HomeClicked", &SettingsButton::HomeClicked);
  b.method("RestartClicked", &SettingsButton::RestartClicked);
  b.method("CamerClicked", &SettingsButton::CamerClicked);
  b.method("RateClicked", &SettingsButton::RateClicked);
  b.method("FBLikeClicked", &SettingsButton::FBLikeClicked);
  b.method("MusicClicked", &SettingsButton::MusicClicked);
  b.method("SoundClicked", &SettingsButton::SoundClicked);
}

void SettingsButton::awake() {
  if (backButton) backButton->setActive(false);
  if (nextButton) nextButton->setActive(false);
  if (GameObject* cover = blackBg.get()) {
    cover->setActive(true);
    // The fade may finish after the cover is gone, so the callback holds a reference and tests it
    // instead of keeping a raw pointer.
    pf::Ref<GameObject> ref = cover;
    tween::alpha(cover, 0, kCoverFadeSeconds).onComplete([ref] {
      GameObject* c = ref.get();
      if (!c) return;
      c->setActive(false);
      // Ready to come back opaque when Next is pressed.
      if (auto* img = c->getComponent<pf::Image>()) img->color = {1, 1, 1, 1};
    });
  }
}

void SettingsButton::start() {
  // Off is any value but 0, as the audio hears it (a hand-edited 2 is off).
  if (GameSettings::musicOff() && music) music->setSprite(musicOffSprite);
  if (GameSettings::soundOff() && sound) sound->setSprite(soundOffSprite);
  if (nextButton) {
    // Mirrors the bar's position about x = 0: with the bar at x = -300, Next lands at x = 300, at
    // the same height and depth.
    const pf::Vec3 p = gameObject()->position();
    nextButton->setPosition({-p.x, p.y, p.z});
  }
}

// On the first enabling canClick is still true, so nothing starts. A broken-off lock waits its
// full time again, not just the remainder.
void SettingsButton::onEnable() {
  // Hiding the bar (the camera) ends its routines; a lock that was running
  // then must still come off, or the settings button would never work again.
  if (!canClick) startRoutine(UnlockClick(kClickLockSeconds));
}

// ---- Calls from stations and scenes ----

void SettingsButton::ShowNextButton(std::string scene, bool doAnimate) {
  // Stored before the button is tested, so the target is kept even where the scene has no Next
  // button.
  nextScene = std::move(scene);
  if (!nextButton) return;
  nextButton->setActive(true);
  // Without the effect the button just appears: no pulse, particles or applause.
  if (!doAnimate) return;
  if (auto* pulse = nextButton->getComponent<pf::TweenComponent>()) pulse->play();
  if (successParticles) successParticles->play();
  if (sfx) sfx->PlaySoundEffect(applaudeSound, false);
}

void SettingsButton::HideNextButton() {
  if (nextButton) nextButton->setActive(false);
}

void SettingsButton::ShowBackButton(std::string scene) {
  prevScene = std::move(scene);
  if (backButton) backButton->setActive(true);
}

void SettingsButton::HideBackButton() {
  if (backButton) backButton->setActive(false);
}

// Has to be called from outside the bar's own buttons, since they are hidden with it. Enabling
// also runs onEnable(), which frees a stuck lock.
void SettingsButton::ActiveSettingsButton() { gameObject()->setActive(true); }

void SettingsButton::HideButton(GameObject* btn) {
  if (btn) btn->setActive(false);
}

// ---- The settings menu ----

void SettingsButton::SettingsClicked() {
  if (!canClick) return;
  if (sfx) sfx->PlayButtonSound();
  canClick = false;

  // Kept for the whole call, so every slide uses the same direction although isMenuOpen flips at
  // the end.
  const bool closing = isMenuOpen;
  // Each button in a row travels one step further than the last. With both factors at 100, the two
  // sideways buttons move 100 and 200, and the downward ones 100, 200, 300 and so on. Closing
  // subtracts the same distances, which brings them back to where they started.
  float dx = xFactor, dy = yFactor;
  int downward = 0;
  GameObject* bar = gameObject();
  // The last three children stay put. A new menu button must therefore be placed before them, and
  // its index decides whether it slides sideways or down. With three children or fewer the loop
  // does not run.
  const int menuButtons = bar->childCount() - kFixedChildren;
  for (int i = 0; i < menuButtons; ++i) {
    GameObject* child = bar->child(i);
    child->setActive(true);
    const pf::Vec3 p = child->localPosition();
    const bool sideways = i < 2;
    pf::Tween* slide;
    if (sideways)
      slide = &tween::moveLocalX(child, closing ? p.x - dx : p.x + dx, kSlideSeconds);
    else
      slide = &tween::moveLocalY(child, closing ? p.y + dy : p.y - dy, kSlideSeconds);
    // A closing button is hidden only when its slide ends, or it would vanish before moving. Both
    // references are tested in case the bar or the button goes first.
    if (closing) {
      pf::Ref<SettingsButton> self = this;
      pf::Ref<GameObject> btn = child;
      slide->ease(Ease::InBack).onComplete([self, btn] {
        if (self) self->HideButton(btn.get());
      });
    } else {
      slide->ease(Ease::OutBack);
    }
    if (sideways) {
      dx += xFactor;
    } else {
      dy += yFactor;
      ++downward;
    }
  }

  if (GameObject* back = backButton.get()) {
    const float y = back->localPosition().y;
    // Back moves clear of the downward column: five downward buttons at a yFactor of 100 push it
    // down by 506, and closing lifts it by the same amount.
    const float step = static_cast<float>(downward) * yFactor + kBackExtraStep;
    tween::moveLocalY(back, closing ? y + step : y - step, kSlideSeconds).ease(closing ? Ease::InBack : Ease::OutBack);
  }

  isMenuOpen = !isMenuOpen;
  if (settingsButtonImage) settingsButtonImage->setSprite(isMenuOpen ? settingsPressedSprite : settingsDisabledSprite);
  // The lock lasts 0.4 s against a slide of 0.25 s. The slides start from the buttons' current
  // positions, so a click during one would measure from halfway and leave the menu out of place.
  startRoutine(UnlockClick(kClickLockSeconds));
}

pf::Routine SettingsButton::UnlockClick(float seconds) {
  co_await pf::WaitSeconds(seconds);
  canClick = true;
}

// ---- Next and Back ----

void SettingsButton::NextClicked() {
  if (successParticles) successParticles->gameObject()->setActive(false);
  if (sfx) sfx->PlayButtonSound();
  if (GameObject* cover = blackBg.get()) {
    // At once and opaque, even if the opening fade were still running.
    tween::cancel(cover);
    if (auto* img = cover->getComponent<pf::Image>()) img->color = {1, 1, 1, 1};
    cover->setActive(true);
  }
  // Invoked before the load is requested, so the scene's own listeners get their turn first.
  additionalEventOnNextClick.invoke();
  SceneFlow::LoadThroughLoadingScene(nextScene, false);
}

void SettingsButton::BackClicked() {
  if (sfx) sfx->PlayButtonSound();
  additionalEventOnBackClick.invoke();
  // Goes straight to the stored scene, without the loading scene or the cover that Next uses.
  SceneFlow::LoadDirect(prevScene);
}

// ---- Menu buttons ----

void SettingsButton::HomeClicked() {
  if (sfx) sfx->PlayButtonSound("Home from Settings Clicked");
  if (dialogs) dialogs->ShowMainMenuDialog();
}

void SettingsButton::RestartClicked() {
  if (sfx) sfx->PlayButtonSound("Restart from Settings Clicked");
  if (dialogs) dialogs->ShowRestartDialog();
}

void SettingsButton::CamerClicked() {
  if (sfx) sfx->PlayButtonSound("Camera from Settings Clicked");
  if (!screenShot) return;
  pf::Ref<SettingsButton> self = this;
  // Hooked up before the bar is hidden, because a hidden bar offers no button of its own to bring
  // it back.
  screenShot->OnCrossClicked.subscribe([self] {
    if (self) self->ActiveSettingsButton();
  });
  gameObject()->setActive(false);
  screenShot->ScreenshotButtonClicked();
}

void SettingsButton::RateClicked() {
  if (sfx) sfx->PlayButtonSound("Rate from Settings Clicked");
  if (dialogs) dialogs->RateClicked();
}

void SettingsButton::FBLikeClicked() {
  if (sfx) sfx->PlayButtonSound("Like from Settings Clicked");
  // The link is built only after the gate is passed. The callback captures nothing, so it does not
  // depend on this bar still existing; with an empty link no page opens.
  ParentGate::ask([] {
    const std::string link = StoreLinks::socialPageLink();
    if (!link.empty()) pf::Platform::openURL(link);
  });
}

void SettingsButton::MusicClicked() {
  if (sfx) sfx->PlayButtonSound();
  // toggle() gives the new value, where 1 means off. The click sound above comes before the
  // switch, since it belongs to sound and not to music.
  const bool off = GameSettings::toggle(GameSettings::kMfx) == 1;
  if (music) music->setSprite(off ? musicOffSprite : musicOnSprite);
  if (!sfx) return;
  if (off)
    sfx->StopBgMusic();
  else
    sfx->PlayBgMusic();
}

void SettingsButton::SoundClicked() {
  const bool off = GameSettings::toggle(GameSettings::kSfx) == 1;
  if (sound) sound->setSprite(off ? soundOffSprite : soundOnSprite);
  // After the switch, so the click is heard only when sound came on.
  if (sfx) sfx->PlayButtonSound();
}

}  // namespace kitchen
