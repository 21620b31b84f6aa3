#pragma once
// The secondary network's interstitial: loaded by the ads manager, shown as
// the fallback (or the first choice of ShowFBInterstitial); a closed one is
// let go and the next one starts loading at once.
#include <memory>
#include <string>

#include "platform/ads/secondary_ads.hpp"
#include "platform/core/component.hpp"

namespace pf {
template <class T>
class TypeBuilder;
}  // namespace pf

namespace kitchen {

class FBInterstitialAd : public pf::Component {
 public:
  static constexpr const char* kInterIdKey = "ads.secondary.interstitialId";

  // Scene value (deployment).
  std::string interID;
  // Run time.
  std::shared_ptr<pf::ads::SecondaryInterstitial> interstitialAd;
  bool isLoaded = false;

  void awake() override;
  void onDestroy() override;

  void LoadInterstitial();
  void ShowInterstitial();
  bool IsInterLoaded() const { return isLoaded; }

  static void Bind(pf::TypeBuilder<FBInterstitialAd>& b);
};

}  // namespace kitchen
