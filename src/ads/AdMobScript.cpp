/*
 * Runs one network's banner, interstitial and rewarded video. awake settles the ids, StartNetwork
 * initialises the network, and each request method gets an ad object, wires its events to the
 * Handle methods and then loads it. Outcomes return through those handlers: most only log, while
 * banner results and rewards also go out as named messages. Banners and interstitials get a new
 * object per request, but the rewarded video is one shared object that is wired once.
 * isBannerLoaded turns away further banner requests until a destroy clears it.
 */
#include "ads/AdMobScript.hpp"

#include "ads/AdMessages.hpp"
#include "platform/ads/ad_simulation.hpp"
#include "platform/core/bind.hpp"
#include "platform/core/log.hpp"
#include "platform/services/settings.hpp"
#include "platform/ui/screen.hpp"
#include "state/GameSettings.hpp"

namespace kitchen {

using pf::Log;
using pf::Ref;

void AdMobScript::Bind(pf::TypeBuilder<AdMobScript>& b) {
  b.field("appID", &AdMobScript::appID);
  b.field("bannerID", &AdMobScript::bannerID);
  b.field("interID", &AdMobScript::interID);
  b.field("videoID", &AdMobScript::videoID);
  b.method("RequestBanner", &AdMobScript::RequestBanner);
  b.method("RequestSimpleBanner", &AdMobScript::RequestSimpleBanner);
  b.method("CalculateBannerHeight", &AdMobScript::CalculateBannerHeight);
  b.method("ShowBanner", &AdMobScript::ShowBanner);
  b.method("HideBanner", &AdMobScript::HideBanner);
  b.method("DestroyBanner", &AdMobScript::DestroyBanner);
  b.method("RequestInterstitial", &AdMobScript::RequestInterstitial);
  b.method("ShowInterstitial", &AdMobScript::ShowInterstitial);
  b.method("IsInterLoaded", &AdMobScript::IsInterLoaded);
  b.method("RequestNativeExpressAdView", &AdMobScript::RequestNativeExpressAdView);
  b.method("DestroyNativeAd", &AdMobScript::DestroyNativeAd);
  b.method("RequestRewardBasedVideo", &AdMobScript::RequestRewardBasedVideo);
  b.method("ShowRewardBasedVideo", &AdMobScript::ShowRewardBasedVideo);
  b.method("ShowVideoAd", &AdMobScript::ShowVideoAd);
  b.method("IsVideoAdLoaded", &AdMobScript::IsVideoAdLoaded);
  b.method("HandleAdLoaded", &AdMobScript::HandleAdLoaded);
  b.method("HandleAdFailedToLoad", &AdMobScript::HandleAdFailedToLoad);
  b.method("HandleAdOpened", &AdMobScript::HandleAdOpened);
  b.method("HandleAdClosed", &AdMobScript::HandleAdClosed);
  b.method("HandleAdLeftApplication", &AdMobScript::HandleAdLeftApplication);
  b.method("HandleInterstitialLoaded", &AdMobScript::HandleInterstitialLoaded);
  b.method("HandleInterstitialFailedToLoad", &AdMobScript::HandleInterstitialFailedToLoad);
  b.method("HandleInterstitialOpened", &AdMobScript::HandleInterstitialOpened);
  b.method("HandleInterstitialClosed", &AdMobScript::HandleInterstitialClosed);
  b.method("HandleInterstitialLeftApplication", &AdMobScript::HandleInterstitialLeftApplication);
  b.method("HandleRewardBasedVideoLoaded", &AdMobScript::HandleRewardBasedVideoLoaded);
  b.method("HandleRewardBasedVideoFailedToLoad", &AdMobScript::HandleRewardBasedVideoFailedToLoad);
  b.method("HandleRewardBasedVideoOpened", &AdMobScript::HandleRewardBasedVideoOpened);
  b.method("HandleRewardBasedVideoStarted", &AdMobScript::HandleRewardBasedVideoStarted);
  b.method("HandleRewardBasedVideoRewarded", &AdMobScript::HandleRewardBasedVideoRewarded);
  b.method("HandleRewardBasedVideoClosed", &AdMobScript::HandleRewardBasedVideoClosed);
  b.method("HandleRewardBasedVideoLeftApplication", &AdMobScript::HandleRewardBasedVideoLeftApplication);
}

// Each current value is passed as the fallback, so a missing setting keeps the scene value. This
// has to happen before StartNetwork, which hands appID to the network and videoID to the first
// load.
void AdMobScript::awake() {
  appID = pf::Settings::getString(kAppIdKey, appID);
  bannerID = pf::Settings::getString(kBannerIdKey, bannerID);
  interID = pf::Settings::getString(kInterIdKey, interID);
  videoID = pf::Settings::getString(kVideoIdKey, videoID);
}

// In family mode the network stays uninitialised here; AdsManager::FamilyModeChanged calls
// StartNetwork once the mode is left.
void AdMobScript::start() {
  if (!GameSettings::familyMode()) StartNetwork();
}

void AdMobScript::StartNetwork() {
  pf::ads::primaryAds().initialize(appID);
  // Nothing else ever asks for the first rewarded video, so the adapter does
  // it once here; each show then asks for the next.
  RequestRewardBasedVideo();
}

// Banner.

void AdMobScript::RequestBanner() {
  // The flag turns true on a loaded event, not on a request, so a call made while a banner is
  // still loading passes this test and replaces the view.
  if (isBannerLoaded) return;
  makeBanner(CalculateBannerSize());
}

// The retry path of HandleAdFailedToLoad: the same guard as RequestBanner, but the standard size
// in place of the computed one.
void AdMobScript::RequestSimpleBanner() {
  if (isBannerLoaded) return;
  makeBanner(pf::ads::AdSize::standard());
}

void AdMobScript::makeBanner(pf::ads::AdSize size) {
  // An earlier view is not destroyed here; letting go of it is all.
  bannerView = pf::ads::primaryAds().createBanner(bannerID, size, pf::ads::AdPosition::Top);
  // The handlers capture a Ref and test it on every event, so an event that arrives after the Ref
  // has gone empty is dropped instead of reaching a dead component.
  Ref<AdMobScript> self = this;
  auto& v = *bannerView;
  v.onAdLoaded.subscribe([self] {
    if (self) self->HandleAdLoaded();
  });
  v.onAdFailedToLoad.subscribe([self](const std::string& m) {
    if (self) self->HandleAdFailedToLoad(m);
  });
  v.onAdOpening.subscribe([self] {
    if (self) self->HandleAdOpened();
  });
  v.onAdClosed.subscribe([self] {
    if (self) self->HandleAdClosed();
  });
  v.onAdLeavingApplication.subscribe([self] {
    if (self) self->HandleAdLeftApplication();
  });
  // Loading comes last, so that an outcome reported during the call already finds its handlers
  // attached.
  v.loadAd(createAdRequest());
}

// Both conditions must hold for the full-width size, and the density test is strict: portrait at
// 420 dpi gets it, while portrait at 400 or landscape at 420 gets the smart size.
pf::ads::AdSize AdMobScript::CalculateBannerSize() const {
  if (pf::Screen::orientation() == pf::Orientation::Portrait && pf::Screen::dpi() > 400)
    return pf::ads::AdSize::fullWidth(50);
  return pf::ads::AdSize::smart();
}

// Goes by density alone, unlike CalculateBannerSize, which also looks at the orientation: 401 dpi
// gives 50 and 400 gives 32.
int AdMobScript::CalculateBannerHeight() const { return pf::Screen::dpi() > 400 ? 50 : 32; }

// Shared by all three ad formats, so they carry the same test devices and child-directed flag.
// Settings are read anew on each call, so a change counts from the next request. Outside family
// mode a missing child-directed setting counts as 1, and only a stored 0 turns the flag off.
pf::ads::AdRequest AdMobScript::createAdRequest() const {
  pf::ads::AdRequest r;
  r.testDevices = {pf::ads::kSimulatorTestDevice, pf::Settings::getString(kTestDeviceKey, "")};
  // Family mode always asks for child-directed treatment; otherwise the
  // publisher's deployment value decides.
  r.childDirected = GameSettings::familyMode() || pf::Settings::getInt(kChildDirectedKey, 1) != 0;
  return r;
}

void AdMobScript::ShowBanner() {
  if (bannerView) bannerView->show();
}

void AdMobScript::HideBanner() {
  if (bannerView) bannerView->hide();
}

void AdMobScript::DestroyBanner() {
  // Cleared even when there is no view, because a flag left true would make RequestBanner keep
  // returning early.
  isBannerLoaded = false;
  if (bannerView) bannerView->destroy();
}

// Interstitial.

void AdMobScript::RequestInterstitial() {
  // Every call assigns a new object, so from here on IsInterLoaded answers for this one and not
  // for an earlier interstitial.
  interstitial = pf::ads::primaryAds().createInterstitial(interID);
  Ref<AdMobScript> self = this;
  auto& i = *interstitial;
  i.onAdLoaded.subscribe([self] {
    if (self) self->HandleInterstitialLoaded();
  });
  i.onAdFailedToLoad.subscribe([self](const std::string& m) {
    if (self) self->HandleInterstitialFailedToLoad(m);
  });
  i.onAdOpening.subscribe([self] {
    if (self) self->HandleInterstitialOpened();
  });
  i.onAdClosed.subscribe([self] {
    if (self) self->HandleInterstitialClosed();
  });
  i.onAdLeavingApplication.subscribe([self] {
    if (self) self->HandleInterstitialLeftApplication();
  });
  i.loadAd(createAdRequest());
}

void AdMobScript::ShowInterstitial() {
  if (!interstitial) return;
  // A show that comes too early only logs; it starts no new request, since the one under way may
  // still succeed.
  if (!interstitial->isLoaded()) {
    Log::info("Interstitial is not ready yet.");
    return;
  }
  interstitial->show();
  // Must follow show: the request reassigns interstitial, so the other order would swap the loaded
  // ad for an unloaded one before it was shown.
  RequestInterstitial();
}

bool AdMobScript::IsInterLoaded() const { return interstitial && interstitial->isLoaded(); }

// Rewarded video.

void AdMobScript::RequestRewardBasedVideo() {
  // Read before the pointer is assigned below. Null means this component has not subscribed yet,
  // and later calls skip the wiring and only load.
  const bool first = rewardBasedVideo == nullptr;
  rewardBasedVideo = &pf::ads::primaryAds().rewardedVideo();
  if (first) {
    // One object for the whole app: subscribed once, so each event is heard once.
    Ref<AdMobScript> self = this;
    auto& v = *rewardBasedVideo;
    v.onAdLoaded.subscribe([self] {
      if (self) self->HandleRewardBasedVideoLoaded();
    });
    v.onAdFailedToLoad.subscribe([self](const std::string& m) {
      if (self) self->HandleRewardBasedVideoFailedToLoad(m);
    });
    v.onAdOpening.subscribe([self] {
      if (self) self->HandleRewardBasedVideoOpened();
    });
    v.onAdStarted.subscribe([self] {
      if (self) self->HandleRewardBasedVideoStarted();
    });
    // The Reward value is ignored; only the fact that a reward was given is passed on.
    v.onAdRewarded.subscribe([self](const pf::ads::Reward&) {
      if (self) self->HandleRewardBasedVideoRewarded();
    });
    v.onAdClosed.subscribe([self] {
      if (self) self->HandleRewardBasedVideoClosed();
    });
    v.onAdLeavingApplication.subscribe([self] {
      if (self) self->HandleRewardBasedVideoLeftApplication();
    });
  }
  // Runs on every call, first or not. The id goes in with each load because the video object is
  // not created for a particular id, as banners and interstitials are.
  rewardBasedVideo->loadAd(createAdRequest(), videoID);
}

// Leaves callSender untouched, so a reward from this show goes to whoever the latest ShowVideoAd
// named, or to nobody if there was none.
void AdMobScript::ShowRewardBasedVideo() {
  if (!IsVideoAdLoaded()) {
    Log::info("Reward based video ad is not ready yet.");
    return;
  }
  rewardBasedVideo->show();
  RequestRewardBasedVideo();
}

void AdMobScript::ShowVideoAd(pf::GameObject* sender) {
  // Has to be stored before show, because HandleRewardBasedVideoRewarded reads it when the reward
  // arrives.
  callSender = sender;
  // Returns without a log line or a fallback, which is why AdsManager::ShowRewardedVideoAd asks
  // IsVideoAdLoaded first and picks the other network itself.
  if (!IsVideoAdLoaded()) return;
  rewardBasedVideo->show();
  RequestRewardBasedVideo();
}

// The null test covers the time before the first request, for example when the game started in
// family mode and StartNetwork has not run.
bool AdMobScript::IsVideoAdLoaded() const { return rewardBasedVideo && rewardBasedVideo->isLoaded(); }

// Banner events.

void AdMobScript::HandleAdLoaded() {
  sendMessage(msg::kBannerLoaded);
  isBannerLoaded = true;
  Log::info("HandleAdLoaded event received.");
}

// Only the exact text "No fill" earns a retry, and only once, as nothing here resets
// bannerFailedAtFirst. The first "No fill" asks for a standard banner; a second one, or any other
// message even on the first failure, is reported, and AdsManager then turns to its other banner
// network.
void AdMobScript::HandleAdFailedToLoad(std::string message) {
  if (message == "No fill" && !bannerFailedAtFirst) {
    RequestSimpleBanner();
    bannerFailedAtFirst = true;
  } else {
    sendMessage(msg::kOnAdMobBannerFailed);
  }
  Log::info("HandleFailedToReceiveAd event received with message: " + message);
}

void AdMobScript::HandleAdOpened() { Log::info("HandleAdOpened event received"); }
void AdMobScript::HandleAdClosed() { Log::info("HandleAdClosed event received"); }
void AdMobScript::HandleAdLeftApplication() { Log::info("HandleAdLeftApplication event received"); }

// Interstitial events.

void AdMobScript::HandleInterstitialLoaded() { Log::info("HandleInterstitialLoaded event received."); }
void AdMobScript::HandleInterstitialFailedToLoad(std::string message) {
  Log::info("HandleInterstitialFailedToLoad event received with message: " + message);
}
void AdMobScript::HandleInterstitialOpened() { Log::info("HandleInterstitialOpened event received"); }
void AdMobScript::HandleInterstitialClosed() { Log::info("HandleInterstitialClosed event received"); }
void AdMobScript::HandleInterstitialLeftApplication() { Log::info("HandleInterstitialLeftApplication event received"); }

// Rewarded-video events.

void AdMobScript::HandleRewardBasedVideoLoaded() { Log::info("HandleRewardBasedVideoLoaded event received"); }
void AdMobScript::HandleRewardBasedVideoFailedToLoad(std::string message) {
  Log::info("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}
void AdMobScript::HandleRewardBasedVideoOpened() { Log::info("HandleRewardBasedVideoOpened event received"); }
void AdMobScript::HandleRewardBasedVideoStarted() { Log::info("HandleRewardBasedVideoStarted event received"); }
void AdMobScript::HandleRewardBasedVideoRewarded() {
  // The reference is resolved at the moment of the reward; if no sender was named or it no longer
  // resolves, the reward message is dropped.
  if (pf::GameObject* to = callSender.get()) sendMessageTo(to, msg::kCallBackMethod, true);
}
void AdMobScript::HandleRewardBasedVideoClosed() { Log::info("HandleRewardBasedVideoClosed event received"); }
void AdMobScript::HandleRewardBasedVideoLeftApplication() { Log::info("HandleRewardBasedVideoLeftApplication event received"); }

}  // namespace kitchen
