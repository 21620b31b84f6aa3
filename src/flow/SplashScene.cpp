/*
 * Plays the opening as three timelines that start() sets going together: a routine for the bounce
 * sounds, a named call that stops the logo's animators, and a chain of blinks. They don't signal
 * each other and agree only through their delays, so a change to one means checking the rest. The
 * last blink leads out of the scene through ReplaceScene.
 */
#include "flow/SplashScene.hpp"

#include "platform/core/bind.hpp"
#include "platform/core/engine.hpp"
#include "state/GameSettings.hpp"
#include "state/SceneFlow.hpp"

namespace kitchen {

namespace {
constexpr int kFrameRate = 60;
constexpr float kStopAnimationAt = 3.09f;  // the logo's pose at that moment stays
constexpr float kFirstBlinkAt = 3.1f;
constexpr float kBlinkSeconds = 0.1f;
constexpr float kBetweenBlinks = 0.15f;
constexpr int kBlinks = 3;
constexpr float kAfterLastBlink = 0.15f;
// Gaps before each bounce sound: they land at 0.14 s, 1.07 s and 2.13 s.
constexpr float kBounceGaps[] = {0.14f, 0.93f, 1.06f};
}  // namespace

void SplashScene::Bind(pf::TypeBuilder<SplashScene>& b) {
  b.field("logo", &SplashScene::logo);
  b.field("logoShadow", &SplashScene::logoShadow);
  b.field("eyes", &SplashScene::eyes);
  b.field("bounceSound", &SplashScene::bounceSound);
  b.field("blinkSound", &SplashScene::blinkSound);
  b.method("StopAnimation", &SplashScene::StopAnimation);
  b.method("ReplaceScene", &SplashScene::ReplaceScene);
}

void SplashScene::awake() { pf::Time::setTargetFrameRate(kFrameRate); }

void SplashScene::start() {
  sfx = pf::findComponent<Sfx>("Sfx");
  // The main menu reads this flag to decide on its rate dialog; clearing it keeps a fresh app
  // start from bringing the dialog up.
  GameSettings::setIsFromGamePlay(0);
  invoke("StopAnimation", kStopAnimationAt);
  startRoutine(bounce());
  startRoutine(blink(kFirstBlinkAt));
}

pf::Routine SplashScene::bounce() {
  for (float gap : kBounceGaps) {
    co_await pf::WaitSeconds(gap);
    if (sfx) sfx->PlaySoundEffect(bounceSound);
  }
}

void SplashScene::StopAnimation() {
  if (logo) logo->setEnabled(false);
  if (logoShadow) logoShadow->setEnabled(false);
}

// One run is one blink and starts the next itself. The eyes close at 3.1, 3.35 and 3.6 s and open
// 0.1 s later each time; after the third opening at 3.7 s, ReplaceScene follows at 3.85 s.
pf::Routine SplashScene::blink(float delay) {
  co_await pf::WaitSeconds(delay);
  if (eyes) eyes->setActive(true);
  if (sfx) sfx->PlaySoundEffect(blinkSound);
  co_await pf::WaitSeconds(kBlinkSeconds);
  if (eyes) eyes->setActive(false);
  ++blinkCount;
  if (blinkCount >= kBlinks)
    invoke("ReplaceScene", kAfterLastBlink);
  else
    startRoutine(blink(kBetweenBlinks));
}

void SplashScene::ReplaceScene() { SceneFlow::LoadDirect(SceneFlow::kMainMenu); }

}  // namespace kitchen
