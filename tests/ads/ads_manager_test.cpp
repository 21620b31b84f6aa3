// The ads manager: banner hand-over, interstitial fallback and turns, the
// success action, and analytics.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "ads/AdMessages.hpp"
#include "ads/ads_fixture.hpp"
#include "platform/ads/ad_simulation.hpp"
#include "platform/ads/analytics.hpp"
#include "platform/services/settings.hpp"
#include "platform/services/web.hpp"
#include "state/GameSettings.hpp"

namespace kitchen::test {
namespace {

using pf::Settings;

class AdsManagerTest : public AdsTest {
 protected:
  void send(const std::string& message, const pf::CallArg& arg = {}) { sendMessageTo(adsObject(), message, arg); }
  // Which network's interstitial is on top ("" for none).
  static std::string shownInterstitial() {
    auto* s = dynamic_cast<pf::ads::InterstitialScreen*>(topScreen());
    return s ? pf::ads::networkName(s->look().network) : "";
  }
  static void closeAll() {
    for (auto* p : pf::ads::AdSimulation::current().presenting())
      if (auto* s = dynamic_cast<pf::ads::InterstitialScreen*>(p)) s->close();
  }
};

// Messages are sent straight to the ads object, so each row tests the manager's state alone. The
// first failure asks the other network and sets isBannerFailed; a further failure finds it set and
// asks for nothing, which is why the two-failure rows expect one request in total. Of three loads,
// the first only marks the banner as loaded and the two later ones each remove the secondary
// banner, giving 2.
TEST_F(AdsManagerTest, BannerHandOverTable) {
  struct Case {
    std::vector<std::string> messages;
    int secondaryLoads;     // FBBannerAd.LoadBanner reached the network
    int primaryRequests;    // RequestBanner reached the network
    int secondaryRemovals;  // DestroyFBBanner ran
    bool failed, loaded;
  };
  const std::vector<Case> cases = {
      {{"OnAdMobBannerFailed", "OnFBBannerFailed"}, 1, 0, 0, true, false},
      {{"OnFBBannerFailed", "OnAdMobBannerFailed"}, 0, 1, 0, true, false},
      {{"BannerLoaded"}, 0, 0, 0, false, true},
      {{"BannerLoaded", "BannerLoaded"}, 0, 0, 1, false, true},
      {{"BannerLoaded", "BannerLoaded", "BannerLoaded"}, 0, 0, 2, false, true},
      // A load clears the failure, so the next failure is handed over again.
      {{"OnFBBannerFailed", "BannerLoaded", "OnFBBannerFailed"}, 0, 2, 0, true, false},
      {{"OnAdMobBannerFailed", "OnAdMobBannerFailed", "OnAdMobBannerFailed"}, 1, 0, 0, true, false},
      {{"FBInterstitialFailed"}, 0, 0, 0, false, false},
  };
  for (const auto& c : cases) {
    std::string name;
    for (auto& m : c.messages) name += m + " ";
    SCOPED_TRACE(name);
    restart();
    loadAds();
    for (auto& m : c.messages) send(m);  // no time passes: no network answers meanwhile
    EXPECT_EQ(adCount("secondary", "banner request"), c.secondaryLoads);
    EXPECT_EQ(adCount("primary", "banner request"), c.primaryRequests);
    EXPECT_EQ(logCount("AdViewTest was destroyed!"), c.secondaryRemovals);
    EXPECT_EQ(manager().isBannerFailed, c.failed);
    EXPECT_EQ(manager().isBannerLoaded, c.loaded);
  }
}

TEST_F(AdsManagerTest, BannerFallsToTheSecondaryNetworkAfterTheRetry) {
  setModes("primary=nofill,secondary=fill");
  loadAds();
  manager().RequestBanner();
  engine->advance(3.5);  // the first load, the standard-size retry, the secondary load

  EXPECT_EQ(adCount("primary", "banner request"), 2);
  EXPECT_EQ(admob().bannerView->size(), pf::ads::AdSize::standard());
  // Two primary loads fail but one message is heard: the first failure leads to the retry without
  // telling the manager.
  EXPECT_EQ(heardNames(), (std::vector<std::string>{"OnAdMobBannerFailed"}));
  EXPECT_EQ(adCount("secondary", "banner loaded"), 1);
  ASSERT_TRUE(fbBanner().adView);
  EXPECT_TRUE(fbBanner().adView->isOnScreen());
  EXPECT_TRUE(manager().isBannerFailed);   // the secondary network never reports its load
  EXPECT_FALSE(manager().isBannerLoaded);
}

TEST_F(AdsManagerTest, WhenBothBannersFailNothingMoreIsRequested) {
  setModes("primary=nofill,secondary=error");
  loadAds();
  manager().RequestBanner();
  // Ten seconds is far longer than the hand-over needs, so networks passing the failure back and
  // forth would show up as extra requests in the counts below.
  engine->advance(10);

  EXPECT_EQ(adCount("primary", "banner request"), 2);
  EXPECT_EQ(adCount("secondary", "banner request"), 1);
  EXPECT_EQ(heardNames(), (std::vector<std::string>{"OnAdMobBannerFailed", "OnFBBannerFailed"}));
  EXPECT_TRUE(pf::Log::contains("Banner failed to load with error: Network error"));
}

// Rows fix both the ad shown and the requests the call itself causes. With primary=fill and
// secondary=error, ShowFBInterstitial asks the secondary once more, falls over to the primary's
// loaded ad and causes one primary request too, hence 1 and 1. When neither network has an ad, the
// call makes no request at all.
TEST_F(AdsManagerTest, InterstitialFallbackTable) {
  struct Case {
    const char* modes;
    const char* call;
    const char* shown;  // network, or "" for none
    int primaryRequests, secondaryRequests;  // made by the call
  };
  const std::vector<Case> cases = {
      {"primary=fill,secondary=fill", "ShowAdmobInterstitial", "primary", 1, 0},
      {"primary=nofill,secondary=fill", "ShowAdmobInterstitial", "secondary", 1, 0},
      {"primary=nofill,secondary=nofill", "ShowAdmobInterstitial", "", 0, 0},
      {"primary=fill,secondary=fill", "ShowFBInterstitial", "secondary", 0, 0},
      {"primary=fill,secondary=error", "ShowFBInterstitial", "primary", 1, 1},
      {"primary=error,secondary=nofill", "ShowFBInterstitial", "", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.modes) + " " + c.call);
    restart();
    setModes(c.modes);
    loadAds();
    settle();
    // Loading the scene has already made each network request an interstitial, so the counts are
    // taken here and subtracted; only what the call adds is compared.
    const int p0 = adCount("primary", "interstitial request"), s0 = adCount("secondary", "interstitial request");
    pf::callMethod(manager(), c.call);
    frames(1);
    EXPECT_EQ(shownInterstitial(), c.shown);
    EXPECT_EQ(adCount("primary", "interstitial request") - p0, c.primaryRequests);
    EXPECT_EQ(adCount("secondary", "interstitial request") - s0, c.secondaryRequests);
    EXPECT_FALSE(pf::Log::contains("Interstitial is not ready yet."));
    EXPECT_EQ(heardNames(), std::vector<std::string>{});  // never "FBInterstitialFailed" through the manager
  }
}

// Passing a flag at all selects the primary network; its value makes no difference, as the false
// and true cases expect the same ad.
TEST_F(AdsManagerTest, TheOtherInterstitialFormsPickTheirNetwork) {
  struct Case {
    bool hasFlag;
    bool flag;
    const char* shown;
  };
  for (const Case& c : {Case{false, false, "secondary"}, Case{true, false, "primary"}, Case{true, true, "primary"}}) {
    SCOPED_TRACE(c.hasFlag ? (c.flag ? "ShowChartboost(true)" : "ShowChartboost(false)") : "ShowChartboost()");
    restart();
    loadAds();
    settle();
    if (c.hasFlag) manager().ShowChartboost(c.flag);
    else manager().ShowChartboost();
    frames(1);
    EXPECT_EQ(shownInterstitial(), c.shown);
  }
}

// The expected counters fit one rule: add one, then go back to 1 if the result is above 2. So 1
// gives 2, 2 gives 3 and wraps to 1, 7 gives 8 and wraps to 1, and -3 gives -2. An ad is shown
// only for a stored 1 or 2, and an absent counter counts as 1, unlike a stored 0, which shows
// nothing.
TEST_F(AdsManagerTest, AdCountTurnsTable) {
  struct Case {
    std::optional<int> stored;
    const char* shown;
    int after;
  };
  const std::vector<Case> cases = {
      {std::nullopt, "primary", 2}, {1, "primary", 2}, {2, "secondary", 1}, {3, "", 1},
      {7, "", 1},                   {0, "", 1},        {-3, "", -2},        {-1, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
    restart();
    // restart keeps stored settings, so without an empty store the counter left by the previous
    // case would carry over into this one.
    Settings::openInMemory();
    if (c.stored) Settings::setInt(GameSettings::kAdCount, *c.stored);
    loadAds();
    settle();
    manager().ShowInterstitialAd();
    frames(1);
    EXPECT_EQ(shownInterstitial(), c.shown);
    // The fallback of 99 is not an expected value in any row, so a counter that was never written
    // fails here.
    EXPECT_EQ(Settings::getInt(GameSettings::kAdCount, 99), c.after);
  }
}

TEST_F(AdsManagerTest, TurnsAlternateFromAnAbsentCounter) {
  loadAds();
  settle();
  manager().ShowInterstitialAd();
  frames(1);
  EXPECT_EQ(shownInterstitial(), "primary");
  closeAll();
  frames(1);
  manager().ShowInterstitialAd();
  frames(1);
  EXPECT_EQ(shownInterstitial(), "secondary");
  EXPECT_EQ(Settings::getInt(GameSettings::kAdCount, 99), 1);
}

TEST_F(AdsManagerTest, AFailedInterstitialTakesATurnOnlyWithReachability) {
  for (int reachable : {0, 1}) {
    SCOPED_TRACE(reachable);
    restart();
    Settings::openInMemory();
    Settings::setInt(pf::Web::kReachableKey, reachable);
    loadAds();
    settle();
    manager().OnInterstitialFailed();
    frames(1);
    EXPECT_EQ(shownInterstitial(), reachable ? "primary" : "");
    // The counter is written only when a turn is taken, so its mere presence tells whether the
    // failure led to a turn; with reachability 0 the store must stay without it.
    EXPECT_EQ(Settings::hasKey(GameSettings::kAdCount), reachable == 1);
  }
}

TEST_F(AdsManagerTest, SuccessActionRunsOnceOnlyForAFinishedVideo) {
  struct Case {
    const char* videoMode;
    int runs;
    bool toast;
  };
  for (const Case& c : {Case{"finish", 1, false}, Case{"skip", 0, false}, Case{"fail", 0, false}, Case{"none", 0, true}}) {
    SCOPED_TRACE(c.videoMode);
    restart();
    setModes(std::string("video=") + c.videoMode);
    loadAds();
    settle();
    // The manager keeps the action after the video, and the action refers to this local, so
    // everything that may run it has to finish within the iteration; the next restart discards
    // that manager.
    int runs = 0;
    manager().ShowClipwaveAd([&runs] { ++runs; }, true);
    engine->advance(8);  // longer than a video
    runUiThread();
    EXPECT_EQ(runs, c.runs);
    EXPECT_EQ(toasts(), c.toast ? std::vector<std::string>{ClipwaveAdsScript::kNoVideoToast} : std::vector<std::string>{});
  }
}

TEST_F(AdsManagerTest, SuccessActionIsNotRunWhenThePlayerSkips) {
  loadAds();
  settle();
  int runs = 0;
  manager().ShowClipwaveAd([&runs] { ++runs; }, true);
  frames(2);
  ASSERT_NE(dynamic_cast<pf::ads::VideoScreen*>(topScreen()), nullptr);
  tap(pf::ads::VideoScreen::skipRect(768, 1024).centre());
  // The wait outlasts the video's full length, so a skipped video that still counted as finished
  // would have raised runs by now.
  engine->advance(8);
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(pf::Log::contains("Video was skipped."));
}

TEST_F(AdsManagerTest, CallBackMethodRunsTheStoredActionWhateverItCarries) {
  loadAds();
  send(msg::kCallBackMethod, true);  // nothing stored: nothing happens
  int runs = 0;
  // The action is stored directly, with no video, so the count depends on the message alone. The
  // flag it carries does not decide anything: whoever sends the message decides by sending it.
  manager().onVideoSuccessEvent = [&runs] { ++runs; };
  send(msg::kCallBackMethod, false);
  EXPECT_EQ(runs, 1);
  send(msg::kCallBackMethod, true);
  EXPECT_EQ(runs, 2);  // it stays stored
}

TEST_F(AdsManagerTest, AVideoForAnObjectRunsTheActionStoredEarlier) {
  loadAds();
  settle();
  int first = 0;
  manager().ShowClipwaveAd([&first] { ++first; }, true);
  engine->advance(8);
  ASSERT_EQ(first, 1);
  engine->advance(1.5);  // the next video gets ready
  // This form carries an object and no action, so the one stored by the first call runs again and
  // takes the count from 1 to 2.
  manager().ShowClipwaveAd(engine->find("Main Camera"), true);
  engine->advance(8);
  EXPECT_EQ(first, 2);
}

TEST_F(AdsManagerTest, APlainVideoNeverRewards) {
  loadAds();
  settle();
  int runs = 0;
  manager().ShowClipwaveAd([&runs] { ++runs; }, false);
  engine->advance(8);
  // The video does play to its end, as the finished event shows; with the flag false no
  // CallBackMethod is sent, and so nothing starts the action.
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(adCount("video", "video finished"), 1);
  EXPECT_EQ(heardNames(), std::vector<std::string>{});
}

TEST_F(AdsManagerTest, RewardedVideoTakesThePrimaryNetworkWhenItHasOne) {
  struct Case {
    const char* modes;
    const char* network;  // whose video played
  };
  for (const Case& c : {Case{"primary=fill", "primary"}, Case{"primary=nofill", "video"}}) {
    SCOPED_TRACE(c.modes);
    restart();
    setModes(c.modes);
    loadAds();
    settle();
    int runs = 0;
    manager().ShowRewardedVideoAd([&runs] { ++runs; });
    frames(2);
    auto* v = dynamic_cast<pf::ads::VideoScreen*>(topScreen());
    ASSERT_NE(v, nullptr);
    EXPECT_STREQ(pf::ads::networkName(v->look().network), c.network);
    engine->advance(8);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(heardNames(), (std::vector<std::string>{"CallBackMethod true"}));
  }
}

TEST_F(AdsManagerTest, StartRequestsBothInterstitials) {
  loadAds();
  EXPECT_EQ(adCount("primary", "interstitial request"), 1);
  EXPECT_EQ(adCount("secondary", "interstitial request"), 1);
  settle();
  EXPECT_TRUE(admob().IsInterLoaded());
  EXPECT_TRUE(fbInter().IsInterLoaded());
  EXPECT_TRUE(manager().IsClipwaveAdAvailabe());
}

TEST_F(AdsManagerTest, ShowAdmobInterstitialWithNothingLoadedReturnsAtOnce) {
  setModes("primary=nofill,secondary=nofill");
  loadAds();
  settle();
  // Taken after settle, when the failed loads have already been recorded, and compared before
  // another frame runs, so a difference can come only from the call.
  const auto before = pf::Events::all().size();
  manager().ShowAdmobInterstitial();
  // Only the primary adapter's readiness question was asked; nothing else happened.
  EXPECT_EQ(pf::Events::all().size(), before);
  frames(1);
  EXPECT_EQ(topScreen(), nullptr);
}

class AdsAnalytics : public AdsTest {
 protected:
  void TearDown() override {
    // The engine is torn down before the folder goes, so nothing of it is left that could still
    // write there. The name is empty in tests that made no folder, and then nothing is removed.
    AdsTest::TearDown();
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
  std::string dir;
};

TEST_F(AdsAnalytics, OneJsonLinePerEventInTheSettingsFolder) {
  dir = (std::filesystem::temp_directory_path() / ("ads-analytics-" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(dir);
  Settings::open(dir);
  loadAds();
  manager().LogEvent("Play");
  pf::callMethod(manager(), "LogEvent", std::string("Snap \"shot\""));

  std::ifstream in(dir + "/" + pf::ads::Analytics::kFileName);
  std::vector<nlohmann::json> lines;
  // Each line is parsed by itself, and parse throws on an incomplete one, so the quotes in the
  // second event must be escaped and no event may spread over two lines.
  for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::json::parse(l));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["name"], "Play");
  EXPECT_EQ(lines[0]["attributes"], (nlohmann::json{{"Event", "Play"}}));
  EXPECT_EQ(lines[1]["attributes"]["Event"], "Snap \"shot\"");
  auto events = pf::Events::ofKind("analytics");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].text("name"), "Play");
  EXPECT_EQ(nlohmann::json::parse(events[0].text("attributes")), (nlohmann::json{{"Event", "Play"}}));
  EXPECT_TRUE(pf::ads::Analytics::memoryLines().empty());
}

TEST_F(AdsAnalytics, WithoutAFolderEventsStayInMemory) {
  loadAds();
  manager().LogEvent("Rate");
  ASSERT_EQ(pf::ads::Analytics::memoryLines().size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(pf::ads::Analytics::memoryLines()[0])["attributes"]["Event"], "Rate");
  EXPECT_EQ(pf::Events::ofKind("analytics").size(), 1u);
}

}  // namespace
}  // namespace kitchen::test
