/*
 * Builds and rebuilds the engine that the ads tests run on, and gives them one way to drive it and
 * to read what the ads did. Setup and restart both go through setUpEngine, which loads content and
 * deployment values, registers the component types and then attaches input, bridge and ads. Tests
 * then load the ads object from its template, advance frames or tap, and judge the outcome by
 * recorded events, log lines and the messages a probe component writes to one process-wide list.
 * That list outlives the engine, so it is emptied around each test and at each restart.
 */
#include "ads/ads_fixture.hpp"

#include <cstdint>

#include "game_types.hpp"
#include "platform/ads/ad_simulation.hpp"
#include "platform/bridge/bridge.hpp"
#include "platform/core/bind.hpp"
#include "platform/services/resources.hpp"
#include "platform/services/settings.hpp"
#include "platform/ui/screen.hpp"
#include "platform/app/runtime.hpp"

namespace kitchen::test {

std::vector<Heard>& heard() {
  static std::vector<Heard> h;
  return h;
}

std::vector<std::string> heardNames() {
  std::vector<std::string> out;
  for (auto& h : heard()) out.push_back(h.what);
  return out;
}

void AdsProbe::note(const std::string& what) { heard().push_back({what, pf::Log::lines().size()}); }

void AdsProbe::Bind(pf::TypeBuilder<AdsProbe>& b) {
  b.method("BannerLoaded", &AdsProbe::BannerLoaded);
  b.method("OnAdMobBannerFailed", &AdsProbe::OnAdMobBannerFailed);
  b.method("OnFBBannerFailed", &AdsProbe::OnFBBannerFailed);
  b.method("FBInterstitialFailed", &AdsProbe::FBInterstitialFailed);
  b.method("CallBackMethod", &AdsProbe::CallBackMethod);
}

namespace {

void loadShippedDeployment() {
  auto text = pf::Resources::text("Settings/defaults.json");
  // A failed ASSERT returns from this helper alone, so a missing or refused file leaves the gate
  // setting below untouched while the caller carries on with the failure recorded.
  ASSERT_TRUE(text.has_value());
  std::string why;
  ASSERT_TRUE(pf::Settings::loadDeployment(*text, &why)) << why;
  // These tests follow what a click does; the gate before it has tests of its own.
  pf::Settings::setDeployment("gate.enabled", std::int64_t{0});
}

void hook(pf::Engine& e) {
  e.frame.input = &e.service<pf::Input>();
  pf::attachBridge(e);
  pf::ads::attachAds(e);
}

}  // namespace

void AdsTest::resetSettings() {
  pf::Settings::openInMemory();
  loadShippedDeployment();
}

void AdsTest::SetUp() {
  EngineTest::SetUp();
  setUpEngine();
}

void AdsTest::TearDown() {
  EngineTest::TearDown();
  heard().clear();
}

void AdsTest::restart() {
  // Settings are copied before the engine goes and put back before setUpEngine, which then loads
  // the deployment values again. The old engine is destroyed first, so the two never exist side by
  // side.
  const auto stored = pf::Settings::all();
  engine.reset();
  heard().clear();
  engine = std::make_unique<pf::Engine>();
  pf::Log::setQuiet(true);
  pf::test::restoreSettings(stored);
  setUpEngine();
}

void AdsTest::setUpEngine() {
  pf::Resources::provideContent(*engine);
  loadShippedDeployment();
  pf::registerPlatformTypes();
  registerGameTypes();
  pf::registerType<AdsProbe>("AdsProbe");
  heard().clear();
  hook(*engine);
}

void AdsTest::setModes(const std::string& modes) { pf::Settings::setString(pf::ads::AdKeys::kModes, modes); }

void AdsTest::loadAds(const std::string& extraObjects) {
  loadScene(R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    {"template": "Prefabs/AdsManager", "name": "AdsManager",
     "overrides": {"": {"components": [{"type": "AdsProbe"}]}}})" +
            extraObjects + "]}");
  frames(1);
}

pf::GameObject* AdsTest::adsObject() const { return engine->find("AdsManager"); }
AdsManager& AdsTest::manager() const { return *adsObject()->getComponent<AdsManager>(); }
AdMobScript& AdsTest::admob() const { return *adsObject()->getComponent<AdMobScript>(); }
FBBannerAd& AdsTest::fbBanner() const { return *adsObject()->getComponent<FBBannerAd>(); }
FBInterstitialAd& AdsTest::fbInter() const { return *adsObject()->getComponent<FBInterstitialAd>(); }
ClipwaveAdsScript& AdsTest::video() const { return *adsObject()->getComponent<ClipwaveAdsScript>(); }

int AdsTest::adCount(const std::string& network, const std::string& what) {
  int n = 0;
  for (auto& e : pf::Events::ofKind("ad"))
    if (e.text("network") == network && e.text("what") == what) ++n;
  return n;
}

int AdsTest::logCount(const std::string& line) {
  int n = 0;
  for (auto& l : pf::Log::lines())
    if (l == line) ++n;
  return n;
}

std::vector<std::string> AdsTest::toasts() {
  std::vector<std::string> out;
  for (auto& e : pf::Events::ofKind("toast")) out.push_back(e.text("text"));
  return out;
}

pf::ads::Presentation* AdsTest::topScreen() {
  auto shows = pf::ads::AdSimulation::current().presenting();
  return shows.empty() ? nullptr : shows.back();
}

void AdsTest::tap(pf::Vec2 px) {
  // The press and the lift get separate frames, so the press is handled before the lift arrives.
  input().queueDown(px);
  frames(1);
  input().queueUp(px);
  frames(1);
}

void AdsTest::runUiThread() {
  auto& ui = engine->service<pf::UiThread>();
  // A result may post more work (the clipboard's confirmation toast).
  for (int i = 0; i < 4; ++i) {
    ui.waitIdle();
    frames(1);
  }
}

}  // namespace kitchen::test
