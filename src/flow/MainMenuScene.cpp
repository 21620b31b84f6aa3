/*
 * Runs the hub: start() matches the switches' pictures to the stored settings, then finds or
 * creates the music and ads objects, which outlive the scene and are reused on later visits. The
 * button handlers play a click through sfx and then change a setting, open a dialog or leave for
 * another scene; more games and family mode pass through ParentGate first. Delayed work is queued
 * with invoke() by method name, so the names given in Bind and those strings have to agree. Scene
 * and run-time references may be empty and are tested before use.
 */
#include "flow/MainMenuScene.hpp"

#include "ads/AdsManager.hpp"
#include "android/ShowToast.hpp"
#include "platform/core/bind.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/services/open_url.hpp"
#include "platform/tween/tween.hpp"
#include "shell/DialogsScript.hpp"
#include "shell/ParentGate.hpp"
#include "shell/StoreLinks.hpp"
#include "state/GameSettings.hpp"
#include "state/SceneFlow.hpp"

namespace kitchen {

namespace {
constexpr int kFrameRate = 60;
constexpr float kLoadAdsDelay = 0.1f;
constexpr float kRateDialogDelay = 2.0f;
constexpr float kStarsFadeSeconds = 1.0f;
constexpr const char* kMusicTemplate = "Prefabs/Music";
constexpr const char* kMusicTag = "Music";
constexpr const char* kFamilyOnToast = "Family mode on: no ads";
constexpr const char* kFamilyOffToast = "Family mode off";
}  // namespace

void MainMenuScene::Bind(pf::TypeBuilder<MainMenuScene>& b) {
  b.field("stars", &MainMenuScene::stars);
  b.field("music", &MainMenuScene::music);
  b.field("musicOnSprite", &MainMenuScene::musicOnSprite);
  b.field("musicOffSprite", &MainMenuScene::musicOffSprite);
  b.field("sound", &MainMenuScene::sound);
  b.field("soundOnSprite", &MainMenuScene::soundOnSprite);
  b.field("soundOffSprite", &MainMenuScene::soundOffSprite);
  b.field("dialogs", &MainMenuScene::dialogs);
  b.field("family", &MainMenuScene::family);
  b.field("familyOffSprite", &MainMenuScene::familyOffSprite);
  b.field("familyOnSprite", &MainMenuScene::familyOnSprite);
  b.method("PlayClicked", &MainMenuScene::PlayClicked);
  b.method("AlbumClicked", &MainMenuScene::AlbumClicked);
  b.method("MoreGamesClicked", &MainMenuScene::MoreGamesClicked);
  b.method("RateClicked", &MainMenuScene::RateClicked);
  b.method("MusicClicked", &MainMenuScene::MusicClicked);
  b.method("SoundClicked", &MainMenuScene::SoundClicked);
  b.method("FamilyClicked", &MainMenuScene::FamilyClicked);
  b.method("ShowRateDialog", &MainMenuScene::ShowRateDialog);
  b.method("LoadAds", &MainMenuScene::LoadAds);
  b.method("AnimateStars", &MainMenuScene::AnimateStars);
}

// These are the constants setUpMusic and setUpAdsManager instantiate from. A further template
// placed by start() has to be added here too, or it won't be prepared ahead.
std::vector<std::string> MainMenuScene::templatesMade() { return {kMusicTemplate, AdsManager::kPrefab}; }

void MainMenuScene::start() {
  pf::Time::setTargetFrameRate(kFrameRate);
  sfx = pf::findComponent<Sfx>("Sfx");
  if (GameSettings::musicOff() && music) music->setSprite(musicOffSprite);
  if (GameSettings::soundOff() && sound) sound->setSprite(soundOffSprite);
  // The lock works the other way round from the two switches above: the scene's own picture stands
  // for off, and the on picture is swapped in.
  if (GameSettings::familyMode() && family) family->setSprite(familyOnSprite);
  setUpMusic();
  setUpAdsManager();
  // The test has to come before the reset below. The flag is used up here, so one return from play
  // brings the rate dialog once, 2 s after this start, and not again on the next visit.
  if (GameSettings::isFromGamePlay() == 1) invoke("ShowRateDialog", kRateDialogDelay);
  GameSettings::setIsFromGamePlay(0);
}

// Made once per app run; a later visit finds it, playing or not, and leaves it be.
void MainMenuScene::setUpMusic() {
  // The search is by tag, while the code below sets only the name, so finding the object again
  // depends on the tag it already carries from its template.
  pf::GameObject* object = pf::findWithTag(kMusicTag);
  if (!object) {
    object = pf::instantiate(kMusicTemplate);
    if (!object) {
      pf::Log::error("MainMenuScene: no music template at " + std::string(kMusicTemplate));
      return;
    }
    // Without this the object would go away with the menu scene, cutting the music off and making
    // each visit build it anew.
    pf::Engine::current().makePersistent(object);
    object->setName(kMusicTag);
    // With music switched off the object is still made but stays silent, so MusicClicked has a
    // channel to start later.
    if (!GameSettings::musicOff())
      if (auto* channel = object->getComponent<pf::AudioSource>()) channel->play();
  }
  // Taken on every visit, because this component is new with its scene while the music object is
  // not.
  gameMusic = object->getComponent<pf::AudioSource>();
}

void MainMenuScene::setUpAdsManager() {
  // An object left by an earlier visit is taken over as it is, and LoadAds is not queued again;
  // only a freshly made one leads to the first requests.
  if (pf::GameObject* object = pf::findObject(AdsManager::kObjectName)) {
    adsManager = object->getComponent<AdsManager>();
    return;
  }
  pf::GameObject* object = pf::instantiate(AdsManager::kPrefab);
  if (!object) {
    pf::Log::error("MainMenuScene: no ads template at " + std::string(AdsManager::kPrefab));
    return;
  }
  pf::Engine::current().makePersistent(object);
  // The lookup above and the one in LoadingScene::start go by this name; under another name, the
  // next visit would make a second ads object.
  object->setName(AdsManager::kObjectName);
  adsManager = object->getComponent<AdsManager>();
  // The delay puts the requests after start() has finished, by which time adsManager is set.
  invoke("LoadAds", kLoadAdsDelay);
}

void MainMenuScene::PlayClicked() {
  if (sfx) sfx->PlayButtonSound();
  SceneFlow::LoadDirect(SceneFlow::kSelection);
}

void MainMenuScene::AlbumClicked() {
  if (sfx) sfx->PlayButtonSound();
  SceneFlow::LoadDirect(SceneFlow::kAlbum);
}

void MainMenuScene::MoreGamesClicked() {
  if (sfx) sfx->PlayButtonSound();
  // The same search the more-games corner opens; a broken deployment
  // setting gives no address (and a log line) rather than a wrong one.
  ParentGate::ask([] {
    const std::string link = StoreLinks::publisherSearchLink();
    if (!link.empty()) pf::Platform::openURL(link);
  });
}

void MainMenuScene::RateClicked() {
  if (sfx) sfx->PlayButtonSound("Rate from Settings Clicked");
  if (dialogs) dialogs->RateClicked();
}

void MainMenuScene::MusicClicked() {
  if (sfx) sfx->PlayButtonSound();
  // A result of 1 means the music is now off: a press while it plays gives 1, the off picture and
  // stop().
  const bool off = GameSettings::toggle(GameSettings::kMfx) == 1;
  if (music) music->setSprite(off ? musicOffSprite : musicOnSprite);
  if (!gameMusic) return;
  if (off)
    gameMusic->stop();
  else
    gameMusic->play();  // from the beginning
}

void MainMenuScene::SoundClicked() {
  const bool off = GameSettings::toggle(GameSettings::kSfx) == 1;
  if (sound) sound->setSprite(off ? soundOffSprite : soundOnSprite);
  // After the switch, so the click is heard only when sound comes on.
  if (sfx) sfx->PlayButtonSound();
}

void MainMenuScene::FamilyClicked() {
  if (sfx) sfx->PlayButtonSound();
  // The gate may be answered after this scene has gone. The callback therefore holds a Ref instead
  // of a bare pointer: the setting is stored either way, and the picture and ads manager are
  // touched only while the component still exists.
  pf::Ref<MainMenuScene> self = this;
  ParentGate::ask([self] {
    // Read when the gate is passed, not when the button is pressed, so the flip starts from the
    // value in force at that moment.
    const bool on = !GameSettings::familyMode();
    GameSettings::setFamilyMode(on);
    pf::Log::info(std::string("MainMenuScene: family mode ") + (on ? "on" : "off"));
    if (!self) return;
    if (self->family) self->family->setSprite(on ? self->familyOnSprite : self->familyOffSprite);
    // Told after the mode is stored, so whatever it reads from GameSettings is already the new
    // value.
    if (self->adsManager) self->adsManager->FamilyModeChanged();
    // The grown-up reads what changed; the child sees only the lock's tick.
    if (auto* toast = pf::findComponent<ShowToast>(AdsManager::kObjectName))
      toast->showToastOnUiThread(on ? kFamilyOnToast : kFamilyOffToast);
  });
}

void MainMenuScene::ShowRateDialog() {
  if (dialogs) dialogs->ShowRateDialog();
}

void MainMenuScene::LoadAds() {
  // Still empty here if the ads template carries no AdsManager component.
  if (!adsManager) return;
  adsManager->RequestBanner();
  adsManager->RequestAdmobInterstitial();
}

void MainMenuScene::AnimateStars() {
  if (!stars) return;
  pf::tween::alpha(stars->gameObject(), 0, kStarsFadeSeconds).pingPong(-1);
}

}  // namespace kitchen
