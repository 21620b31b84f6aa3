// Family mode over a whole autoplayed session: not one ad is asked for or
// shown, and the scenes come in the same order at the same times as in a
// session whose networks never fill (where the child, like in family mode,
// has no ad to close). With ads shown the order is the same too, and every
// loading pass takes the same time.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "autoplay/AutoPlayer.hpp"
#include "flow/flow_fixture.hpp"
#include "game_types.hpp"
#include "platform/app/runtime.hpp"
#include "platform/audio/audio.hpp"
#include "state/GameSettings.hpp"
#include "support/temp_dir.hpp"

namespace kitchen::test {
namespace {

struct SceneAt {
  std::string name;
  double t;
  bool operator==(const SceneAt&) const = default;
};

class FamilyModeSession : public FlowTest {
 protected:
  void TearDown() override {
    FlowTest::TearDown();
    std::filesystem::remove_all(pictures);
  }

  // One session on a fresh engine from the first scene, as a run of the game.
  struct Session {
    std::vector<SceneAt> scenes;
    int adEvents = 0;
    std::string failure;
  };
  enum class Ads { Shown, NeverFill, FamilyMode };
  Session playOnce(Ads ads) {
    engine.reset();
    engine = std::make_unique<pf::Engine>();
    pf::Log::setQuiet(true);
    pf::Resources::provideContent(*engine);
    Constants::sceneToLoad.reset();
    Constants::showAdOnLoad = false;
    if (auto text = pf::Resources::text("Settings/defaults.json")) pf::Settings::loadDeployment(*text);
    pf::Settings::setString("storage.root", pictures.string());
    if (ads == Ads::FamilyMode) GameSettings::setFamilyMode(true);
    if (ads == Ads::NeverFill) {
      pf::Settings::setString("ads.primary.mode", "nofill");
      pf::Settings::setString("ads.secondary.mode", "nofill");
      pf::Settings::setString("ads.video.mode", "none");
    }
    pf::installPlatform(*engine);
    registerGameTypes();
    engine->seed(7);
    Session s;
    if (!engine->scenes().readBuildList() || !engine->scenes().loadNow(engine->scenes().buildList().front())) {
      s.failure = "no first scene";
      return s;
    }
    pf::AutoplayOptions options;
    options.sessions = 1;
    AutoPlayer player(*engine, options);
    const double end = engine->unscaledTime() + 400;
    while (!player.done() && player.failure().empty() && engine->unscaledTime() < end) {
      player.beforeFrame(kDt);
      engine->step(kDt);
      player.afterFrame();
    }
    s.failure = player.done() ? player.failure() : "not done: " + player.failure();
    for (const auto& e : pf::Events::ofKind("scene")) s.scenes.push_back({e.text("name"), e.t});
    s.adEvents = static_cast<int>(pf::Events::ofKind("ad").size());
    return s;
  }

  std::filesystem::path pictures = pf::test::uniqueTempDir("family-mode");
};

// How long each visit of the loading scene lasted.
std::vector<double> loadingTimes(const std::vector<SceneAt>& scenes) {
  std::vector<double> out;
  for (size_t i = 0; i + 1 < scenes.size(); ++i)
    if (scenes[i].name == "LoadingScene") out.push_back(scenes[i + 1].t - scenes[i].t);
  return out;
}

TEST_F(FamilyModeSession, NoAdEventAndTheSameScenesAtTheSameTimes) {
  const Session shown = playOnce(Ads::Shown);
  ASSERT_EQ(shown.failure, "");
  const Session unfilled = playOnce(Ads::NeverFill);
  ASSERT_EQ(unfilled.failure, "");
  const Session family = playOnce(Ads::FamilyMode);
  ASSERT_EQ(family.failure, "");

  EXPECT_GT(shown.adEvents, 0);  // the same session would have met ads
  EXPECT_EQ(family.adEvents, 0);
  ASSERT_GT(family.scenes.size(), 10u);
  ASSERT_EQ(family.scenes.size(), unfilled.scenes.size());
  ASSERT_EQ(family.scenes.size(), shown.scenes.size());
  for (size_t i = 0; i < family.scenes.size(); ++i) {
    SCOPED_TRACE("scene " + std::to_string(i) + " " + unfilled.scenes[i].name);
    EXPECT_EQ(family.scenes[i].name, unfilled.scenes[i].name);
    EXPECT_EQ(family.scenes[i].name, shown.scenes[i].name);
    EXPECT_NEAR(family.scenes[i].t, unfilled.scenes[i].t, 1e-6);
  }
  const std::vector<double> loading = loadingTimes(family.scenes);
  ASSERT_EQ(loading.size(), 6u);
  for (double d : loading) EXPECT_NEAR(d, 4.05, 0.05);  // the loading scene still takes its time
  const std::vector<double> loadingShown = loadingTimes(shown.scenes);
  ASSERT_EQ(loadingShown.size(), loading.size());
  for (size_t i = 0; i < loading.size(); ++i) EXPECT_NEAR(loading[i], loadingShown[i], 1e-6);
}

}  // namespace
}  // namespace kitchen::test
