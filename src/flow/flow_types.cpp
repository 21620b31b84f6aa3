/*
 * Makes the five flow components known by name and sets up what goes with them: the menu's
 * templates to prepare, the scene to fall back on and a dump section. It uses Engine::current(),
 * so the engine has to exist before this is called.
 */
#include "flow/flow_types.hpp"

#include <nlohmann/json.hpp>

#include "flow/FinalMenu.hpp"
#include "flow/LoadingScene.hpp"
#include "flow/MainMenuScene.hpp"
#include "flow/SelectionScene.hpp"
#include "flow/SplashScene.hpp"
#include "platform/app/driver.hpp"
#include "platform/core/bind.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/services/prepare.hpp"
#include "state/Constants.hpp"
#include "state/SceneFlow.hpp"

namespace kitchen {

void registerFlowTypes() {
  pf::registerType<SplashScene>("SplashScene");
  pf::registerType<SelectionScene>("SelectionScene");
  pf::registerType<LoadingScene>("LoadingScene");
  pf::registerType<MainMenuScene>("MainMenuScene");
  // The menu places these from code, so they have to be announced separately under its component
  // name.
  pf::prepareTemplates("MainMenuScene", MainMenuScene::templatesMade());
  pf::registerType<FinalMenu>("FinalMenu");
  // A scene that cannot load (a flavour without its scene, a damaged file) leads back to the hub.
  pf::Engine::current().scenes().setHomeScene(SceneFlow::kMainMenu);
  // The callback reads the record when a dump is made, not now. An unset target is written as
  // null, which keeps it apart from an empty name.
  pf::setDumpSection("handover", [] {
    nlohmann::json h;
    h["sceneToLoad"] = Constants::sceneToLoad ? nlohmann::json(*Constants::sceneToLoad) : nlohmann::json(nullptr);
    h["showAdOnLoad"] = Constants::showAdOnLoad;
    return h.dump();
  });
}

}  // namespace kitchen
