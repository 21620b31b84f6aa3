#include "flow/flow_types.hpp"

#include "ads/ads_types.hpp"
#include "android/android_types.hpp"
#include "audio/audio_types.hpp"
#include "decoration/snapshot_types.hpp"
#include "state/Constants.hpp"
#include "flow/FinalMenu.hpp"
#include "flow/LoadingScene.hpp"
#include "flow/MainMenuScene.hpp"
#include "flow/SelectionScene.hpp"
#include "flow/SplashScene.hpp"

#include <nlohmann/json.hpp>

#include "platform/app/driver.hpp"
#include "platform/core/bind.hpp"
#include "platform/tween/animator.hpp"
#include "platform/ui/ui_types.hpp"
#include "shell/shell_types.hpp"

namespace kitchen {

void registerFlowTypes() {
  pf::registerUiTypes();
  pf::registerAnimationTypes();  // the splash's logo, the menu's stars
  registerGameAudioTypes();
  registerAndroidTypes();  // the ads object carries the toast bridge
  registerAdsTypes();
  registerSnapshotTypes();  // the dialogs hold the snapshot preview
  registerShellTypes();
  pf::registerType<SplashScene>("SplashScene");
  pf::registerType<SelectionScene>("SelectionScene");
  pf::registerType<LoadingScene>("LoadingScene");
  pf::registerType<MainMenuScene>("MainMenuScene");
  pf::registerType<FinalMenu>("FinalMenu");
  pf::setDumpSection("handover", [] {
    nlohmann::json h;
    h["sceneToLoad"] = Constants::sceneToLoad ? nlohmann::json(*Constants::sceneToLoad) : nlohmann::json(nullptr);
    h["showAdOnLoad"] = Constants::showAdOnLoad;
    return h.dump();
  });
}

}  // namespace kitchen
