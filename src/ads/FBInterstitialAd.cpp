/*
 * Keeps one interstitial of the secondary network in hand and replaces it when it closes. A load
 * makes a new ad object, hangs the handlers on it and only then starts it, so that no event comes
 * before its handler. The flag isLoaded, raised by the load handler and lowered by a load or a
 * show, decides whether ShowInterstitial shows the ad or sends the failure message.
 */
#include "ads/FBInterstitialAd.hpp"

#include "ads/AdMessages.hpp"
#include "platform/ads/ad_simulation.hpp"
#include "platform/core/bind.hpp"
#include "platform/core/log.hpp"
#include "platform/services/settings.hpp"

namespace kitchen {

using pf::Log;

void FBInterstitialAd::Bind(pf::TypeBuilder<FBInterstitialAd>& b) {
  b.field("interID", &FBInterstitialAd::interID);
  b.method("LoadInterstitial", &FBInterstitialAd::LoadInterstitial);
  b.method("ShowInterstitial", &FBInterstitialAd::ShowInterstitial);
  b.method("IsInterLoaded", &FBInterstitialAd::IsInterLoaded);
}

void FBInterstitialAd::awake() { interID = pf::Settings::getString(kInterIdKey, interID); }

void FBInterstitialAd::LoadInterstitial() {
  // The flag speaks of the interstitial we hold; a new one has not loaded yet.
  isLoaded = false;
  interstitialAd = pf::ads::secondaryAds().createInterstitial(interID);
  interstitialAd->registerWithObject(gameObject());
  pf::Ref<FBInterstitialAd> self = this;
  // Weak, because the ad itself stores these handlers: a shared pointer in them would make the ad
  // keep itself alive.
  std::weak_ptr<pf::ads::SecondaryInterstitial> made = interstitialAd;
  interstitialAd->onDidLoad.subscribe([self, made] {
    if (!self) return;
    Log::info("Interstitial ad loaded.");
    // A late load event from an ad already replaced must not mark its successor as ready.
    if (made.lock() == self->interstitialAd) self->isLoaded = true;
  });
  interstitialAd->onDidFailWithError.subscribe([self](const std::string& error) {
    if (self) Log::info("Interstitial ad failed to load with error: " + error);
  });
  interstitialAd->onWillLogImpression.subscribe([self] {
    if (self) Log::info("Interstitial ad logged impression.");
  });
  interstitialAd->onDidClick.subscribe([self] {
    if (self) Log::info("Interstitial ad clicked.");
  });
  interstitialAd->onDidClose.subscribe([self, made] {
    if (!self) return;
    Log::info("Interstitial ad did close.");
    if (auto closed = made.lock()) closed->dispose();
    self->LoadInterstitial();
  });
  interstitialAd->load();
}

void FBInterstitialAd::ShowInterstitial() {
  if (!isLoaded) {
    sendMessage(msg::kFBInterstitialFailed);
    return;
  }
  if (interstitialAd) interstitialAd->show();
  // Lowered at once: a second call before the next ad has loaded sends the failure message instead
  // of showing this ad again.
  isLoaded = false;
}

void FBInterstitialAd::onDestroy() {
  if (interstitialAd) interstitialAd->dispose();
  Log::info("InterstitialAdTest was destroyed!");
}

}  // namespace kitchen
