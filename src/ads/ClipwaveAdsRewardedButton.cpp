/*
 * Plays a video straight from the network without going through AdsManager. In family mode, or
 * while no video is ready, the press ends silently, with no toast and no later retry.
 */
#include "ads/ClipwaveAdsRewardedButton.hpp"

#include "platform/ads/ad_simulation.hpp"
#include "platform/ads/video_ads.hpp"
#include "platform/core/bind.hpp"
#include "state/GameSettings.hpp"

namespace kitchen {

void ClipwaveAdsRewardedButton::Bind(pf::TypeBuilder<ClipwaveAdsRewardedButton>& b) {
  b.field("zoneId", &ClipwaveAdsRewardedButton::zoneId);
  b.method("ShowAd", &ClipwaveAdsRewardedButton::ShowAd);
}

void ClipwaveAdsRewardedButton::ShowAd() {
  if (GameSettings::familyMode()) return;
  auto& network = pf::ads::videoAds();
  if (!network.isReady()) return;
  if (zoneId.empty()) network.show();
  else network.show(zoneId);
}

}  // namespace kitchen
