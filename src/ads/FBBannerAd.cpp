/*
 * Holds at most one banner of the second network. LoadBanner creates the view, wires its events
 * and starts the load; the loaded event then shows it at the current position, while a failure is
 * sent on as a message for AdsManager to act on.
 */
#include "ads/FBBannerAd.hpp"

#include "ads/AdMessages.hpp"
#include "platform/ads/ad_simulation.hpp"
#include "platform/core/bind.hpp"
#include "platform/core/log.hpp"
#include "platform/services/settings.hpp"

namespace kitchen {

using pf::Log;
using pf::ads::SecondaryPosition;

void FBBannerAd::Bind(pf::TypeBuilder<FBBannerAd>& b) {
  b.field("bannerID", &FBBannerAd::bannerID);
  b.method("LoadBanner", &FBBannerAd::LoadBanner);
  b.method("DestroyBanner", &FBBannerAd::DestroyBanner);
  b.method("ChangePosition", &FBBannerAd::ChangePosition);
}

void FBBannerAd::awake() { bannerID = pf::Settings::getString(kBannerIdKey, bannerID); }

void FBBannerAd::LoadBanner() {
  // Loading, loaded or failed: a view is there, and only DestroyBanner clears it.
  if (adView) return;
  adView = pf::ads::secondaryAds().createBanner(bannerID, pf::ads::SecondaryBannerSize::Height50);
  adView->registerWithObject(gameObject());
  pf::Ref<FBBannerAd> self = this;
  adView->onDidLoad.subscribe([self] {
    if (!self) return;
    Log::info("Banner loaded.");
    self->showAtCurrentPosition();
  });
  adView->onDidFailWithError.subscribe([self](const std::string& error) {
    if (!self) return;
    Log::info("Banner failed to load with error: " + error);
    self->sendMessage(msg::kOnFBBannerFailed);
  });
  adView->onWillLogImpression.subscribe([self] {
    if (self) Log::info("Banner logged impression.");
  });
  adView->onDidClick.subscribe([self] {
    if (self) Log::info("Banner clicked.");
  });
  // Started only after the subscriptions, so that no outcome can be missed.
  adView->load();
}

void FBBannerAd::DestroyBanner() {
  if (adView) {
    adView->dispose();
    // Emptying the pointer is what lets the next LoadBanner pass its guard.
    adView.reset();
  }
  Log::info("AdViewTest was destroyed!");
}

// Steps through a cycle of Custom, Top, Bottom and back to Custom, so three calls return to the
// start. Without a view the position does not advance.
void FBBannerAd::ChangePosition() {
  if (!adView) return;
  switch (currentAdViewPosition) {
    case SecondaryPosition::Custom: currentAdViewPosition = SecondaryPosition::Top; break;
    case SecondaryPosition::Top: currentAdViewPosition = SecondaryPosition::Bottom; break;
    case SecondaryPosition::Bottom: currentAdViewPosition = SecondaryPosition::Custom; break;
    default: return;  // any other value leaves the banner where it is
  }
  showAtCurrentPosition();
}

void FBBannerAd::showAtCurrentPosition() {
  if (!adView) return;
  // Custom is not itself passed to show; it stands for the fixed kCustomY, which selects the other
  // overload.
  if (currentAdViewPosition == SecondaryPosition::Custom) adView->show(kCustomY);
  else adView->show(currentAdViewPosition);
}

}  // namespace kitchen
