// The network adapters over the simulated networks: the banner size rule, the
// "No fill" retry, their edge cases and every log line they write.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "ads/AdMessages.hpp"
#include "ads/ClipwaveAdsRewardedButton.hpp"
#include "ads/FBNativeBannerAd.hpp"
#include "ads/ads_fixture.hpp"
#include "platform/ads/ad_simulation.hpp"
#include "platform/ads/primary_ads.hpp"
#include "platform/ads/video_ads.hpp"
#include "platform/core/bind.hpp"
#include "platform/render/scene_draw.hpp"
#include "platform/services/settings.hpp"
#include "platform/ui/screen.hpp"
#include "state/GameSettings.hpp"

namespace kitchen::test {
namespace {

using pf::Log;
using pf::Settings;
using pf::ads::AdSize;
using Lines = std::vector<std::string>;

// The log lines a step writes.
class StepLog {
 public:
  // Notes how many lines the log holds now, so that lines() can return only what came later.
  // Create it after any restart() and after the loads that are not under test, because everything
  // logged from here on counts. The log must not shrink while a StepLog is in use: lines() starts
  // reading at this offset.
  StepLog() : from_(Log::lines().size()) {}
  Lines lines() const {
    auto all = Log::lines();
    return Lines(all.begin() + static_cast<long>(from_), all.end());
  }

 private:
  std::size_t from_;
};

// Gives the level of the first log event with exactly this text. With no match it returns an empty
// string, which equals none of the levels the tables expect, so a missing line fails the check as
// well.
std::string levelOf(const std::string& text) {
  for (auto& e : pf::Events::ofKind("log"))
    if (e.text("text") == text) return e.text("level");
  return "";
}

// Searches all overlays and skips those that are not banner strips. It returns the first strip of
// the network whether or not it is shown, and null when there is none, so callers that use the
// result directly need a banner requested beforehand.
pf::ads::BannerStrip* bannerOf(const std::string& network) {
  for (auto* o : pf::Engine::current().service<pf::Overlays>().all())
    if (auto* b = dynamic_cast<pf::ads::BannerStrip*>(o))
      if (network == pf::ads::networkName(b->look().network)) return b;
  return nullptr;
}

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class AdAdapters : public AdsTest {};

// Primary network.

TEST_F(AdAdapters, BannerSizeRuleTable) {
  struct Case {
    int w, h;
    float dpi;
    AdSize size;
    int height;
  };
  // The rows sit on both sides of the density limit: portrait at 401 dpi gets the full-width
  // banner and at 400 the smart one. Landscape stays smart even at 480. The height is checked
  // apart from the size because smart banners differ: 32 in the portrait rows, 50 in the landscape
  // ones.
  const std::vector<Case> cases = {
      {768, 1024, 401, AdSize::fullWidth(50), 50}, {768, 1024, 400, AdSize::smart(), 32},
      {1024, 768, 480, AdSize::smart(), 50},       {1024, 768, 401, AdSize::smart(), 50},
      {768, 1024, 160, AdSize::smart(), 32},       {1080, 1920, 420.5f, AdSize::fullWidth(50), 50},
  };
  loadAds();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.dpi));
    pf::Screen::set(c.w, c.h, c.dpi);
    EXPECT_EQ(admob().CalculateBannerSize(), c.size);
    EXPECT_EQ(admob().CalculateBannerHeight(), c.height);
  }
}

TEST_F(AdAdapters, TheBannerIsDrawnAtTheTopAtItsSize) {
  struct Case {
    float dpi;
    float w, h;  // pixels on a 768 x 1024 screen
  };
  // A full-width banner of 50 units is scaled from a base of 160 dpi: 50 * 401 / 160 = 125.3125
  // pixels. The smart banner at 160 dpi is drawn 90 pixels high, a figure separate from the 32
  // that CalculateBannerHeight() gives for the same screen.
  for (const Case& c : {Case{401, 768, 50 * 401 / 160.0f}, Case{160, 768, 90}}) {
    SCOPED_TRACE(c.dpi);
    restart();
    // The screen has to be set before the request, since the banner's size is worked out from its
    // width, height and density.
    pf::Screen::set(768, 1024, c.dpi);
    loadAds();
    admob().RequestBanner();
    settle();
    auto* strip = bannerOf("primary");
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(strip->shown());
    const auto r = strip->rect(768, 1024);
    EXPECT_FLOAT_EQ(r.x, 0);
    EXPECT_FLOAT_EQ(r.y, 0);
    EXPECT_FLOAT_EQ(r.w, c.w);
    EXPECT_FLOAT_EQ(r.h, c.h);
    pf::DrawList list;
    pf::drawScene(list, 768, 1024);
    // rect() only says where the banner should be. Finding a solid shape with the same four
    // corners in the draw list proves that the strip really reaches the frame there.
    bool drawn = false;
    for (auto& op : list.ops())
      if (auto* s = std::get_if<pf::SolidOp>(&op)) drawn = drawn || s->corners == r.corners();
    EXPECT_TRUE(drawn);
  }
}

