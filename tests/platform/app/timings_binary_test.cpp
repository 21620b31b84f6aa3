// --timings: the benchmarks' figures of a run, kept out of the game's state.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "support/run_game.hpp"
#include "support/temp_dir.hpp"

namespace {

TEST(TimingsBinary, NamesEachSceneWithItsLoadAndBusiestFrameAndTheMemory) {
  const auto dir = pf::test::uniqueTempDir("timings");
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "t.json").string();
  // The splash hands over to the main menu after 3.85 s.
  const auto run = pf::test::runGame({KITCHEN_BINARY, "--headless", "--seconds", "4.5", "--data", (dir / "d").string(),
                                      "--ads", "off", "--timings", file},
                                     (dir / "err.txt").string());
  ASSERT_EQ(run.status, 0) << run.stderrText;
  std::ifstream in(file);
  auto j = nlohmann::json::parse(in);
  for (const char* scene : {"SplashScene", "MainMenuScene"}) {
    const auto& s = j["scenes"][scene];
    EXPECT_EQ(s["visits"], 1) << scene;
    EXPECT_GT(s["firstLoadMs"].get<double>(), 0) << scene;
    EXPECT_GT(s["busiestFrameMs"].get<double>(), 0) << scene;
    // The load's steps, each within it.
    double steps = s["firstFrameMs"].get<double>();
    for (const char* step : {"firstParseMs", "firstBuildMs", "firstAwakeMs"}) {
      EXPECT_GE(s[step].get<double>(), 0) << scene << " " << step;
      steps += s[step].get<double>();
    }
    EXPECT_LE(steps, s["firstLoadMs"].get<double>() + 0.01) << scene;
  }
  EXPECT_GT(j["scenes"]["SplashScene"]["frames"].get<int>(), 200);  // 3.85 s at 60 a second
  EXPECT_GT(j["rendererWarmUpMs"].get<double>(), 0);  // offscreen GL builds its draw code at start
  ASSERT_FALSE(j["rssMb"].empty());
  EXPECT_GT(j["rssMb"][0][1].get<double>(), 1.0);
  std::filesystem::remove_all(dir);
}

}  // namespace
