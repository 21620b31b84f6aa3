#include "state/SceneFlow.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "state/Constants.hpp"

namespace kitchen {

void SceneFlow::LoadDirect(const std::string& scene) {
  pf::Engine::current().scenes().load(scene, pf::LoadHow::Direct);
}

void SceneFlow::LoadThroughLoadingScene(const std::string& scene, bool showAd) {
  Constants::sceneToLoad = scene;
  if (showAd) Constants::showAdOnLoad = true;
  pf::Engine::current().scenes().load(kLoading, pf::LoadHow::Loading);
}

void SceneFlow::ReloadCurrent() {
  pf::SceneManager& scenes = pf::Engine::current().scenes();
  const pf::Scene* now = scenes.active();
  if (!now) return;
  // By its place in the build; a scene outside the build (a test bench)
  // still comes back, by name.
  if (now->buildIndex() >= 0)
    scenes.load(now->buildIndex(), pf::LoadHow::Reload);
  else
    scenes.reload();
}

}  // namespace kitchen
