// A tap on any ad, banner or full screen, asks the grown-ups' gate before
// the ad may leave the game; the ad waits behind the gate and is back after.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "ads/AdsManager.hpp"
#include "ads/ads_fixture.hpp"
#include "platform/ads/ad_screens.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/ui/scene_draw.hpp"
#include "platform/services/settings.hpp"
#include "platform/ui/overlay.hpp"
#include "shell/ParentGate.hpp"
#include "support/gate_answer.hpp"

namespace kitchen::test {
namespace {

class AdClickGate : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    pf::Settings::setDeployment(ParentGate::kEnabledKey, std::int64_t{1});
  }
  bool heldBack() { return engine->service<pf::Overlays>().heldBack(); }
  // Ads drawn on the frame (a banner by its marker, a full-screen ad by its title).
  static int adsDrawn() {
    pf::DrawList list;
    pf::drawScene(list, 768, 1024);
    int n = 0;
    for (auto& op : list.ops())
      if (auto* t = std::get_if<pf::TextOp>(&op); t && (t->text == "Test" || t->text == "Interstitial ad")) ++n;
    return n;
  }
};

TEST_F(AdClickGate, EveryAdClickWaitsForTheGateAndOnlyTheRightAnswerLetsItThrough) {
  struct Case {
    const char* name;
    std::function<void()> show;
    pf::Vec2 click;
    const char* network;
    const char* through;  // the ad event of a click that left the game
    bool fullScreen;
  };
  const pf::Vec2 card = pf::ads::InterstitialScreen::cardRect(768, 1024).centre();
  const std::vector<Case> cases = {
      {"primary interstitial", [this] { manager().ShowAdmobInterstitial(); }, card, "primary",
       "interstitial left application", true},
      {"secondary interstitial", [this] { manager().ShowFBInterstitial(); }, card, "secondary",
       "interstitial clicked", true},
      {"primary banner",
       [this] {
         manager().RequestBanner();
         settle();
       },
       {384, 20}, "primary", "banner left application", false},
  };
  loadAds();
  settle();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.show();
    frames(1);
    if (c.fullScreen) {
      ASSERT_NE(topScreen(), nullptr);
    }
    for (bool right : {false, true}) {
      SCOPED_TRACE(right ? "the right answer" : "a wrong answer");
      const int before = adCount(c.network, c.through);
      tap(c.click);
      ASSERT_NE(ParentGate::shown(), nullptr);
      EXPECT_TRUE(heldBack());  // the ad waits behind the gate, out of reach
      EXPECT_EQ(adsDrawn(), 0);
      frames(2);
      EXPECT_EQ(adCount(c.network, c.through), before);
      if (right) {
        ASSERT_TRUE(answerGate(*engine));
      } else {
        holdGateKey(*engine, ParentGate::shown()->answer()[0] == 1 ? 2 : 1);
      }
      frames(2);
      EXPECT_EQ(ParentGate::shown(), nullptr);
      EXPECT_FALSE(heldBack());
      EXPECT_GT(adsDrawn(), 0);
      EXPECT_EQ(adCount(c.network, c.through), before + (right ? 1 : 0));
      if (c.fullScreen) {
        EXPECT_NE(topScreen(), nullptr);
      }
    }
    if (c.fullScreen) {
      tap(pf::ads::InterstitialScreen::closeRect(768, 1024).centre());
      frames(60);  // a closed ad keeps the taps of its last moment
      EXPECT_EQ(topScreen(), nullptr);
    }
  }
}

}  // namespace
}  // namespace kitchen::test
