// The loading scene: 4 s of animation, the interstitial only when the record
// asks for one, the flag cleared on every pass, and the target 0.05 s later,
// so every pass takes 4.05 s whatever the ads do.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "flow/LoadingScene.hpp"

#include <algorithm>

#include "platform/services/prepare.hpp"
#include "platform/services/resources.hpp"
#include "flow/flow_fixture.hpp"
#include "platform/ui/image.hpp"
#include "state/SceneFlow.hpp"
#include "support/temp_dir.hpp"

namespace kitchen::test {
namespace {

struct Pass {
  const char* name;
  const char* adModes;  // "" = no ads object at all
  bool flag;
  bool interstitialShown;
};
void PrintTo(const Pass& p, std::ostream* os) { *os << p.name; }

class LoadingPassTest : public FlowTest, public ::testing::WithParamInterface<Pass> {
 protected:
  // Through the main menu (which makes the ads object and asks for the first
  // interstitial), then long enough for the networks to answer.
  void prepareAds(const std::string& modes) {
    pf::Settings::setString("ads.modes", modes);
    open("MainMenuScene");
    run(1.5);
  }
  // The loading scene's first frame, and the game time of the target's load.
  struct Timing {
    double started = -1, targetLoaded = -1, shownAt = -1;
    bool shown = false;
  };
  Timing pass(bool flag) {
    pf::Events::clear();
    SceneFlow::LoadThroughLoadingScene("SelectionScene", flag);
    frames(1, kDt);  // the load happens at the end of this frame
    Timing t;
    t.started = engine->time() + kDt;
    EXPECT_TRUE(runUntilScene("SelectionScene", 6));
    for (const auto& e : pf::Events::all()) {
      if (e.kind == "scene" && e.text("name") == "SelectionScene") t.targetLoaded = e.t;
      if (e.kind == "ad" && e.text("what") == "interstitial show") {
        const pf::EventValue* ready = e.get("ready");
        if (ready && std::get_if<bool>(ready) && std::get<bool>(*ready)) {
          t.shown = true;
          t.shownAt = e.t;
        }
      }
    }
    return t;
  }
};

TEST_P(LoadingPassTest, TakesFourPointZeroFiveSecondsAndClearsTheFlag) {
  const Pass& p = GetParam();
  if (*p.adModes) {
    prepareAds(p.adModes);
  } else {
    open("SelectionScene");  // the main menu never ran: no ads object
  }
  ASSERT_EQ(countRoots("AdsManager"), *p.adModes ? 1 : 0);

  Timing first = pass(p.flag);
  EXPECT_NEAR(first.targetLoaded - first.started, 4.05, 1e-3);
  EXPECT_EQ(first.shown, p.interstitialShown);
  if (first.shown) {
    EXPECT_NEAR(first.shownAt - first.started, 4.0, 1e-3);
  }
  EXPECT_FALSE(Constants::showAdOnLoad);
  EXPECT_EQ(Constants::sceneToLoad, "SelectionScene");  // kept after the pass

  // A second pass nobody asked an ad for shows none.
  run(1.5);  // a new interstitial loads meanwhile when the network fills
  Timing second = pass(false);
  EXPECT_NEAR(second.targetLoaded - second.started, 4.05, 1e-3);
  EXPECT_FALSE(second.shown);
  EXPECT_FALSE(Constants::showAdOnLoad);
}

INSTANTIATE_TEST_SUITE_P(Loading, LoadingPassTest,
                         ::testing::Values(Pass{"FlagSetAndAnInterstitialReady", "primary=fill,secondary=fill", true, true},
                                           Pass{"FlagClearWithAnInterstitialReady", "primary=fill,secondary=fill", false,
                                                false},
                                           Pass{"FlagSetAndNothingLoaded", "primary=nofill,secondary=nofill", true, false},
                                           Pass{"FlagSetWithAdsOff", "off", true, false},
                                           Pass{"FlagSetAndNoAdsObject", "", true, false}),
                         [](const ::testing::TestParamInfo<Pass>& info) { return std::string(info.param.name); });

TEST_F(FlowTest, TheLoadingAnimationCyclesItsFramesAtItsRate) {
  Constants::sceneToLoad = "SelectionScene";
  open("LoadingScene");
  auto* loading = component<LoadingScene>("SceneManager");
  ASSERT_NE(loading, nullptr);
  ASSERT_EQ(loading->loadingSprites.size(), 6u);
  auto* image = component<pf::Image>("Canvas/Loading");
  frames(1, kDt);  // starts: the first frame shows at once
  const double start = engine->time();
  // Halfway through each frame's time, two rounds of six: the first again after the last.
  for (int k = 0; k < 12; ++k) {
    while (engine->time() < start + (k + 0.5) / loading->frameRate) frames(1, kDt);
    EXPECT_EQ(image->sprite->path(), "GameImages/LoadingScene/" + std::to_string(k % 6 + 1)) << k;
  }
}

TEST_F(FlowTest, ALoadingSceneWithNoTargetGoesToTheMainMenu) {
  open("LoadingScene");
  EXPECT_TRUE(runUntilScene("MainMenuScene", 5));
  EXPECT_FALSE(Constants::sceneToLoad.has_value());
}

// A target that cannot load (no such flavour scene, a damaged file) leads back
// to the main menu with one line, by either way of changing scene.
TEST_F(FlowTest, ATargetThatCannotLoadGoesBackToTheMainMenu) {
  const auto extra = pf::test::uniqueTempDir("scenes");
  std::filesystem::create_directories(extra / "Scenes");
  std::ofstream(extra / "Scenes" / "Damaged.json") << R"({"objects": [{"name": "A", "colour": 1}]})";
  pf::Resources::addRoot(extra.string(), true);
  struct Case {
    const char* target;
    bool throughLoading;
    const char* line;
  };
  const Case cases[] = {
      {"Dough Making Scene - Nope", true, "Unknown scene: Dough Making Scene - Nope; going to MainMenuScene"},
      {"Dough Making Scene - Nope", false, "Unknown scene: Dough Making Scene - Nope; going to MainMenuScene"},
      {"Damaged", true, "Scenes/Damaged.json: object 'A': field 'colour': unknown key; going to MainMenuScene"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.target) + (c.throughLoading ? " through loading" : " direct"));
    open("SelectionScene");
    pf::Events::clear();
    if (c.throughLoading)
      SceneFlow::LoadThroughLoadingScene(c.target, false);
    else
      SceneFlow::LoadDirect(c.target);
    EXPECT_TRUE(runUntilScene("MainMenuScene", 6));
    EXPECT_EQ(pf::Log::lines(), (std::vector<std::string>{c.line}));
    run(1);  // and it stays there
    EXPECT_EQ(scene(), "MainMenuScene");
  }
  std::filesystem::remove_all(extra);
}

}  // namespace
}  // namespace kitchen::test