TEST_F(AdAdapters, NoFillRetryOnceTable) {
  struct Case {
    Lines messages;
    int standardRequests;
    int toManager;
  };
  // The first exact "No fill" is swallowed and answered with one standard-size request; every
  // later failure goes to the manager. Three in a row therefore give 1 request and 2 reports.
  // Another error is reported at once but leaves the retry unspent, as the "Network error", "No
  // fill" row shows. The match is exact: a different case or a trailing space makes it an ordinary
  // error.
  const std::vector<Case> cases = {
      {{"No fill"}, 1, 0},
      {{"No fill", "No fill"}, 1, 1},
      {{"No fill", "No fill", "No fill"}, 1, 2},
      {{"Network error"}, 0, 1},
      {{"Network error", "No fill"}, 1, 1},
      {{"no fill"}, 0, 1},
      {{"No Fill"}, 0, 1},
      {{"No fill "}, 0, 1},
  };
  for (const auto& c : cases) {
    std::string name;
    for (auto& m : c.messages) name += "[" + m + "]";
    SCOPED_TRACE(name);
    restart();
    loadAds();
    // The handler is called directly and no frame runs afterwards, so the network's answer to the
    // retry cannot add to the counts below.
    for (auto& m : c.messages) admob().HandleAdFailedToLoad(m);
    int standard = 0;
    for (auto& e : pf::Events::ofKind("ad"))
      if (e.text("what") == "banner request" && e.text("size") == "standard 320x50") ++standard;
    EXPECT_EQ(standard, c.standardRequests);
    EXPECT_EQ(static_cast<int>(heard().size()), c.toManager);
    for (auto& m : c.messages) EXPECT_TRUE(Log::contains("HandleFailedToReceiveAd event received with message: " + m));
  }
}

TEST_F(AdAdapters, RetryAndHandOverOverTheNetwork) {
  struct Case {
    const char* mode;
    int requests;
    bool retried;
  };
  // With no fill the primary network is asked twice, first at the normal size and then at the
  // standard one, before the failure is handed over. An error is handed over after one request.
  // The secondary network is set to fail too, so that the end of the chain shows up as a second
  // message.
  for (const Case& c : {Case{"primary=nofill", 2, true}, Case{"primary=error", 1, false}}) {
    SCOPED_TRACE(c.mode);
    restart();
    setModes(std::string(c.mode) + ",secondary=nofill");
    loadAds();
    admob().RequestBanner();
    engine->advance(5);
    EXPECT_EQ(adCount("primary", "banner request"), c.requests);
    // This flag records that the single retry has been used, so it stays false after a plain
    // error.
    EXPECT_EQ(admob().bannerFailedAtFirst, c.retried);
    EXPECT_EQ(heardNames(), (Lines{"OnAdMobBannerFailed", "OnFBBannerFailed"}));
  }
}

TEST_F(AdAdapters, ABannerIsRequestedAgainOnlyAfterItIsDestroyed) {
  loadAds();
  admob().RequestBanner();
  settle();
  ASSERT_TRUE(admob().isBannerLoaded);
  // A request while a banner is loaded must be ignored, so the count stays at 1. It reaches 2 only
  // after DestroyBanner() has cleared the loaded flag in both the adapter and the manager.
  admob().RequestBanner();
  EXPECT_EQ(adCount("primary", "banner request"), 1);
  manager().DestroyBanner();
  EXPECT_FALSE(admob().isBannerLoaded);
  EXPECT_FALSE(manager().isBannerLoaded);
  ASSERT_TRUE(admob().bannerView);  // the destroyed view stays referenced
  EXPECT_TRUE(admob().bannerView->isDestroyed());
  EXPECT_FALSE(admob().bannerView->isOnScreen());
  admob().RequestBanner();
  EXPECT_EQ(adCount("primary", "banner request"), 2);
}

TEST_F(AdAdapters, HideAndShowActOnThePrimaryBanner) {
  loadAds();
  manager().HideBanner();  // no view yet: nothing
  // The calls go through the manager while the checks read the adapter's own view, so the passing
  // on is tested as well.
  manager().RequestBanner();
  settle();
  ASSERT_TRUE(admob().bannerView->isOnScreen());
  manager().HideBanner();
  EXPECT_FALSE(admob().bannerView->isOnScreen());
  manager().ShowBanner();
  EXPECT_TRUE(admob().bannerView->isOnScreen());
}

