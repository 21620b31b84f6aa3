#include "flow/flow_types.hpp"

#include "flow/Constants.hpp"
#include "flow/FinalMenu.hpp"
#include "flow/LoadingScene.hpp"
#include "flow/MainMenuScene.hpp"
#include "flow/SelectionScene.hpp"
#include "flow/SplashScene.hpp"
#include "platform/app/driver.hpp"
#include "platform/core/bind.hpp"
#include "platform/tween/animator.hpp"
#include "platform/ui/ui_types.hpp"

namespace kitchen {

void registerFlowTypes() {
  pf::registerUiTypes();
  pf::registerAnimationTypes();  // the splash's logo animators
  pf::registerType<SplashScene>("SplashScene");
  pf::registerType<SelectionScene>("SelectionScene");
  pf::registerType<LoadingScene>("LoadingScene");
  pf::registerType<MainMenuScene>("MainMenuScene");
  pf::registerType<FinalMenu>("FinalMenu");
  pf::setHandoverSource([] {
    pf::Handover h;
    h.sceneToLoad = Constants::sceneToLoad;
    h.showAdOnLoad = Constants::showAdOnLoad;
    return h;
  });
}

}  // namespace kitchen