namespace kitchen::test {
namespace {

// Logic-only (no renderer): the pictures are decoded and cached during the
// pass, so the target's load finds them there; the hold ends with the pass.
TEST_F(FlowTest, ThePassGetsTheTargetsPicturesReadyBeforeItLoads) {
  Constants::sceneToLoad = "MixingScene";
  open("LoadingScene");
  auto& preparer = engine->service<pf::ScenePreparer>();
  frames(1, kDt);
  EXPECT_EQ(preparer.scene(), "MixingScene");
  // The worker decodes in its own time; the test waits for it (a loaded
  // machine may take long) rather than leaning on the machine's speed.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!preparer.done() && std::chrono::steady_clock::now() < giveUp) {
    preparer.pump(2.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  run(3.9);  // the pass is still on
  EXPECT_EQ(preparer.scene(), "MixingScene");
  EXPECT_TRUE(preparer.done());
  const std::size_t ready = preparer.picturesReady();
  EXPECT_GT(ready, 3u);
  auto text = pf::Resources::text("Scenes/MixingScene.json");
  ASSERT_TRUE(text);
  std::vector<pf::SpritePtr> before;
  for (const auto& path : pf::ScenePreparer::scan(*text).pictures) before.push_back(pf::Resources::cachedSprite(path));
  EXPECT_EQ(std::count(before.begin(), before.end(), nullptr), 0);

  ASSERT_TRUE(runUntilScene("MixingScene", 1));
  EXPECT_TRUE(preparer.scene().empty());  // released once the loading scene went
  std::size_t i = 0;
  for (const auto& path : pf::ScenePreparer::scan(*text).pictures)
    EXPECT_EQ(pf::Resources::cachedSprite(path), before[i++]) << path;  // the same pictures, not decoded again
}

}  // namespace
}  // namespace kitchen::test