TEST_F(AdAdapters, EveryBannerLoadIsReported) {
  // Set before the ads load so that it holds from the first banner. With a load inside the first
  // 1.2 seconds and a refresh every 3, the 5.2 seconds run in all have room for one refresh but
  // not for two.
  Settings::setInt(pf::ads::AdKeys::kBannerRefreshSeconds, 3);
  loadAds();
  manager().RequestBanner();
  engine->advance(1.2);
  EXPECT_EQ(heardNames(), (Lines{"BannerLoaded"}));
  engine->advance(4);  // a refresh
  EXPECT_EQ(heardNames(), (Lines{"BannerLoaded", "BannerLoaded"}));
  EXPECT_EQ(logCount("HandleAdLoaded event received."), 2);
  EXPECT_EQ(logCount("AdViewTest was destroyed!"), 1);  // the second load removed any secondary banner
}

TEST_F(AdAdapters, OneRewardGivesOneCallBackWhateverTheRequests) {
  loadAds();  // the adapter's start asked for the first video
  // Together with the request made at the start this makes three. If each request attached its
  // handlers again, one reward would call back several times.
  admob().RequestRewardBasedVideo();
  admob().RequestRewardBasedVideo();
  settle();
  ASSERT_TRUE(admob().IsVideoAdLoaded());
  admob().ShowVideoAd(adsObject());
  // Long enough for the video to run to its end and for the reward to reach the sender.
  engine->advance(8);
  EXPECT_EQ(heardNames(), (Lines{"CallBackMethod true"}));
}

TEST_F(AdAdapters, NoRewardedVideoBeforeItsFirstRequest) {
  // Loads the prefab without running a frame, so the adapter's start has not happened and
  // rewardBasedVideo is still null. IsVideoAdLoaded() has to answer false in that state too.
  loadScene(R"({"objects": [{"template": "Prefabs/AdsManager", "name": "AdsManager"}]})");
  EXPECT_FALSE(admob().IsVideoAdLoaded());
  EXPECT_EQ(admob().rewardBasedVideo, nullptr);
  frames(1);  // start asks for one
  // The request has been made by now, but its answer takes time; only settle() brings the video
  // in.
  EXPECT_FALSE(admob().IsVideoAdLoaded());
  settle();
  EXPECT_TRUE(admob().IsVideoAdLoaded());
}

TEST_F(AdAdapters, ShowVideoAdWithNothingLoadedOnlyRecordsTheSender) {
  setModes("primary=nofill");
  loadAds();
  settle();
  pf::GameObject* camera = engine->find("Main Camera");
  // The sender is stored even though nothing can be shown, so a refused call still replaces the
  // previous sender.
  admob().ShowVideoAd(camera);
  engine->advance(8);
  EXPECT_EQ(admob().callSender.get(), camera);
  EXPECT_EQ(topScreen(), nullptr);
  EXPECT_TRUE(heard().empty());
}

TEST_F(AdAdapters, PrimaryLogLines) {
  loadAds();
  // Lets the loads made at the start finish first, so that their lines stay out of the steps
  // below.
  settle();
  {
    StepLog step;
    admob().RequestBanner();
    settle();
    EXPECT_EQ(step.lines(), (Lines{"HandleAdLoaded event received."}));
  }
  {
    StepLog step;
    tap(bannerOf("primary")->rect(768, 1024).centre());
    // The network's events are delivered on a frame, so the lines of this tap need one before they
    // can be compared.
    frames(1);
    EXPECT_EQ(step.lines(), (Lines{"HandleAdOpened event received", "HandleAdLeftApplication event received",
                                   "HandleAdClosed event received"}));
  }
  {
    StepLog step;
    admob().ShowInterstitial();
    EXPECT_TRUE(step.lines().empty());  // the network answers on the next frame, never inside the call
    frames(1);
    // The card is tapped first because closing takes the ad away; the tap itself leaves the ad
    // open. Closing also makes the adapter fetch the next interstitial, which is why the list ends
    // with a loaded line after settle().
    tap(pf::ads::InterstitialScreen::cardRect(768, 1024).centre());
    tap(pf::ads::InterstitialScreen::closeRect(768, 1024).centre());
    frames(1);
    settle();
    EXPECT_EQ(step.lines(), (Lines{"HandleInterstitialOpened event received", "HandleInterstitialLeftApplication event received",
                                   "HandleInterstitialClosed event received", "HandleInterstitialLoaded event received."}));
  }
  {
    StepLog step;
    admob().ShowVideoAd(adsObject());
    frames(1);
    tap(pf::ads::VideoScreen::filmRect(768, 1024).centre());
    engine->advance(8);
    // The reward writes no line of its own, so it is checked through the sender's messages below.
    // The loaded line stands before the closed one: the next video has already arrived when this
    // one closes.
    EXPECT_EQ(step.lines(), (Lines{"HandleRewardBasedVideoOpened event received", "HandleRewardBasedVideoStarted event received",
                                   "HandleRewardBasedVideoLeftApplication event received",
                                   "HandleRewardBasedVideoLoaded event received", "HandleRewardBasedVideoClosed event received"}));
    // The banner step above has already left a message here, so the call back is counted rather
    // than the whole list compared.
    const auto names = heardNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "CallBackMethod true"), 1);  // the tap did not stop the video
  }
}

