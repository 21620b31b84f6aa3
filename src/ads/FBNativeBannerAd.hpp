#pragma once
// The secondary network's native banner, laid out in the game's own panel:
// the network fills the texts, draws the icon and takes taps on the icon and
// the call-to-action button. Scene controls load and destroy it; it reports
// "BannerLoaded" and "OnFBBannerFailed" to its own object.
#include <memory>
#include <string>

#include "platform/ads/ad_info_mark.hpp"
#include "platform/ads/secondary_ads.hpp"
#include "platform/core/component.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"

namespace pf {
template <class T>
class TypeBuilder;
}  // namespace pf

namespace kitchen {

class FBNativeBannerAd : public pf::Component {
 public:
  static constexpr const char* kBannerIdKey = "ads.secondary.nativeBannerId";

  // Scene values (bannerID: deployment).
  std::string bannerID;
  std::shared_ptr<pf::ads::SecondaryNativeBanner> nativeBannerAd;  // run time
  pf::Ref<pf::GameObject> ad;  // the panel; inactive until an ad loads
  pf::Ref<pf::Text> advertiserName;
  pf::Ref<pf::Text> sponsored;
  pf::Ref<pf::Text> socialContext;
  pf::Ref<pf::GameObject> iconImage;
  pf::Ref<pf::Button> callToActionButton;  // with a Text below it
  pf::Ref<pf::ads::AdInfoMark> adChoices;

  void awake() override;

  void LoadBannerAd();
  void DestroyBanner();

  static void Bind(pf::TypeBuilder<FBNativeBannerAd>& b);

 private:
  void loaded();
};

}  // namespace kitchen
