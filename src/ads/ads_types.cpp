/*
 * Ties eight component classes to the strings they are looked up by. Each string equals its class
 * name, and data that names a component depends on it: a renamed class must keep its string here,
 * or that data must change too.
 */
#include "ads/ads_types.hpp"

#include "ads/AdMobScript.hpp"
#include "ads/AdsManager.hpp"
#include "ads/ClipwaveAdsRewardedButton.hpp"
#include "ads/ClipwaveAdsScript.hpp"
#include "ads/FBBannerAd.hpp"
#include "ads/FBInterstitialAd.hpp"
#include "ads/FBNativeBannerAd.hpp"
#include "ads/TestScript.hpp"
#include "platform/core/bind.hpp"

namespace kitchen {

void registerAdsTypes() {
  pf::registerType<AdsManager>("AdsManager");
  pf::registerType<AdMobScript>("AdMobScript");
  pf::registerType<FBBannerAd>("FBBannerAd");
  pf::registerType<FBInterstitialAd>("FBInterstitialAd");
  pf::registerType<FBNativeBannerAd>("FBNativeBannerAd");
  pf::registerType<ClipwaveAdsScript>("ClipwaveAdsScript");
  pf::registerType<ClipwaveAdsRewardedButton>("ClipwaveAdsRewardedButton");
  pf::registerType<TestScript>("TestScript");
}

}  // namespace kitchen
