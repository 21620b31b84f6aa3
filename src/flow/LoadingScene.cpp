#include "flow/LoadingScene.hpp"

#include "ads/AdsManager.hpp"
#include "platform/core/bind.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/services/prepare.hpp"
#include "platform/tween/tween.hpp"
#include "state/Constants.hpp"
#include "state/SceneFlow.hpp"

namespace kitchen {

namespace {
constexpr float kWaitSeconds = 4.0f;
constexpr float kAfterAdSeconds = 0.05f;
// Main-thread time a frame may spend putting prepared pictures on the GPU.
constexpr double kPrepareMsPerFrame = 2.0;
}  // namespace

void LoadingScene::Bind(pf::TypeBuilder<LoadingScene>& b) {
  b.field("loading", &LoadingScene::loading);
  b.field("loadingSprites", &LoadingScene::loadingSprites);
  b.field("frameRate", &LoadingScene::frameRate);
}

void LoadingScene::start() {
  adsManager = pf::findComponent<AdsManager>(AdsManager::kObjectName);
  if (loading && !loadingSprites.empty()) {
    pf::Ref<pf::Image> image = loading;
    if (frameRate > 0) {
      pf::tween::sprites(loading->gameObject(), loadingSprites, static_cast<float>(frameRate),
                         [image](const pf::SpritePtr& s) {
                           if (image) image->setSprite(s);
                         })
          .loop(-1);
    } else {
      image->setSprite(loadingSprites.front());  // no rate: a still picture
    }
  }
  startRoutine(pass());
  pf::Engine::current().service<pf::ScenePreparer>().begin(
      Constants::sceneToLoad ? *Constants::sceneToLoad : std::string(SceneFlow::kMainMenu));
}

void LoadingScene::update() { pf::Engine::current().service<pf::ScenePreparer>().pump(kPrepareMsPerFrame); }

void LoadingScene::onDestroy() {
  // By now the next scene holds its pictures itself.
  if (auto* preparer = pf::Engine::current().findService<pf::ScenePreparer>()) preparer->release();
}

pf::Routine LoadingScene::pass() {
  co_await pf::WaitSeconds(kWaitSeconds);
  if (adsManager) {
    adsManager->DismissNativeAd();
    if (Constants::showAdOnLoad) adsManager->ShowAdmobInterstitial();
  }
  Constants::showAdOnLoad = false;
  co_await pf::WaitSeconds(kAfterAdSeconds);
  if (Constants::sceneToLoad) {
    SceneFlow::LoadDirect(*Constants::sceneToLoad);
  } else {
    // Nobody named a target (the game was started here): the hub, rather
    // than a loading screen for ever.
    pf::Log::warn("LoadingScene: no scene to load; going to the main menu");
    SceneFlow::LoadDirect(SceneFlow::kMainMenu);
  }
}

}  // namespace kitchen
