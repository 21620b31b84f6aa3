#pragma once
// The one entry point through which the game asks for ads, on the persistent
// object named "AdsManager" with the three networks' adapters and the toast
// bridge. It picks which network is asked first, hands a failed banner over
// to the other network once, falls back to the other network's interstitial,
// and runs the caller's success action when a rewarded video was watched to
// the end. It also forwards custom analytics events.
//
// What the rest of the game calls: RequestBanner, RequestAdmobInterstitial,
// DismissNativeAd, ShowAdmobInterstitial, IsClipwaveAdAvailabe and
// ShowClipwaveAd(onSuccessEvent, true). None waits for an ad. The adapters
// report by the named messages in ads/AdMessages.hpp.
//
// A success action is kept until the next one replaces it and may run long
// after it was given (each finished rewarded video runs what is stored), so
// it must capture Ref<>s, never a raw `this`.
#include <functional>
#include <string>

#include "platform/core/component.hpp"

namespace pf {
template <class T>
class TypeBuilder;
}  // namespace pf

namespace kitchen {

class AdMobScript;
class ClipwaveAdsScript;
class FBInterstitialAd;
class FBBannerAd;

class AdsManager : public pf::Component {
 public:
  static constexpr const char* kObjectName = "AdsManager";
  static constexpr const char* kPrefab = "Prefabs/AdsManager";

  // Run time; found on the same object when it is created.
  pf::Ref<AdMobScript> admob;
  pf::Ref<ClipwaveAdsScript> clipwaveAd;
  pf::Ref<FBInterstitialAd> fbInter;
  pf::Ref<FBBannerAd> fbBanner;
  bool isBannerFailed = false;
  bool isBannerLoaded = false;
  std::function<void()> onVideoSuccessEvent;

  void awake() override;
  void start() override;

  // Family mode (GameSettings::familyMode) turns every ad off: no request,
  // no banner, no interstitial, no video. Called after it is switched.
  static bool AdsAllowed();
  void FamilyModeChanged();

  // Banners.
  void RequestBanner();
  void ShowBanner();
  void HideBanner();
  void DestroyBanner();
  void LoadFBBanner();
  void DestroyFBBanner();

  // Interstitials.
  void RequestAdmobInterstitial();
  void RequestFBInterstitial();
  void ShowAdmobInterstitial();
  void ShowFBInterstitial();
  void ShowInterstitialAd();
  void OnInterstitialFailed();
  void ShowChartboost();
  void ShowChartboost(bool showAlternateOnFail);
  void RequestChartboost() {}
  void ShowHZInterstitial() {}
  void ShowNativeAd() {}
  void DismissNativeAd() {}

  // Rewarded videos.
  void ShowVideoAd();
  void ShowRewardedVideoAd(std::function<void()> onSuccessEvent);
  void ShowClipwaveAd(std::function<void()> onSuccessEvent, bool isRewarded);
  void ShowClipwaveAd(pf::GameObject* caller, bool isRewarded);
  bool IsClipwaveAdAvailabe() const;
  void CallBackMethod(bool isSuccess);

  // Analytics.
  void LogEvent(std::string eventName);

  // The ad callback protocol.
  void BannerLoaded();
  void OnAdMobBannerFailed();
  void OnFBBannerFailed();

  static void Bind(pf::TypeBuilder<AdsManager>& b);
};

}  // namespace kitchen
