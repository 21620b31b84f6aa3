// The splash on its own clock: three bounce sounds, the logo's animators
// switched off at 3.09 s, three blinks and the main menu at 3.85 s.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/SplashScene.hpp"
#include "flow/flow_fixture.hpp"
#include "platform/core/engine.hpp"
#include "platform/tween/animator.hpp"

namespace kitchen::test {
namespace {

// Runs the splash one frame at a time and holds what it does against a fixed timetable: sounds,
// the eyes' blinks, the animators' stop and the change to the main menu. The timetable counts from
// the end of the splash's first frame, so startedAt has to be set there before sinceStart() means
// anything. The other tests cover the logo's pose after the stop and a run with the sound off.
class SplashTest : public FlowTest {
 protected:
  // Game time since the splash's first frame (when its components started).
  double sinceStart() const { return engine->time() - startedAt; }
  double startedAt = 0;
};

TEST_F(SplashTest, BouncesBlinksAndLoadsTheMainMenuAt385Seconds) {
  // This value and the frame rate of 30 below differ from what the splash must set, so the checks
  // after its first frame prove that it wrote both.
  pf::Settings::setInt("isFromGamePlay", 1);
  engine->setTargetFrameRate(30);
  open("SplashScene");
  // Cleared after the splash has loaded, so the single scene event expected at the end is the main
  // menu's.
  pf::Events::clear();
  frames(1, kDt);
  startedAt = engine->time();
  EXPECT_EQ(engine->targetFrameRate(), 60);
  EXPECT_EQ(pf::Settings::getInt("isFromGamePlay", -1), 0);

  pf::GameObject* eyes = object("Canvas/Logo/Eyes");
  auto* logo = component<pf::Animator>("Canvas/Logo");
  auto* shadow = component<pf::Animator>("Canvas/LogoShadow");
  pf::Ref<SplashScene> splash = component<SplashScene>("SceneManager");
  ASSERT_TRUE(eyes && logo && shadow && splash);

  // Sample every frame until the scene changes.
  std::vector<std::pair<double, double>> eyesShown;  // [from, to)
  double animatorsOffAt = -1;
  std::vector<double> bounceAt, blinkAt;
  while (scene() == "SplashScene" && sinceStart() < 5) {
    const bool wasShown = eyes->activeSelf();
    frames(1, kDt);
    // The change of scene may have taken the splash's objects with it, so the pointers must not be
    // read after it.
    if (scene() != "SplashScene") break;
    // A blink opens with an end of -1 that is filled in when the eyes go off; one that never
    // closes keeps the -1 and fails the comparison.
    if (!wasShown && eyes->activeSelf()) eyesShown.push_back({sinceStart(), -1});
    if (wasShown && !eyes->activeSelf()) eyesShown.back().second = sinceStart();
    if (animatorsOffAt < 0 && !logo->enabled() && !shadow->enabled()) animatorsOffAt = sinceStart();
    if (splash->blinkCount == 3) {
      EXPECT_FALSE(eyes->activeSelf());
    }
  }
  for (const auto& e : pf::Events::ofKind("sound")) {
    const double t = e.t - startedAt;
    if (e.text("clip") == "Sounds/bounce") bounceAt.push_back(t);
    if (e.text("clip") == "Sounds/blink") blinkAt.push_back(t);
  }
  const double tol = 1.5 * kDt;  // a frame of 1/60 s lands on or just after each time
  ASSERT_EQ(bounceAt.size(), 3u);
  EXPECT_NEAR(bounceAt[0], 0.14, tol);
  EXPECT_NEAR(bounceAt[1], 1.07, tol);
  EXPECT_NEAR(bounceAt[2], 2.13, tol);
  ASSERT_EQ(blinkAt.size(), 3u);
  EXPECT_NEAR(animatorsOffAt, 3.09, tol);
  const std::vector<std::pair<double, double>> want = {{3.1, 3.2}, {3.35, 3.45}, {3.6, 3.7}};
  ASSERT_EQ(eyesShown.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(eyesShown[i].first, want[i].first, tol) << "blink " << i;
    EXPECT_NEAR(eyesShown[i].second, want[i].second, tol) << "blink " << i;
    EXPECT_NEAR(blinkAt[i], want[i].first, tol) << "blink sound " << i;
  }
  // The main menu, directly, in the frame of 3.85 s.
  ASSERT_EQ(scene(), "MainMenuScene");
  const auto loads = pf::Events::ofKind("scene");
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].text("how"), "direct");
  // 3.85 s is exactly 231 frames, so this can be held far tighter than the times that fall between
  // two frames.
  EXPECT_NEAR(loads[0].t - startedAt, 3.85, 1e-3);
}

TEST_F(SplashTest, TheLogoKeepsThePoseItHadWhenItsAnimatorsStopped) {
  open("SplashScene");
  frames(1, kDt);
  // Just past the stop at 3.09 s. Half a second more ends at 3.6 s, before the menu comes, so the
  // logo still exists for the second reading.
  run(3.1);
  pf::GameObject* logo = object("Canvas/Logo");
  const pf::Vec3 pos = logo->localPosition(), scale = logo->localScale(), euler = logo->localEuler();
  run(0.5);
  EXPECT_EQ(logo->localPosition(), pos);
  EXPECT_EQ(logo->localScale(), scale);
  EXPECT_EQ(logo->localEuler(), euler);
}

TEST_F(SplashTest, WithSoundOffTheSplashIsSilentAndKeepsItsTime) {
  pf::Settings::setInt("Sfx", 1);
  open("SplashScene");
  pf::Events::clear();
  EXPECT_TRUE(runUntilScene("MainMenuScene", 5));
  EXPECT_TRUE(sounds().empty());
  // Measured on the engine's own clock, which also counts the frame in which the splash starts,
  // hence the extra kDt.
  EXPECT_NEAR(engine->time(), 3.85 + kDt, 2 * kDt);
}

}  // namespace
}  // namespace kitchen::test
