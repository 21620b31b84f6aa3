#pragma once
// Ads tests: a fresh engine with the UI, Android and ads types, the shipped
// deployment settings, an in-memory settings store, the 768 x 1024 screen at
// 160 dpi, real input routing and the bridge. The "AdsManager" object comes
// from its real template.
#include <string>
#include <vector>

#include "ads/AdMobScript.hpp"
#include "ads/AdsManager.hpp"
#include "ads/ClipwaveAdsScript.hpp"
#include "ads/FBBannerAd.hpp"
#include "ads/FBInterstitialAd.hpp"
#include "platform/ads/ad_screens.hpp"
#include "platform/bridge/ui_thread.hpp"
#include "platform/core/component.hpp"
#include "platform/ui/input.hpp"
#include "support/engine_fixture.hpp"

namespace kitchen::test {

// Sits on the ads object and writes down the protocol messages that reach it.
class AdsProbe : public pf::Component {
 public:
  void BannerLoaded() { note("BannerLoaded"); }
  void OnAdMobBannerFailed() { note("OnAdMobBannerFailed"); }
  void OnFBBannerFailed() { note("OnFBBannerFailed"); }
  void FBInterstitialFailed() { note("FBInterstitialFailed"); }
  void CallBackMethod(bool v) { note(std::string("CallBackMethod ") + (v ? "true" : "false")); }
  void note(const std::string& what);
  static void Bind(pf::TypeBuilder<AdsProbe>& b);
};
// Messages heard, in order; each entry also remembers how many log lines there were.
struct Heard {
  std::string what;
  std::size_t logLinesBefore;
};
std::vector<Heard>& heard();
std::vector<std::string> heardNames();

class AdsTest : public pf::test::EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  void setUpEngine();

  // A new engine: the networks start from nothing. Stored settings stay.
  void restart();
  // An empty store and the shipped deployment values again.
  static void resetSettings();
  // Mode settings as the command line gives them ("primary=nofill,video=skip").
  static void setModes(const std::string& modes);
  // A scene with a camera and the ads object (plus the probe); one frame runs
  // the components' starts. extraObjects: more JSON objects, comma first.
  void loadAds(const std::string& extraObjects = "");
  // Long enough for every load to answer.
  void settle() { engine->advance(1.5); }

  pf::GameObject* adsObject() const;
  AdsManager& manager() const;
  AdMobScript& admob() const;
  FBBannerAd& fbBanner() const;
  FBInterstitialAd& fbInter() const;
  ClipwaveAdsScript& video() const;

  // "ad" events of a network with this what, since the start of the test.
  static int adCount(const std::string& network, const std::string& what);
  static int logCount(const std::string& line);
  static std::vector<std::string> toasts();  // texts of "toast" events

  // The full-screen ad on top, if any.
  static pf::ads::Presentation* topScreen();
  pf::Input& input() { return engine->service<pf::Input>(); }
  // A press and release at a pixel, a frame each.
  void tap(pf::Vec2 px);
  // UI-thread work and its main-thread results, to the end.
  void runUiThread();
};

}  // namespace kitchen::test
