/*
 * Settles the ids in awake, initialises the video network in StartNetwork and plays videos through
 * ShowAd. callSender links a show to its outcome: ShowAd writes it, and HandleShowResult reads it
 * later to address the reward message. Only rewarded shows carry a result callback, so a plain
 * video ends without any message.
 */
#include "ads/ClipwaveAdsScript.hpp"

#include "ads/AdMessages.hpp"
#include "android/ShowToast.hpp"
#include "platform/ads/ad_simulation.hpp"
#include "platform/core/bind.hpp"
#include "platform/core/log.hpp"
#include "platform/services/settings.hpp"
#include "state/GameSettings.hpp"

namespace kitchen {

using pf::Log;
using pf::ads::ShowResult;

void ClipwaveAdsScript::Bind(pf::TypeBuilder<ClipwaveAdsScript>& b) {
  b.field("androidGameId", &ClipwaveAdsScript::androidGameId);
  b.field("zoneId", &ClipwaveAdsScript::zoneId);
  b.field("enableTestMode", &ClipwaveAdsScript::enableTestMode);
  b.method("HandleShowResult", &ClipwaveAdsScript::HandleShowResult);
  b.method("IsAdAvailable", &ClipwaveAdsScript::IsAdAvailable);
}

void ClipwaveAdsScript::awake() {
  androidGameId = pf::Settings::getString(kGameIdKey, androidGameId);
  zoneId = pf::Settings::getString(kZoneIdKey, zoneId);
  // The bool travels as 1 or 0 because it is read as an integer setting; any non-zero value turns
  // test mode on.
  enableTestMode = pf::Settings::getInt(kTestModeKey, enableTestMode ? 1 : 0) != 0;
}

void ClipwaveAdsScript::start() {
  if (!GameSettings::familyMode()) StartNetwork();
}

// The tests run in order and the first that applies only logs, so a repeated call, as after
// leaving family mode, does not initialise twice.
void ClipwaveAdsScript::StartNetwork() {
  auto& network = pf::ads::videoAds();
  if (androidGameId.empty()) {
    Log::error("Failed to initialize Clipwave Ads. Game ID is null or empty.");
  } else if (!network.isSupported()) {
    Log::warn("Unable to initialize Clipwave Ads. Platform not supported.");
  } else if (network.isInitialized()) {
    Log::info("Clipwave Ads is already initialized.");
  } else {
    Log::info("Initialize Clipwave Ads using Game ID " + androidGameId + " with Test Mode " +
              (enableTestMode ? "enabled" : "disabled") + ".");
    network.initialize(androidGameId, enableTestMode);
  }
}

void ClipwaveAdsScript::ShowAd(pf::GameObject* sender, bool showRewardedVideo) {
  callSender = sender;
  auto& network = pf::ads::videoAds();
  if (!network.isReady()) {
    if (auto* toast = gameObject()->getComponent<ShowToast>()) toast->showToastOnUiThread(kNoVideoToast);
    return;
  }
  if (showRewardedVideo) {
    pf::ads::ShowOptions options;
    pf::Ref<ClipwaveAdsScript> self = this;
    // The video ends long after this method has returned, so the callback tests its Ref before
    // using the component.
    options.resultCallback = [self](ShowResult r) {
      if (self) self->HandleShowResult(r);
    };
    network.show(zoneId, std::move(options));
  } else {
    network.show(kPlainPlacement);
  }
}

void ClipwaveAdsScript::HandleShowResult(ShowResult result) {
  switch (result) {
    case ShowResult::Failed: Log::error("Video failed to show."); break;
    case ShowResult::Skipped: Log::warn("Video was skipped."); break;
    case ShowResult::Finished:
      sendMessageTo(callSender.get(), msg::kCallBackMethod, true);
      // The amount is only log text; what the player gets is up to the receiver of the message.
      Log::info("Video completed. User rewarded 250 credits.");
      break;
  }
}

bool ClipwaveAdsScript::IsAdAvailable() const { return pf::ads::videoAds().isReady(); }

}  // namespace kitchen
