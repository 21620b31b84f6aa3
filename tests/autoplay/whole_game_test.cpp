// The whole game, played by the autoplayer on the headless clock: every
// flavour with every shape, from the main menu to the bites and home again.
// Each pass through the loading scene is checked against the chain of scenes
// and the hand-over flags it must carry.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "autoplay/AutoPlayer.hpp"
#include "flow/flow_fixture.hpp"
#include "game_types.hpp"
#include "support/temp_dir.hpp"

namespace kitchen::test {
namespace {

// One pass through the loading scene as the record stood when it began.
struct Pass {
  std::string from, to;
  bool showAd;
};

class WholeGameTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    pictures = pf::test::uniqueTempDir("whole-game");
    std::filesystem::remove_all(pictures);
    pf::Settings::setString("storage.root", pictures.string());
  }
  void TearDown() override {
    FlowTest::TearDown();
    std::filesystem::remove_all(pictures);
  }

  // Plays until the player is done or stuck; records every loading pass.
  void play(AutoPlayer& player, double maxSeconds) {
    std::string last = scene();
    const double end = engine->unscaledTime() + maxSeconds;
    while (!player.done() && player.failure().empty() && engine->unscaledTime() < end) {
      player.beforeFrame(kDt);
      engine->step(kDt);
      player.afterFrame();
      const std::string now = engine->scenes().loadPending() ? last : scene();
      if (now != last) {
        if (now == "LoadingScene")
          passes.push_back({last, Constants::sceneToLoad.value_or(""), Constants::showAdOnLoad});
        if (last == "DressingScene")
          batches.insert(pf::Settings::getString("Flavor", "") + " " + pf::Settings::getString("Shape", ""));
        last = now;
      }
    }
  }

  static std::vector<std::string> missingResources() {
    std::vector<std::string> out;
    for (auto& line : pf::Log::lines())
      if (line.rfind("Missing ", 0) == 0) out.push_back(line);
    return out;
  }

  std::vector<Pass> passes;
  std::set<std::string> batches;  // "Flavour Shape" of every session that reached the end
  std::filesystem::path pictures;
};

// Where each loading pass must lead from each scene, and whether it shows an ad.
const std::map<std::string, std::pair<std::string, bool>>& expectedPasses() {
  static const std::map<std::string, std::pair<std::string, bool>> m = {
      {"SelectionScene", {"Dough Making Scene - ", true}},
      {"Dough Making Scene - ", {"MixingScene", false}},
      {"MixingScene", {"RollingDoughScene", true}},
      {"RollingDoughScene", {"BakingScene", true}},
      {"BakingScene", {"DressingScene", false}},
      {"DressingScene", {"MainMenuScene", true}},
  };
  return m;
}

// Four flavours and five shapes.
constexpr int kSessions = 4 * 5;

TEST_F(WholeGameTest, EveryFlavourWithEveryShapeFromPlayToTheBitesAndHome) {
  open(engine->scenes().buildList().front());
  pf::AutoplayOptions options;
  options.sessions = kSessions;  // flavours and shapes in turn meet every pair
  AutoPlayer player(*engine, options);
  play(player, kSessions * 200.0);
  ASSERT_TRUE(player.failure().empty()) << player.failure();
  ASSERT_TRUE(player.done()) << "played " << player.sessionsPlayed() << " sessions; last step "
                             << (player.steps().empty() ? "" : player.steps().back());

  // The chain of every session, pass by pass.
  ASSERT_EQ(passes.size(), kSessions * 6u);
  std::set<std::pair<std::string, std::string>> combos;
  for (size_t s = 0; s < kSessions; ++s) {
    for (size_t i = 0; i < 6; ++i) {
      const Pass& p = passes[s * 6 + i];
      const std::string fromKey = p.from.rfind("Dough Making Scene - ", 0) == 0 ? "Dough Making Scene - " : p.from;
      auto want = expectedPasses().find(fromKey);
      ASSERT_NE(want, expectedPasses().end()) << "session " << s << " pass from " << p.from;
      if (fromKey == "SelectionScene")
        EXPECT_EQ(p.to.rfind(want->second.first, 0), 0u) << p.to;
      else
        EXPECT_EQ(p.to, want->second.first) << "from " << p.from;
      EXPECT_EQ(p.showAd, want->second.second) << "from " << p.from << " in session " << s;
    }
  }
  (void)combos;
  // Every flavour met every shape once, and every cookie was eaten (every
  // tap after the finish bites: three on the cookie, then the buttons).
  EXPECT_EQ(batches.size(), static_cast<size_t>(kSessions));
  int bites = 0;
  for (const auto& e : pf::Events::ofKind("sound"))
    if (e.text("clip") == "Sounds/bite") ++bites;
  EXPECT_GE(bites, kSessions * 3);
  EXPECT_EQ(missingResources(), std::vector<std::string>{});
}

}  // namespace
}  // namespace kitchen::test
