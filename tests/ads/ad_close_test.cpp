// A full-screen ad's corner button never covers the banner, and the tap that
// follows a close (a child's double tap) reaches no ad and no game button.
#include <gtest/gtest.h>

#include "ads/ads_fixture.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/overlay.hpp"
#include "platform/ui/screen.hpp"

namespace kitchen::test {
namespace {

pf::ads::BannerStrip* shownBanner() {
  for (auto* o : pf::Engine::current().service<pf::Overlays>().all())
    if (auto* b = dynamic_cast<pf::ads::BannerStrip*>(o); b && b->shown()) return b;
  return nullptr;
}

bool overlaps(const pf::ads::PxRect& a, const pf::ads::PxRect& b) {
  return a.x < b.x + b.w && a.x + a.w > b.x && a.y < b.y + b.h && a.y + a.h > b.y;
}

class AdClose : public AdsTest {};

TEST_F(AdClose, CloseAndSkipSitOnScreenBelowTheBannerAtEveryShape) {
  struct Case {
    int w, h;
    float dpi;
  };
  for (const Case& c : {Case{768, 1024, 160}, Case{720, 1280, 320}, Case{1080, 2340, 420}, Case{1024, 768, 160},
                        Case{1080, 2340, 160}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.dpi));
    restart();
    pf::Screen::set(c.w, c.h, c.dpi);
    loadAds();
    // Before the banner has loaded too: the corner is already clear of it.
    const auto early = pf::ads::InterstitialScreen::closeRect(c.w, c.h);
    admob().RequestBanner();
    settle();
    auto* banner = shownBanner();
    ASSERT_NE(banner, nullptr);
    const auto b = banner->rect(c.w, c.h);
    for (const auto& r : {pf::ads::InterstitialScreen::closeRect(c.w, c.h), pf::ads::VideoScreen::skipRect(c.w, c.h)}) {
      EXPECT_FALSE(overlaps(r, b));
      EXPECT_GE(r.x, 0);
      EXPECT_LE(r.x + r.w, c.w);
      EXPECT_LE(r.y + r.h, c.h);
      EXPECT_FLOAT_EQ(r.y, early.y);  // it does not jump when the banner arrives
      EXPECT_GE(r.h / c.dpi * 25.4f, 9.0f);  // a fingertip
    }
  }
  pf::Screen::set(768, 1024, 160);
}

TEST_F(AdClose, ATapJustAfterCloseReachesNoAd) {
  loadAds();
  admob().RequestBanner();
  admob().RequestInterstitial();
  settle();
  ASSERT_NE(shownBanner(), nullptr);
  const pf::Vec2 onBanner = shownBanner()->rect(768, 1024).centre();
  struct Case {
    double after;  // seconds from the close to the next press
    int bannerClicks;
  };
  for (const Case& c : {Case{0.0, 0}, Case{0.25, 0}, Case{0.35, 1}}) {
    SCOPED_TRACE(c.after);
    const int before = adCount("primary", "banner opened");
    admob().ShowInterstitial();
    frames(1);
    ASSERT_NE(topScreen(), nullptr);
    // The close happens on the lift of the first tap; the second press follows.
    input().queueDown(pf::ads::InterstitialScreen::closeRect(768, 1024).centre());
    frames(1);
    input().queueUp(pf::ads::InterstitialScreen::closeRect(768, 1024).centre());
    frames(1);
    ASSERT_EQ(topScreen(), nullptr);
    engine->advance(c.after);
    tap(onBanner);
    settle();
    EXPECT_EQ(adCount("primary", "banner opened") - before, c.bannerClicks);
  }
}

}  // namespace
}  // namespace kitchen::test
