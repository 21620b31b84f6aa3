/*
 * Routes the game's ad calls to the adapters on its own object and reacts to the messages they
 * send back. Request and show methods first ask AdsAllowed and then test the adapter, so family
 * mode stops them and an absent adapter is skipped; hiding and destroying skip the family-mode
 * test, so that ads can still be taken down. A failed banner passes to the other network under
 * isBannerFailed, and ShowInterstitialAd alternates networks through a stored counter. For
 * rewarded videos the caller's action is stored first and run later by CallBackMethod.
 */
#include "ads/AdsManager.hpp"

#include "ads/AdMobScript.hpp"
#include "ads/ClipwaveAdsScript.hpp"
#include "ads/FBBannerAd.hpp"
#include "ads/FBInterstitialAd.hpp"
#include "platform/ads/ad_simulation.hpp"
#include "platform/ads/analytics.hpp"
#include "platform/ads/primary_ads.hpp"
#include "platform/core/bind.hpp"
#include "platform/services/settings.hpp"
#include "platform/services/web.hpp"
#include "state/GameSettings.hpp"

namespace kitchen {

// Adapters reach this object by message name, so the strings for CallBackMethod, BannerLoaded and
// the two banner-failed handlers must stay equal to the names they send.
void AdsManager::Bind(pf::TypeBuilder<AdsManager>& b) {
  b.method("RequestBanner", &AdsManager::RequestBanner);
  b.method("ShowBanner", &AdsManager::ShowBanner);
  b.method("HideBanner", &AdsManager::HideBanner);
  b.method("DestroyBanner", &AdsManager::DestroyBanner);
  b.method("LoadFBBanner", &AdsManager::LoadFBBanner);
  b.method("DestroyFBBanner", &AdsManager::DestroyFBBanner);
  b.method("RequestAdmobInterstitial", &AdsManager::RequestAdmobInterstitial);
  b.method("RequestFBInterstitial", &AdsManager::RequestFBInterstitial);
  b.method("ShowAdmobInterstitial", &AdsManager::ShowAdmobInterstitial);
  b.method("ShowFBInterstitial", &AdsManager::ShowFBInterstitial);
  b.method("ShowInterstitialAd", &AdsManager::ShowInterstitialAd);
  b.method("OnInterstitialFailed", &AdsManager::OnInterstitialFailed);
  // The method is overloaded, so a cast has to say which address is meant; both versions are
  // registered under the same name.
  b.method("ShowChartboost", static_cast<void (AdsManager::*)()>(&AdsManager::ShowChartboost));
  b.method("ShowChartboost", static_cast<void (AdsManager::*)(bool)>(&AdsManager::ShowChartboost));
  b.method("RequestChartboost", &AdsManager::RequestChartboost);
  b.method("ShowHZInterstitial", &AdsManager::ShowHZInterstitial);
  b.method("ShowNativeAd", &AdsManager::ShowNativeAd);
  b.method("DismissNativeAd", &AdsManager::DismissNativeAd);
  b.method("ShowVideoAd", &AdsManager::ShowVideoAd);
  b.method("IsClipwaveAdAvailabe", &AdsManager::IsClipwaveAdAvailabe);
  b.method("CallBackMethod", &AdsManager::CallBackMethod);
  b.method("LogEvent", &AdsManager::LogEvent);
  b.method("FamilyModeChanged", &AdsManager::FamilyModeChanged);
  b.method("BannerLoaded", &AdsManager::BannerLoaded);
  b.method("OnAdMobBannerFailed", &AdsManager::OnAdMobBannerFailed);
  b.method("OnFBBannerFailed", &AdsManager::OnFBBannerFailed);
}

void AdsManager::awake() {
  pf::GameObject* o = gameObject();
  admob = o->getComponent<AdMobScript>();
  clipwaveAd = o->getComponent<ClipwaveAdsScript>();
  fbInter = o->getComponent<FBInterstitialAd>();
  fbBanner = o->getComponent<FBBannerAd>();
}

void AdsManager::start() {
  RequestAdmobInterstitial();
  RequestFBInterstitial();
}

// Family mode.

bool AdsManager::AdsAllowed() { return !GameSettings::familyMode(); }

void AdsManager::FamilyModeChanged() {
  if (!AdsAllowed()) {
    // What is up already goes; what is loaded is never shown.
    DestroyBanner();
    DestroyFBBanner();
    // Lets the next banner failure after ads return be handed over again.
    isBannerFailed = false;
    return;
  }
  // As a first visit of the main menu would: the networks, a banner, interstitials.
  if (admob && !pf::ads::primaryAds().isInitialized()) admob->StartNetwork();
  // No test is needed here, as this StartNetwork checks isInitialized itself.
  if (clipwaveAd) clipwaveAd->StartNetwork();
  RequestBanner();
  RequestAdmobInterstitial();
  RequestFBInterstitial();
}

// Banners.

void AdsManager::RequestBanner() {
  if (!AdsAllowed()) return;
  if (admob) admob->RequestBanner();
}

void AdsManager::ShowBanner() {
  if (!AdsAllowed()) return;
  if (admob && admob->bannerView) admob->bannerView->show();
}

void AdsManager::HideBanner() {
  if (admob && admob->bannerView) admob->bannerView->hide();
}

void AdsManager::DestroyBanner() {
  isBannerLoaded = false;
  if (!admob) return;
  // The adapter's own flag must be cleared too, or its RequestBanner would keep returning early.
  admob->isBannerLoaded = false;
  if (admob->bannerView) admob->bannerView->destroy();
}

void AdsManager::LoadFBBanner() {
  if (!AdsAllowed()) return;
  if (fbBanner) fbBanner->LoadBanner();
}

void AdsManager::DestroyFBBanner() {
  isBannerLoaded = false;
  if (fbBanner) fbBanner->DestroyBanner();
}

// Interstitials.

void AdsManager::RequestAdmobInterstitial() {
  if (!AdsAllowed()) return;
  if (admob) admob->RequestInterstitial();
}

void AdsManager::RequestFBInterstitial() {
  if (!AdsAllowed()) return;
  if (fbInter) fbInter->LoadInterstitial();
}

void AdsManager::ShowAdmobInterstitial() {
  if (!AdsAllowed()) return;
  if (admob && admob->IsInterLoaded()) {
    admob->ShowInterstitial();  // it asks for its next one itself
  } else if (fbInter && fbInter->IsInterLoaded()) {
    fbInter->ShowInterstitial();
    // The fallback was used because this network had nothing ready, so it is asked again for next
    // time. If neither had an ad, nothing is shown or requested.
    RequestAdmobInterstitial();
  }
}

void AdsManager::ShowFBInterstitial() {
  if (!AdsAllowed()) return;
  if (fbInter && fbInter->IsInterLoaded()) {
    fbInter->ShowInterstitial();
  } else if (admob && admob->IsInterLoaded()) {
    admob->ShowInterstitial();
    RequestFBInterstitial();
  }
}

// The counter names the network to ask first: 1 leads with AdMob and stores 2, 2 leads with FB and
// stores 1. Any other value shows nothing on this call and only moves the counter towards that
// cycle: 0 stores 1, and 5 stores 1. It advances even if no ad was ready.
void AdsManager::ShowInterstitialAd() {
  if (!AdsAllowed()) return;
  const int c = pf::Settings::getInt(GameSettings::kAdCount, GameSettings::kDefaultAdCount);
  int next;
  if (c == 1) {
    ShowAdmobInterstitial();
    next = 2;
  } else if (c == 2) {
    ShowFBInterstitial();
    next = 1;
  } else if (c > 2) {
    next = 1;
  } else {
    next = c + 1;
  }
  pf::Settings::setInt(GameSettings::kAdCount, next);
}

// Retries through the counter, so the alternation moves on a step; when offline, nothing is tried
// and the counter stays.
void AdsManager::OnInterstitialFailed() {
  if (pf::Web::isReachable()) ShowInterstitialAd();
}

void AdsManager::ShowChartboost() { ShowFBInterstitial(); }

// The overloads differ in which network leads, and the flag's value is not used.
void AdsManager::ShowChartboost(bool) { ShowAdmobInterstitial(); }

// Rewarded videos.

void AdsManager::ShowVideoAd() {
  if (!AdsAllowed()) return;
  // Passing this object as the sender brings the reward back to CallBackMethod, which runs
  // whatever action is already stored.
  if (admob) admob->ShowVideoAd(gameObject());
}

void AdsManager::ShowRewardedVideoAd(std::function<void()> onSuccessEvent) {
  if (!AdsAllowed()) return;
  // Stored before any show, so that it is in place when the reward arrives.
  onVideoSuccessEvent = std::move(onSuccessEvent);
  if (admob && admob->IsVideoAdLoaded()) admob->ShowVideoAd(gameObject());
  else if (clipwaveAd) clipwaveAd->ShowAd(gameObject(), true);
}

void AdsManager::ShowClipwaveAd(std::function<void()> onSuccessEvent, bool isRewarded) {
  if (!AdsAllowed()) return;
  onVideoSuccessEvent = std::move(onSuccessEvent);
  // With isRewarded false the adapter attaches no result callback, so that video does not run the
  // action, which stays stored.
  if (clipwaveAd) clipwaveAd->ShowAd(gameObject(), isRewarded);
}

void AdsManager::ShowClipwaveAd(pf::GameObject*, bool isRewarded) {
  if (!AdsAllowed()) return;
  if (clipwaveAd) clipwaveAd->ShowAd(gameObject(), isRewarded);
}

bool AdsManager::IsClipwaveAdAvailabe() const { return AdsAllowed() && clipwaveAd && clipwaveAd->IsAdAvailable(); }

void AdsManager::CallBackMethod(bool) {
  // Whatever the flag says: the adapters only send it for a reward.
  if (!onVideoSuccessEvent) return;
  auto action = onVideoSuccessEvent;  // it may store a new one while it runs
  action();
}

// Analytics.

void AdsManager::LogEvent(std::string eventName) { pf::ads::Analytics::logEvent(eventName, {{"Event", eventName}}); }

// The ad callback protocol.

void AdsManager::BannerLoaded() {
  if (isBannerLoaded) DestroyFBBanner();
  isBannerFailed = false;
  // Set last, because DestroyFBBanner above clears the same flag.
  isBannerLoaded = true;
}

// Only the first failure is handed over. If FB then fails as well, OnFBBannerFailed finds the flag
// set and stops, so two networks without an ad cannot pass the request back and forth.
// BannerLoaded clears the flag again.
void AdsManager::OnAdMobBannerFailed() {
  if (isBannerFailed) return;
  isBannerFailed = true;
  isBannerLoaded = false;
  if (fbBanner) fbBanner->LoadBanner();
}

void AdsManager::OnFBBannerFailed() {
  if (isBannerFailed) return;
  isBannerFailed = true;
  isBannerLoaded = false;
  RequestBanner();
}

}  // namespace kitchen