TEST_F(AdAdapters, PrimaryFailureLogLines) {
  setModes("primary=error");
  loadAds();
  settle();  // the start's loads
  EXPECT_TRUE(Log::contains("HandleInterstitialFailedToLoad event received with message: Network error"));
  EXPECT_TRUE(Log::contains("HandleRewardBasedVideoFailedToLoad event received with message: Network error"));
  StepLog step;
  // Both show calls write their line at once, while the banner's failure arrives later and so
  // comes last. The exact list also shows that asking for an ad that is not ready starts no new
  // load, which would add another failure line.
  admob().ShowInterstitial();
  admob().ShowRewardBasedVideo();
  admob().RequestBanner();
  settle();
  EXPECT_EQ(step.lines(), (Lines{"Interstitial is not ready yet.", "Reward based video ad is not ready yet.",
                                 "HandleFailedToReceiveAd event received with message: Network error"}));
}

TEST_F(AdAdapters, EveryAdEventIsRecordedBeforeTheAdapterHearsIt) {
  loadAds();
  admob().RequestBanner();
  settle();
  // Ad events and log lines share one sequence, so their positions give the order in which they
  // happened.
  const auto& all = pf::Events::all();
  int adAt = -1, logAt = -1;
  for (int i = 0; i < static_cast<int>(all.size()); ++i) {
    if (all[i].kind == "ad" && all[i].text("what") == "banner loaded") adAt = i;
    if (all[i].kind == "log" && all[i].text("text") == "HandleAdLoaded event received.") logAt = i;
  }
  // Needed before all[adAt] is read. A missing log line is caught by the next check, because logAt
  // would still be -1 and so not greater than adAt.
  ASSERT_GE(adAt, 0);
  EXPECT_LT(adAt, logAt);
  EXPECT_EQ(all[adAt].text("network"), "primary");
}

TEST_F(AdAdapters, RequestsAreTestRequestsAndChildDirectedAsDeployedOrInFamilyMode) {
  loadAds();
  const auto r = admob().createAdRequest();
  EXPECT_EQ(r.testDevices, (Lines{"SIMULATOR", "kitchen-desktop-test-device"}));
  ASSERT_TRUE(r.childDirected.has_value());
  EXPECT_TRUE(*r.childDirected);  // as shipped
  struct Case {
    int deployed, family;
    bool childDirected;
  };
  // Either switch alone is enough to mark a request child-directed; only the row with both off
  // expects false. The settings change without loading the ads again, so createAdRequest() must
  // read them on each call.
  for (const Case& c : {Case{0, 0, false}, Case{0, 1, true}, Case{1, 0, true}, Case{1, 1, true}}) {
    SCOPED_TRACE("deployed " + std::to_string(c.deployed) + ", family mode " + std::to_string(c.family));
    pf::Settings::setDeployment(AdMobScript::kChildDirectedKey, std::int64_t{c.deployed});
    pf::Settings::setInt(GameSettings::kFamilyMode, c.family);
    // This compares an optional with a plain bool, and an unset optional equals neither value. The
    // first row therefore needs an explicit false, not a missing flag.
    EXPECT_EQ(admob().createAdRequest().childDirected, c.childDirected);
  }
  EXPECT_EQ(admob().appID, "kitchen-primary-app-0001");
  // Building further requests must not start the network again.
  EXPECT_EQ(adCount("primary", "initialize"), 1);
}

// Secondary network.

TEST_F(AdAdapters, SecondaryBannerEdgeCases) {
  loadAds();
  settle();  // the start's loads
  {
    StepLog step;
    // The line is written even when there is no view to destroy, so it does not prove that a
    // banner existed.
    fbBanner().DestroyBanner();  // none yet
    EXPECT_EQ(step.lines(), (Lines{"AdViewTest was destroyed!"}));
  }
  fbBanner().LoadBanner();
  auto first = fbBanner().adView;
  // The second call must keep the view that is already there: same pointer, and still one request.
  fbBanner().LoadBanner();
  EXPECT_EQ(fbBanner().adView, first);
  EXPECT_EQ(adCount("secondary", "banner request"), 1);
  {
    StepLog step;
    settle();
    EXPECT_EQ(step.lines(), (Lines{"Banner loaded.", "Banner logged impression."}));
  }
  EXPECT_TRUE(heard().empty());  // its loads are not reported
  struct Move {
    pf::ads::SecondaryPosition to;
    float y;
  };
  // The rows are steps of one cycle on the same banner and depend on their order: bottom, custom,
  // then back to the top. The value y is the banner's upper edge, so the bottom position is 1024 -
  // 50 = 974.
  for (const Move& m : {Move{pf::ads::SecondaryPosition::Bottom, 1024 - 50}, Move{pf::ads::SecondaryPosition::Custom, 100},
                        Move{pf::ads::SecondaryPosition::Top, 0}}) {
    fbBanner().ChangePosition();
    EXPECT_EQ(fbBanner().currentAdViewPosition, m.to);
    EXPECT_FLOAT_EQ(bannerOf("secondary")->rect(768, 1024).y, m.y);
  }
  {
    StepLog step;
    tap(bannerOf("secondary")->rect(768, 1024).centre());
    frames(1);
    EXPECT_EQ(step.lines(), (Lines{"Banner clicked."}));
  }
}

