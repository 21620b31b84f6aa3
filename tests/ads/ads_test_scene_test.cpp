// The AdsTest debug scene: every button is big enough for a finger and does
// what its operation says, seen from the networks' side.
#include <gtest/gtest.h>

#include "ads/ads_fixture.hpp"
#include "platform/ads/ad_simulation.hpp"
#include "platform/services/settings.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "state/GameSettings.hpp"

namespace kitchen::test {
namespace {

class AdsTestScene : public AdsTest {
 protected:
  void open() {
    ASSERT_TRUE(engine->scenes().loadNow("AdsTest")) << lastLog();
    frames(1);
  }
  // Takes the four corners of the object's area and returns the smallest upright rectangle around
  // them, in the pixels that tap and the size checks work in.
  static pf::ads::PxRect onScreen(pf::GameObject* o) {
    pf::Corners q;
    EXPECT_TRUE(pf::ads::NativeAreas::areaOnScreen(o, q));
    float x0, y0, x1, y1;
    q.bounds(x0, y0, x1, y1);
    return {x0, y0, x1 - x0, y1 - y0};
  }
  pf::GameObject* button(const std::string& name) { return engine->find("Canvas")->find("Buttons/" + name); }
  // Taps the button's real place on screen instead of calling its handler, so a button that cannot
  // be reached by touch fails the test. One more frame follows the tap's two.
  void press(const std::string& name) {
    tap(onScreen(button(name)).centre());
    frames(1);
  }
  // Takes a full-screen ad down the way a child would.
  void dismiss() {
    auto* top = topScreen();
    if (!top) return;
    if (dynamic_cast<pf::ads::VideoScreen*>(top)) tap(pf::ads::VideoScreen::skipRect(768, 1024).centre());
    else tap(pf::ads::InterstitialScreen::closeRect(768, 1024).centre());
    settle();
  }
};

TEST_F(AdsTestScene, ButtonsAreBigAndNoneHidesAnother) {
  open();
  std::vector<pf::ads::PxRect> rects;
  for (auto& child : engine->find("Canvas")->find("Buttons")->children()) {
    ASSERT_NE(child->getComponent<pf::Button>(), nullptr) << child->name();
    ASSERT_FALSE(child->getComponent<pf::Button>()->onClick.empty()) << child->name();
    const auto r = onScreen(child.get());
    // At the fixture's 160 dpi these limits are about 32 by 15 mm (96 / 160 * 25.4 = 15.2).
    EXPECT_GE(r.w, 200) << child->name();
    EXPECT_GE(r.h, 96) << child->name();
    // Each button is compared with those before it, which covers every pair once. Buttons that
    // only touch pass: one ending at x = 200 and one starting there do not overlap, since 200 <
    // 200 is false.
    for (auto& other : rects) EXPECT_FALSE(r.x < other.x + other.w && other.x < r.x + r.w && r.y < other.y + other.h && other.y < r.y + r.h);
    rects.push_back(r);
  }
  EXPECT_GE(rects.size(), 6u);
}

TEST_F(AdsTestScene, EveryButtonReachesItsNetwork) {
  open();
  EXPECT_EQ(adCount("primary", "banner request"), 1);  // the panel asks for one when it starts
  settle();
  struct Step {
    const char* button;
    const char* network;
    const char* what;
  };
  // The order matters: a banner is destroyed before LoadBanner asks for a new one, and the
  // secondary banner and the native ad are made before the steps that move or remove them.
  const std::vector<Step> steps = {
      {"HideBanner", "primary", "banner hide"},
      {"ShowBanner", "primary", "banner show"},
      {"DestroyBanner", "primary", "banner destroy"},
      {"LoadBanner", "primary", "banner request"},
      {"LoadInterstitial", "primary", "interstitial request"},
      {"ShowInterstitial", "primary", "interstitial opened"},
      {"ShowVideAd", "video", "video started"},
      {"PlainVideo", "video", "video started"},
      {"SecondaryInterstitial", "secondary", "interstitial impression"},
      {"SecondaryBanner", "secondary", "banner request"},
      {"MoveSecondaryBanner", "secondary", "banner show"},
      {"RemoveSecondaryBanner", "secondary", "banner dispose"},
      {"NativeAd", "secondary", "native banner request"},
      {"RemoveNativeAd", "secondary", "native banner dispose"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.button);
    // Some events occur more than once over the test, such as the primary banner request already
    // made at start, so each step is judged by an increase of exactly one.
    const int before = adCount(s.network, s.what);
    press(s.button);
    EXPECT_EQ(adCount(s.network, s.what), before + 1);
    dismiss();
    settle();
  }
  EXPECT_TRUE(pf::Log::contains("AdViewTest was destroyed!"));
}

TEST_F(AdsTestScene, TheNativeAdFillsItsPanel) {
  open();
  settle();
  press("NativeAd");
  settle();
  pf::GameObject* panel = engine->find("Canvas")->find("NativePanel");
  ASSERT_TRUE(panel->activeSelf());
  EXPECT_EQ(panel->find("Advertiser")->getComponent<pf::Text>()->getText(), "Sample advertiser");
  EXPECT_EQ(panel->find("Action/Label")->getComponent<pf::Text>()->getText(), "Learn more");
}

TEST_F(AdsTestScene, TakeTurnsMovesTheCounter) {
  open();
  settle();
  press("TakeTurns");
  // With no counter stored the turn is the primary's, so one press shows its ad and leaves 2. The
  // fallback of 0 would expose a counter that was never written.
  EXPECT_EQ(pf::Settings::getInt(GameSettings::kAdCount, 0), 2);
  EXPECT_EQ(adCount("primary", "interstitial opened"), 1);
}

}  // namespace
}  // namespace kitchen::test
