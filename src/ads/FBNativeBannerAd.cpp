/*
 * Holds at most one native banner and carries it from the request to a filled panel. LoadBannerAd
 * creates the ad, subscribes the handlers and then starts it; a finished load leads to loaded(),
 * which shows the panel and copies the ad's texts into it, while an error is logged and passed on
 * as a message. DestroyBanner lets the ad go and hides the panel again.
 */
#include "ads/FBNativeBannerAd.hpp"

#include "ads/AdMessages.hpp"
#include "platform/ads/ad_simulation.hpp"
#include "platform/core/bind.hpp"
#include "platform/core/log.hpp"
#include "platform/services/settings.hpp"

namespace kitchen {

using pf::Log;

void FBNativeBannerAd::Bind(pf::TypeBuilder<FBNativeBannerAd>& b) {
  b.field("bannerID", &FBNativeBannerAd::bannerID);
  b.field("ad", &FBNativeBannerAd::ad);
  b.field("advertiserName", &FBNativeBannerAd::advertiserName);
  b.field("sponsored", &FBNativeBannerAd::sponsored);
  b.field("socialContext", &FBNativeBannerAd::socialContext);
  b.field("iconImage", &FBNativeBannerAd::iconImage);
  b.field("callToActionButton", &FBNativeBannerAd::callToActionButton);
  b.field("adChoices", &FBNativeBannerAd::adChoices);
  b.method("LoadBannerAd", &FBNativeBannerAd::LoadBannerAd);
  b.method("DestroyBanner", &FBNativeBannerAd::DestroyBanner);
}

void FBNativeBannerAd::awake() { bannerID = pf::Settings::getString(kBannerIdKey, bannerID); }

void FBNativeBannerAd::LoadBannerAd() {
  // An ad already held is kept, whether it is still loading or on show: asking twice makes no
  // second request, and a new ad needs DestroyBanner first.
  if (nativeBannerAd) return;
  nativeBannerAd = pf::ads::secondaryAds().createNativeBanner(bannerID);
  nativeBannerAd->registerWithObject(gameObject());
  // The handlers test this reference before they touch the component, since the ad's events can
  // outlast it.
  pf::Ref<FBNativeBannerAd> self = this;
  nativeBannerAd->onDidLoad.subscribe([self] {
    if (self) self->loaded();
  });
  nativeBannerAd->onDidDownloadMedia.subscribe([self] {
    if (self) Log::info("Native banner ad media downloaded");
  });
  nativeBannerAd->onDidFailWithError.subscribe([self](const std::string& error) {
    if (!self) return;
    Log::info("Native banner ad failed to load with error: " + error);
    self->sendMessage(msg::kOnFBBannerFailed);
  });
  nativeBannerAd->onWillLogImpression.subscribe([self] {
    if (self) Log::info("Native banner ad logged impression.");
  });
  nativeBannerAd->onDidClick.subscribe([self] {
    if (self) Log::info("Native banner ad clicked.");
  });
  nativeBannerAd->load();
  Log::info("Native banner ad loading...");
}

void FBNativeBannerAd::DestroyBanner() {
  if (nativeBannerAd) {
    nativeBannerAd->dispose();
    // The null pointer is what lets LoadBannerAd work again and what makes a second DestroyBanner
    // do no more than log.
    nativeBannerAd.reset();
    if (ad) ad->setActive(false);
  }
  Log::info("AdViewTest was destroyed!");
}

void FBNativeBannerAd::loaded() {
  // A load reported after DestroyBanner finds no ad, and the panel stays hidden.
  if (!nativeBannerAd) return;
  if (ad) ad->setActive(true);
  // Without a button the area is null; the ad is still registered with its icon, and the label
  // step below is skipped.
  pf::GameObject* actionArea = callToActionButton ? callToActionButton->gameObject() : nullptr;
  nativeBannerAd->registerForInteraction(iconImage.get(), actionArea);
  Log::info("Native banner ad loaded.");
  if (adChoices) adChoices->setAd(nativeBannerAd);
  if (advertiserName) advertiserName->setText(nativeBannerAd->advertiserName());
  if (sponsored) sponsored->setText(nativeBannerAd->sponsoredTranslation());
  if (socialContext) socialContext->setText(nativeBannerAd->socialContext());
  if (actionArea)
    if (auto* label = actionArea->getComponentInChildren<pf::Text>(true)) label->setText(nativeBannerAd->callToAction());
  sendMessage(msg::kBannerLoaded);
}

}  // namespace kitchen