TEST_F(AdAdapters, SecondaryBannerAfterAFailureNeedsADestroy) {
  setModes("secondary=nofill");
  loadAds();
  settle();  // the start's loads
  fbBanner().LoadBanner();
  {
    StepLog step;
    settle();
    EXPECT_EQ(step.lines(), (Lines{"Banner failed to load with error: No fill"}));
  }
  EXPECT_EQ(heardNames(), (Lines{"OnFBBannerFailed"}));
  EXPECT_TRUE(fbBanner().adView);  // the failed view stays
  // Any view still held blocks a new load, even one that failed, so the count stays at 1.
  // DestroyBanner() drops the view, and the next call brings the count to 2.
  fbBanner().LoadBanner();
  EXPECT_EQ(adCount("secondary", "banner request"), 1);
  fbBanner().DestroyBanner();
  EXPECT_FALSE(fbBanner().adView);
  fbBanner().LoadBanner();
  EXPECT_EQ(adCount("secondary", "banner request"), 2);
}

TEST_F(AdAdapters, SecondaryInterstitialCycleAndLogLines) {
  loadAds();
  settle();
  ASSERT_TRUE(fbInter().IsInterLoaded());
  StepLog step;
  fbInter().ShowInterstitial();
  // The flag falls inside the show call, before a frame has run, so the same ad cannot be offered
  // twice. It stays false after closing until the replacement has loaded.
  EXPECT_FALSE(fbInter().IsInterLoaded());
  frames(1);
  tap(pf::ads::InterstitialScreen::cardRect(768, 1024).centre());
  tap(pf::ads::InterstitialScreen::closeRect(768, 1024).centre());
  frames(1);
  EXPECT_FALSE(fbInter().IsInterLoaded());
  settle();
  EXPECT_TRUE(fbInter().IsInterLoaded());
  EXPECT_EQ(step.lines(), (Lines{"Interstitial ad logged impression.", "Interstitial ad clicked.", "Interstitial ad did close.",
                                 "Interstitial ad loaded."}));
  // Only the ad that was shown is disposed of; its replacement is still held.
  EXPECT_EQ(adCount("secondary", "interstitial dispose"), 1);
}

TEST_F(AdAdapters, SecondaryInterstitialWithNothingLoaded) {
  setModes("secondary=error");
  loadAds();
  settle();
  EXPECT_TRUE(Log::contains("Interstitial ad failed to load with error: Network error"));
  // With nothing loaded the adapter opens no screen and sends a failure message instead.
  fbInter().ShowInterstitial();
  frames(1);
  EXPECT_EQ(heardNames(), (Lines{"FBInterstitialFailed"}));
  EXPECT_EQ(topScreen(), nullptr);
  EXPECT_FALSE(manager().isBannerFailed);  // nobody handles it
}

TEST_F(AdAdapters, SecondaryInterstitialSaysGoodbyeWhenDestroyed) {
  loadAds();
  StepLog step;
  // There is no settle() before this, so the object goes while its first load has not been waited
  // for, and the interstitial must still be disposed of exactly once.
  pf::destroy(adsObject());
  frames(1);
  EXPECT_EQ(step.lines(), (Lines{"InterstitialAdTest was destroyed!"}));
  EXPECT_EQ(adCount("secondary", "interstitial dispose"), 1);
}

// The native banner, in a panel of the scene.

class NativeSnapshot : public pf::Component {
 public:
  // Runs while the adapter is sending its message and copies the texts and the panel's state at
  // that moment. Reading them after settle() could not show whether the panel was filled before
  // the report. It must sit on the same object as the adapter, where it looks for it.
  void BannerLoaded() {
    auto* n = gameObject()->getComponent<FBNativeBannerAd>();
    texts = n->advertiserName->getText() + "|" + n->sponsored->getText() + "|" + n->socialContext->getText() + "|" +
            n->callToActionButton->gameObject()->getComponentInChildren<pf::Text>(true)->getText();
    panelActive = n->ad->activeSelf();
  }
  void OnFBBannerFailed() { failed = true; }
  // Messages find their handlers by these names, so they must match what the adapter sends.
  static void Bind(pf::TypeBuilder<NativeSnapshot>& b) {
    b.method("BannerLoaded", &NativeSnapshot::BannerLoaded);
    b.method("OnFBBannerFailed", &NativeSnapshot::OnFBBannerFailed);
  }
  std::string texts;
  bool panelActive = false;
  bool failed = false;
};

