/*
 * Passes button presses on to the ads manager, one manager call for each. Bind publishes the
 * handlers by name, and a panel whose adsManager is not set ignores them all.
 */
#include "ads/TestScript.hpp"

#include "ads/AdsManager.hpp"
#include "platform/core/bind.hpp"

namespace kitchen {

void TestScript::Bind(pf::TypeBuilder<TestScript>& b) {
  b.field("adsManager", &TestScript::adsManager);
  b.method("LoadBanner", &TestScript::LoadBanner);
  b.method("ShowBanner", &TestScript::ShowBanner);
  b.method("HideBanner", &TestScript::HideBanner);
  b.method("LoadInterstitial", &TestScript::LoadInterstitial);
  b.method("ShowInterstitial", &TestScript::ShowInterstitial);
  b.method("ShowVideAd", &TestScript::ShowVideAd);
}

// Makes the same request as LoadBanner, so that button repeats what has already been asked for
// here.
void TestScript::start() {
  if (adsManager) adsManager->RequestBanner();
}

void TestScript::LoadBanner() {
  if (adsManager) adsManager->RequestBanner();
}

void TestScript::ShowBanner() {
  if (adsManager) adsManager->ShowBanner();
}

void TestScript::HideBanner() {
  if (adsManager) adsManager->HideBanner();
}

void TestScript::LoadInterstitial() {
  if (adsManager) adsManager->RequestAdmobInterstitial();
}

void TestScript::ShowInterstitial() {
  if (adsManager) adsManager->ShowAdmobInterstitial();
}

// The one call that hands over this panel's own object along with the request.
void TestScript::ShowVideAd() {
  if (adsManager) adsManager->ShowClipwaveAd(gameObject(), true);
}

}  // namespace kitchen
