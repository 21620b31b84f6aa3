#pragma once
// The primary network's adapter: a banner at the top of the screen sized by
// the screen's orientation and density (one retry with the standard size on
// the first "No fill"), interstitials, the rewarded video, and a log line for
// every ad event. It reports to the ads manager by named messages on its own
// object ("BannerLoaded", "OnAdMobBannerFailed") and sends "CallBackMethod"
// to whoever the last rewarded-video show named.
#include <memory>
#include <string>

#include "platform/ads/primary_ads.hpp"
#include "platform/core/component.hpp"

namespace pf {
template <class T>
class TypeBuilder;
}  // namespace pf

namespace kitchen {

class AdMobScript : public pf::Component {
 public:
  // Deployment settings. A setting that is present wins over a scene value.
  static constexpr const char* kAppIdKey = "ads.primary.appId";
  static constexpr const char* kBannerIdKey = "ads.primary.bannerId";
  static constexpr const char* kInterIdKey = "ads.primary.interstitialId";
  static constexpr const char* kVideoIdKey = "ads.primary.rewardedVideoId";
  static constexpr const char* kTestDeviceKey = "ads.primary.testDeviceId";
  static constexpr const char* kChildDirectedKey = "ads.primary.childDirected";  // 0 or 1

  // Scene values (deployment).
  std::string appID;
  std::string bannerID;
  std::string interID;
  std::string videoID;
  // Run time.
  std::shared_ptr<pf::ads::PrimaryBannerView> bannerView;
  std::shared_ptr<pf::ads::PrimaryInterstitial> interstitial;
  pf::ads::PrimaryRewardedVideo* rewardBasedVideo = nullptr;  // the SDK's one object, once taken
  bool bannerFailedAtFirst = false;
  bool isBannerLoaded = false;
  pf::Ref<pf::GameObject> callSender;

  void awake() override;
  void start() override;
  // Initialises the network and asks for the first rewarded video; start does
  // it unless family mode is on, and leaving family mode does it later.
  void StartNetwork();

  void RequestBanner();
  void RequestSimpleBanner();
  pf::ads::AdSize CalculateBannerSize() const;
  int CalculateBannerHeight() const;
  pf::ads::AdRequest createAdRequest() const;
  void ShowBanner();
  void HideBanner();
  void DestroyBanner();

  void RequestInterstitial();
  void ShowInterstitial();
  bool IsInterLoaded() const;

  void RequestNativeExpressAdView() {}
  void DestroyNativeAd() {}

  void RequestRewardBasedVideo();
  void ShowRewardBasedVideo();
  void ShowVideoAd(pf::GameObject* sender);
  bool IsVideoAdLoaded() const;

  // Banner events.
  void HandleAdLoaded();
  void HandleAdFailedToLoad(std::string message);
  void HandleAdOpened();
  void HandleAdClosed();
  void HandleAdLeftApplication();
  // Interstitial events.
  void HandleInterstitialLoaded();
  void HandleInterstitialFailedToLoad(std::string message);
  void HandleInterstitialOpened();
  void HandleInterstitialClosed();
  void HandleInterstitialLeftApplication();
  // Rewarded-video events.
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(std::string message);
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoStarted();
  void HandleRewardBasedVideoRewarded();
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoLeftApplication();

  static void Bind(pf::TypeBuilder<AdMobScript>& b);

 private:
  void makeBanner(pf::ads::AdSize size);
};

}  // namespace kitchen