class NativeBanner : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    // The scene text names this component, so it has to be registered before loadPanel() reads it.
    pf::registerType<NativeSnapshot>("NativeSnapshot");
  }
  void loadPanel() {
    // The text begins with a comma because it continues the object list of the ads scene. The
    // panel starts inactive, so finding it active later means that the adapter switched it on.
    loadAds(R"(,
      {"name": "Native", "components": [{"type": "FBNativeBannerAd", "ad": "Canvas/Panel",
        "advertiserName": "Canvas/Panel/Name", "sponsored": "Canvas/Panel/Sponsored", "socialContext": "Canvas/Panel/Social",
        "iconImage": "Canvas/Panel/Icon", "callToActionButton": "Canvas/Panel/Action", "adChoices": "Canvas/Panel/Mark"},
        {"type": "NativeSnapshot"}]},
      {"name": "Canvas", "rect": {"size": [768, 1024]}, "scale": 0.01, "children": [
        {"name": "Panel", "active": false, "rect": {"pos": [0, -300], "size": [700, 200]}, "children": [
          {"name": "Icon", "rect": {"pos": [-270, 0], "size": [120, 120]}},
          {"name": "Name", "rect": {"pos": [0, 50], "size": [300, 40]}, "components": [{"type": "Text"}]},
          {"name": "Sponsored", "rect": {"pos": [0, 0], "size": [300, 40]}, "components": [{"type": "Text"}]},
          {"name": "Social", "rect": {"pos": [0, -50], "size": [300, 40]}, "components": [{"type": "Text"}]},
          {"name": "Action", "rect": {"pos": [260, 0], "size": [140, 80]}, "components": [{"type": "Image"}, {"type": "Button"}],
           "children": [{"name": "Label", "rect": {"size": [140, 80]}, "components": [{"type": "Text"}]}]},
          {"name": "Mark", "rect": {"pos": [300, 80], "size": [80, 30]}, "components": [{"type": "AdInfoMark"}]}]}]})");
  }
  FBNativeBannerAd& native() { return *engine->find("Native")->getComponent<FBNativeBannerAd>(); }
  NativeSnapshot& snapshot() { return *engine->find("Native")->getComponent<NativeSnapshot>(); }
  // Canvas units to pixels on the 768 x 1024 screen.
  static pf::Vec2 px(float x, float y) { return {384 + x, 512 - y}; }
};

TEST_F(NativeBanner, LoadedFillsThePanelThenReports) {
  loadPanel();
  settle();  // the start's loads
  StepLog step;
  native().LoadBannerAd();
  native().LoadBannerAd();  // one at a time
  settle();
  EXPECT_EQ(adCount("secondary", "native banner request"), 1);
  EXPECT_TRUE(native().ad->activeSelf());
  EXPECT_EQ(snapshot().texts, "Sample advertiser|Sponsored|A simulated native ad|Learn more");  // set before the message
  EXPECT_TRUE(snapshot().panelActive);
  EXPECT_TRUE(native().adChoices->hasAd());

  pf::DrawList list;
  pf::drawScene(list, 768, 1024);  // the network draws the icon (and counts the impression)
  frames(1);
  tap(px(-270, -300));  // the icon
  tap(px(260, -300));   // the call to action
  frames(1);
  // The icon and the call to action each count as a click, hence two equal lines at the end.
  EXPECT_EQ(step.lines(), (Lines{"Native banner ad loading...", "Native banner ad loaded.", "Native banner ad media downloaded",
                                 "Native banner ad logged impression.", "Native banner ad clicked.", "Native banner ad clicked."}));
  StepLog gone;
  // Destroying hides the panel and empties the mark. The line it writes has the same text as the
  // secondary banner's, so the log alone cannot tell the two apart.
  native().DestroyBanner();
  EXPECT_FALSE(native().ad->activeSelf());
  EXPECT_FALSE(native().adChoices->hasAd());
  EXPECT_EQ(gone.lines(), (Lines{"AdViewTest was destroyed!"}));
}

TEST_F(NativeBanner, AFailedLoadKeepsThePanelHidden) {
  setModes("secondary=nofill");
  loadPanel();
  native().LoadBannerAd();
  settle();
  EXPECT_TRUE(Log::contains("Native banner ad failed to load with error: No fill"));
  // The failure reaches the other components on the object as a message, not only the log.
  EXPECT_TRUE(snapshot().failed);
  EXPECT_FALSE(native().ad->activeSelf());
}

// Video network.

