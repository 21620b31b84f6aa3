// The grown-ups' lock on the main menu: family mode switches only through
// the gate, is stored, and takes every ad with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsManager.hpp"
#include "flow/MainMenuScene.hpp"
#include "flow/flow_fixture.hpp"
#include "platform/bridge/ui_thread.hpp"
#include "platform/ui/image.hpp"
#include "shell/ParentGate.hpp"
#include "state/GameSettings.hpp"
#include "support/gate_answer.hpp"

namespace kitchen::test {
namespace {

class FamilyLockTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    pf::Settings::setDeployment(ParentGate::kEnabledKey, std::int64_t{1});
  }
  void enter() {
    open("MainMenuScene");
    run(2.0);  // the first banner has loaded
  }
  std::string lockSprite() const {
    auto* img = component<pf::Image>("Canvas/Buttons/Family");
    return img && img->sprite ? img->sprite->path() : "";
  }
  static std::vector<std::string> ads() {
    std::vector<std::string> out;
    for (const auto& e : pf::Events::ofKind("ad")) out.push_back(e.text("network") + " " + e.text("what"));
    return out;
  }
  static bool has(const std::vector<std::string>& v, const std::string& s) {
    for (const auto& x : v)
      if (x == s) return true;
    return false;
  }
  std::vector<std::string> toasts() {
    engine->service<pf::UiThread>().waitIdle();
    frames(2, kDt);
    std::vector<std::string> out;
    for (auto& e : pf::Events::ofKind("toast")) out.push_back(e.text("text"));
    return out;
  }
  AdsManager* adsManager() const { return pf::findComponent<AdsManager>(AdsManager::kObjectName); }
};

TEST_F(FamilyLockTest, OnlyTheRightAnswerSwitchesItAndTheAdsGoAndComeBack) {
  enter();
  EXPECT_TRUE(has(ads(), "primary banner loaded"));
  EXPECT_EQ(lockSprite(), "GameImages/UI/Lock");

  // A child at the lock: a wrong number, nothing changes.
  tapBound("MainMenuScene.FamilyClicked");
  ASSERT_NE(ParentGate::shown(), nullptr);
  const int wrong = ParentGate::shown()->answer()[0] == 1 ? 2 : 1;
  holdGateKey(*engine, wrong);
  EXPECT_EQ(ParentGate::shown(), nullptr);
  EXPECT_FALSE(GameSettings::familyMode());
  EXPECT_EQ(lockSprite(), "GameImages/UI/Lock");

  // A grown-up: on, the banner goes, the lock shows it.
  pf::Events::clear();
  tapBound("MainMenuScene.FamilyClicked");
  ASSERT_TRUE(answerGate(*engine));
  EXPECT_TRUE(GameSettings::familyMode());
  EXPECT_EQ(pf::Settings::getInt(GameSettings::kFamilyMode), 1);
  EXPECT_EQ(lockSprite(), "GameImages/UI/LockOn");
  EXPECT_TRUE(has(ads(), "primary banner destroy"));
  EXPECT_EQ(toasts(), std::vector<std::string>{"Family mode on: no ads"});

  // Nothing asks for or shows an ad now, the banner's refresh time included.
  pf::Events::clear();
  adsManager()->ShowInterstitialAd();
  adsManager()->ShowAdmobInterstitial();
  adsManager()->ShowClipwaveAd([] {}, true);
  adsManager()->RequestBanner();
  EXPECT_FALSE(adsManager()->IsClipwaveAdAvailabe());
  run(70);
  EXPECT_EQ(ads(), std::vector<std::string>{});

  // Off again: the menu's first ads are asked for once more.
  tapBound("MainMenuScene.FamilyClicked");
  ASSERT_TRUE(answerGate(*engine));
  EXPECT_FALSE(GameSettings::familyMode());
  EXPECT_EQ(lockSprite(), "GameImages/UI/Lock");
  run(2.0);
  EXPECT_TRUE(has(ads(), "primary banner request"));
  EXPECT_TRUE(has(ads(), "primary interstitial request"));
}

TEST_F(FamilyLockTest, AGameStartedInFamilyModeNeverTouchesTheNetworks) {
  GameSettings::setFamilyMode(true);
  open("SplashScene");
  ASSERT_TRUE(runUntilScene("MainMenuScene", 20));
  run(5);
  EXPECT_EQ(lockSprite(), "GameImages/UI/LockOn");
  EXPECT_EQ(ads(), std::vector<std::string>{});
  EXPECT_NE(adsManager(), nullptr);
}

}  // namespace
}  // namespace kitchen::test
