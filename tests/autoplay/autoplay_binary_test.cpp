// --autoplay as anyone would run it: the game binary plays one whole session
// from the splash to the bites and home again, at every screen shape, and
// leaves the driver's dump and the snapshot behind.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_game.hpp"
#include "support/temp_dir.hpp"

namespace kitchen::test {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// Each case runs the game binary in a process of its own and judges it by its exit status and by
// what it left on disk. The test empties an output folder, runs one session into it, then parses
// autoplay.json and walks its events once to gather scene names, file events and missing-resource
// lines. Those are checked against the expected chain of scenes, and the picture folder is counted
// separately. The suite at the end supplies the screen sizes.
class AutoplayBinaryTest : public ::testing::TestWithParam<const char*> {};

TEST_P(AutoplayBinaryTest, PlaysAWholeSessionAndLeavesTheDumpAndTheSnapshot) {
  const fs::path out = pf::test::uniqueTempDir("autoplay");
  fs::remove_all(out);
  fs::create_directories(out);
  const std::string pictures = (out / "pictures").string();
  // Pictures are sent below the output folder, so the count of .png files at the end sees this
  // run's alone.
  const auto run = pf::test::runGame({KITCHEN_BINARY, "--headless", "--autoplay", "--screen", GetParam(), "--seed", "7", "--step",
                                      "0.03333", "--out", out.string(), "--data", (out / "data").string(), "--set",
                                      "storage.root=" + pictures},
                                     (out / "stderr.txt").string());
  ASSERT_EQ(run.status, 0) << run.stderrText;

  std::ifstream in(out / "autoplay.json");
  const json dump = json::parse(in);
  EXPECT_EQ(dump["scene"], "MainMenuScene");
  std::vector<std::string> chain;
  int snapshots = 0;
  std::vector<std::string> missing;
  for (const auto& e : dump["events"]) {
    // Loading passes are left out, so the chain holds just the nine scenes between them, at
    // indices 0 to 8.
    if (e["kind"] == "scene" && e["name"] != "LoadingScene") chain.push_back(e["name"]);
    if (e["kind"] == "file") ++snapshots;
    // rfind with position 0 can match only at the very start, which makes it a prefix test.
    if (e["kind"] == "log" && e["text"].get<std::string>().rfind("Missing ", 0) == 0) missing.push_back(e["text"]);
  }
  // This has to stop the test on a mismatch, because the lines below index the chain and build a
  // range from its fifth entry.
  ASSERT_EQ(chain.size(), 9u);
  EXPECT_EQ(chain[0], "SplashScene");
  EXPECT_EQ(chain[1], "MainMenuScene");
  EXPECT_EQ(chain[2], "SelectionScene");
  EXPECT_EQ(chain[3].rfind("Dough Making Scene - ", 0), 0u) << chain[3];
  EXPECT_EQ(std::vector<std::string>(chain.begin() + 4, chain.end()),
            (std::vector<std::string>{"MixingScene", "RollingDoughScene", "BakingScene", "DressingScene",
                                      "MainMenuScene"}));
  EXPECT_EQ(snapshots, 1);
  EXPECT_EQ(missing, std::vector<std::string>{});
  int files = 0;
  for (auto& f : fs::recursive_directory_iterator(pictures))
    if (f.path().extension() == ".png") ++files;
  EXPECT_EQ(files, 1);
  fs::remove_all(out);
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, AutoplayBinaryTest,
                         ::testing::Values("768x1024", "720x1280", "1080x2340", "1024x768"),
                         [](const auto& info) {
                           // The parameter is copied into a string so it can be edited: "768x1024"
                           // becomes "Screen768_1024".
                           std::string s = info.param;
                           for (auto& c : s)
                             if (c == 'x') c = '_';
                           return "Screen" + s;
                         });

}  // namespace
}  // namespace kitchen::test
