#pragma once
// The secondary network's banner: the ads manager's fallback when the primary
// banner gives up. It shows itself where currentAdViewPosition says when it
// loads, and tells the manager only of failures ("OnFBBannerFailed").
#include <memory>
#include <string>

#include "platform/ads/secondary_ads.hpp"
#include "platform/core/component.hpp"

namespace pf {
template <class T>
class TypeBuilder;
}  // namespace pf

namespace kitchen {

class FBBannerAd : public pf::Component {
 public:
  static constexpr const char* kBannerIdKey = "ads.secondary.bannerId";
  // Where ChangePosition's custom place is: this far from the top.
  static constexpr double kCustomY = 100;

  // Scene value (deployment).
  std::string bannerID;
  // Run time.
  std::shared_ptr<pf::ads::SecondaryBannerView> adView;
  pf::ads::SecondaryPosition currentAdViewPosition = pf::ads::SecondaryPosition::Top;

  void awake() override;

  void LoadBanner();
  void DestroyBanner();
  void ChangePosition();

  static void Bind(pf::TypeBuilder<FBBannerAd>& b);

 private:
  void showAtCurrentPosition();
};

}  // namespace kitchen