TEST_F(AdAdapters, VideoStartLogLinesTable) {
  struct Case {
    std::optional<std::string> gameId;
    int supported;
    std::string line;
    std::string level;
    bool initialised;
  };
  // The row without an ID leaves the deployment setting alone and expects the one in place after
  // resetSettings(). A single space passes as an ID and lands between two ordinary spaces, which
  // makes three in a row in the line. An unsupported platform gives a warning and no start, even
  // with an ID set.
  const std::vector<Case> cases = {
      {std::nullopt, 1, "Initialize Clipwave Ads using Game ID kitchen-video-game-0001 with Test Mode enabled.", "info", true},
      {"", 1, "Failed to initialize Clipwave Ads. Game ID is null or empty.", "error", false},
      {" ", 1, "Initialize Clipwave Ads using Game ID   with Test Mode enabled.", "info", true},
      {"g-1", 0, "Unable to initialize Clipwave Ads. Platform not supported.", "warn", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    restart();
    // Deployment values set by one row would otherwise carry over into the next. They are set
    // again before loadAds() because the adapter reads them when it starts.
    resetSettings();
    if (c.gameId) Settings::setDeployment(ClipwaveAdsScript::kGameIdKey, *c.gameId);
    Settings::setDeployment(pf::ads::AdKeys::kVideoSupported, std::int64_t{c.supported});
    StepLog step;
    loadAds();
    Lines videoLines;
    // The other networks' adapters start in the same scene, so only the lines about this network
    // are compared.
    for (auto& l : step.lines())
      if (l.find("Clipwave") != std::string::npos) videoLines.push_back(l);
    EXPECT_EQ(videoLines, (Lines{c.line}));
    EXPECT_EQ(levelOf(c.line), c.level);
    EXPECT_EQ(pf::ads::videoAds().isInitialized(), c.initialised);
  }
}

TEST_F(AdAdapters, ASecondVideoAdapterFindsTheNetworkStarted) {
  // Whichever of the two adapters starts second finds the network running and only logs that.
  loadAds(R"(, {"name": "Another", "components": [{"type": "ClipwaveAdsScript"}]})");
  EXPECT_TRUE(Log::contains("Clipwave Ads is already initialized."));
}

TEST_F(AdAdapters, VideoResultsTable) {
  struct Case {
    const char* mode;
    std::string line, level;
    int callbacks;
  };
  const std::vector<Case> cases = {
      {"finish", "Video completed. User rewarded 250 credits.", "info", 1},
      {"skip", "Video was skipped.", "warn", 0},
      {"fail", "Video failed to show.", "error", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    restart();
    resetSettings();
    setModes(std::string("video=") + c.mode);
    loadAds();
    settle();
    StepLog step;
    video().ShowAd(engine->find("Main Camera"), true);
    engine->advance(8);
    EXPECT_EQ(step.lines(), (Lines{c.line}));
    EXPECT_EQ(levelOf(c.line), c.level);
    // The show is recorded in all three modes, even when the video then fails.
    EXPECT_EQ(adCount("video", "video show"), 1);
  }
}

TEST_F(AdAdapters, AFinishedRewardedVideoCallsBackOnceBeforeItsLogLine) {
  loadAds();
  settle();
  video().ShowAd(adsObject(), true);
  engine->advance(8);
  ASSERT_EQ(heardNames(), (Lines{"CallBackMethod true"}));
  const auto lines = Log::lines();
  // Each message keeps the number of log lines that existed when it arrived. Cutting the log there
  // and finding no reward line, while the whole log has one, proves that the call back came first.
  const Lines before(lines.begin(), lines.begin() + static_cast<long>(heard()[0].logLinesBefore));
  EXPECT_EQ(std::count(before.begin(), before.end(), "Video completed. User rewarded 250 credits."), 0);
  EXPECT_EQ(logCount("Video completed. User rewarded 250 credits."), 1);
}

TEST_F(AdAdapters, NoVideoReadyMeansAToastAndNoReward) {
  setModes("video=none");
  loadAds();
  settle();
  pf::GameObject* camera = engine->find("Main Camera");
  video().ShowAd(camera, true);
  // The toast is handed to the UI thread, so that queue has to run before toasts() can show it.
  runUiThread();
  EXPECT_EQ(video().callSender.get(), camera);
  EXPECT_EQ(toasts(), (Lines{"Currently no videos are available! Please try later"}));
  EXPECT_EQ(adCount("video", "video show"), 0);
  EXPECT_TRUE(heard().empty());
}

TEST_F(AdAdapters, APlainVideoShowsTheVideoPlacementWithoutCallBack) {
  for (const char* mode : {"finish", "skip", "fail"}) {
    SCOPED_TRACE(mode);
    restart();
    setModes(std::string("video=") + mode);
    loadAds();
    settle();
    // Without the reward flag even a finished video must not call back, which the "finish" row
    // covers.
    video().ShowAd(adsObject(), false);
    engine->advance(8);
    auto shows = pf::Events::ofKind("ad");
    // Stays empty when no show was recorded, so a video that never started fails the comparison as
    // well.
    std::string placement;
    for (auto& e : shows)
      if (e.text("what") == "video show") placement = e.text("placement");
    EXPECT_EQ(placement, "video");
    EXPECT_TRUE(heard().empty());
  }
}

TEST_F(AdAdapters, RewardedButtonShowsItsPlacement) {
  struct Case {
    const char* zone;
    const char* shown;
  };
  for (const Case& c : {Case{"", "video"}, Case{"rewardedVideo", "rewardedVideo"}}) {
    SCOPED_TRACE(c.shown);
    restart();
    loadAds(std::string(R"(, {"name": "Button", "components": [{"type": "ClipwaveAdsRewardedButton", "zoneId": ")") + c.zone +
            R"("}]})");
    auto* button = engine->find("Button")->getComponent<ClipwaveAdsRewardedButton>();
    // A press that comes too early is dropped and not remembered; the same button must still work
    // once a video is ready.
    button->ShowAd();  // nothing ready yet: nothing
    EXPECT_EQ(adCount("video", "video show"), 0);
    settle();
    button->ShowAd();
    std::string placement;
    for (auto& e : pf::Events::ofKind("ad"))
      if (e.text("what") == "video show") placement = e.text("placement");
    EXPECT_EQ(placement, c.shown);
  }
}

// The screens and the road of events.

TEST_F(AdAdapters, FullScreenAdsHaveBigControlsAndTakeThePointer) {
  loadAds();
  settle();
  // Sizes are in pixels on a 768 x 1024 screen: at least 200 x 100, with the right edge still
  // inside the screen.
  for (const auto& r : {pf::ads::InterstitialScreen::closeRect(768, 1024), pf::ads::VideoScreen::skipRect(768, 1024)}) {
    EXPECT_GE(r.w, 200);
    EXPECT_GE(r.h, 100);
    EXPECT_LE(r.x + r.w, 768);
  }
  manager().ShowAdmobInterstitial();
  frames(1);
  ASSERT_NE(topScreen(), nullptr);
  tap({100, 900});  // not the close button: the ad stays
  EXPECT_NE(topScreen(), nullptr);
  tap(pf::ads::InterstitialScreen::closeRect(768, 1024).centre());
  EXPECT_EQ(topScreen(), nullptr);
  frames(1);  // the close reaches the adapter on the next frame
  EXPECT_EQ(adCount("primary", "interstitial closed"), 1);
}

TEST_F(AdAdapters, AVideoCountsDownInRealTime) {
  loadAds();
  settle();
  video().ShowAd(adsObject(), true);
  frames(1);
  auto* v = dynamic_cast<pf::ads::VideoScreen*>(topScreen());
  ASSERT_NE(v, nullptr);
  // Draws the scene and returns the first text that starts with the prefix, or an empty string
  // when no countdown is on screen.
  auto countdown = [] {
    pf::DrawList list;
    pf::drawScene(list, 768, 1024);
    for (auto& op : list.ops())
      if (auto* t = std::get_if<pf::TextOp>(&op))
        if (t->text.rfind("Ends in ", 0) == 0) return t->text;
    return std::string();
  };
  EXPECT_EQ(countdown(), "Ends in 6");
  pf::Time::setTimeScale(0);  // a frozen game does not hold the video up
  engine->advance(2.5);
  // The seconds are rounded up: 6 - 2.5 leaves 3.5, shown as 4.
  EXPECT_EQ(countdown(), "Ends in 4");
  // The time scale is set through a static call, so it is put back to normal speed here.
  pf::Time::setTimeScale(1);
}

TEST_F(AdAdapters, EventsFromAnotherThreadArriveOnTheMainThread) {
  loadAds();
  auto hub = pf::ads::AdSimulation::current().hub();
  std::thread::id ranOn;
  bool ran = false;
  // The posted call only writes to these locals once a frame runs it. Since join() returns after
  // the post, ran being false shows that the call was queued and not run on the other thread.
  std::thread other([&] { hub->post([&] { ran = true, ranOn = std::this_thread::get_id(); }); });
  other.join();
  EXPECT_FALSE(ran);
  frames(1);
  EXPECT_TRUE(ran);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(AdAdapters, ModesComeFromTheCommandLineOverTheDeployment) {
  using pf::ads::FillMode;
  using pf::ads::Network;
  using pf::ads::VideoMode;
  Settings::setDeployment(pf::ads::AdKeys::kSecondaryMode, std::string("error"));
  // Spaces around a pair are ignored, and so is an unknown key. The secondary network is not named
  // here, so its deployment value still holds.
  setModes(" primary=nofill , video=skip,bogus=1");
  EXPECT_EQ(pf::ads::fillMode(Network::Primary), FillMode::NoFill);
  EXPECT_EQ(pf::ads::fillMode(Network::Secondary), FillMode::Error);
  EXPECT_EQ(pf::ads::videoMode(), VideoMode::Skip);
  // An unknown value does not stop the ads: the mode falls back to finish and the log says so.
  setModes("video=loud");
  EXPECT_EQ(pf::ads::videoMode(), VideoMode::Finish);
  EXPECT_TRUE(Log::contains("Ads: unknown mode \"loud\" for the video network (finish, skip, fail or none); using finish"));
}

}  // namespace
}  // namespace kitchen::test
