// The game binary plays the rolling station from a driver script, started
// straight at the station with a flavour stored: roll, choose the heart, cut
// four cookies, Next, and the pass through the loading scene. The dumps are
// read as anyone outside the game would read them.
#include <gtest/gtest.h>

#include "support/run_game.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.hpp"

// Runs the game as a child process and judges it only by its exit status, the JSON dumps and the
// screenshots it leaves in a temporary directory. The fixture's output path ties the steps
// together: the binary writes there, the dumps are read back from there, and teardown deletes it.
// The binary must therefore have run before a dump is read.
extern char** environ;

namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

class RollingPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    out = pf::test::uniqueTempDir("rolling-play");
    // Cleared first, so that a dump or screenshot left by an earlier run cannot pass for one of
    // this run.
    fs::remove_all(out);
    fs::create_directories(out);
  }
  void TearDown() override { fs::remove_all(out); }

  // Runs the binary; returns its exit status and keeps what it wrote on stderr.
  int play(const std::vector<std::string>& extra) {
    // The data directory lies inside the output directory, so it is removed with it; the caller's
    // arguments go last.
    std::vector<std::string> args = {KITCHEN_BINARY, "--headless", "--scene", "RollingDoughScene",
                                     "--script", std::string(KITCHEN_SOURCE_DIR) + "/tests/stations/rolling_play.json",
                                     "--out", out.string(), "--data", (out / "data").string(), "--seed", "1"};
    args.insert(args.end(), extra.begin(), extra.end());
    const auto run = pf::test::runGame(args, (out / "stderr.txt").string());
    errText = run.stderrText;
    return run.status;
  }
  // A missing or malformed dump makes the parse throw, which fails the test at that point.
  json dump(const std::string& label) const {
    std::ifstream in(out / (label + ".json"));
    return json::parse(in);
  }
  // The pointer leads into the given dump, so that dump must outlive it; null when no object has
  // the path.
  static const json* at(const json& d, const std::string& path) {
    for (const auto& o : d["objects"])
      if (o["path"] == path) return &o;
    return nullptr;
  }

  fs::path out;
  std::string errText;
};

TEST_F(RollingPlayTest, TheBinaryRollsCutsAndGoesOnToTheOven) {
  ASSERT_EQ(play({"--set", "Flavor=Mint"}), 0) << errText;

  const json shapes = dump("shapes");
  EXPECT_EQ((*at(shapes, "Canvas/Stage/Dough"))["sprite"], "GameImages/RollingDoughScene/Dough/Mint/4");
  EXPECT_EQ((*at(shapes, "Canvas/Stage/ProgressBar"))["active"], false);
  EXPECT_NEAR((*at(shapes, "Canvas/Stage/Shapes"))["localPosition"][0].get<double>(), 0, 1e-3);
  // The shape is stored at the tap, so there is none while the panel still waits.
  EXPECT_FALSE(shapes["settings"].contains("Shape"));

  const json done = dump("done");
  EXPECT_EQ(done["settings"]["Shape"], "Heart");
  EXPECT_EQ(done["handover"]["showAdOnLoad"], true);
  // The ad flag is set when Next appears, but the target scene only when it is pressed.
  EXPECT_TRUE(done["handover"]["sceneToLoad"].is_null());
  EXPECT_EQ((*at(done, "Canvas/NavBarPlace/NavBar/Front/Next"))["active"], true);
  for (int i = 1; i <= 4; ++i) {
    const json* b = at(done, "Canvas/Stage/BiscuitCuttingHelp/Heart Guide/Biscuit " + std::to_string(i));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ((*b)["sprite"], "GameImages/RollingDoughScene/Biscuits/Mint/Heart") << i;
  }

  const json loading = dump("loading");
  EXPECT_EQ(loading["scene"], "LoadingScene");
  EXPECT_EQ(loading["handover"]["sceneToLoad"], "BakingScene");
  EXPECT_EQ(loading["handover"]["showAdOnLoad"], true);

  const json passed = dump("passed");
  // Passing through the loading scene clears the ad flag and leaves the target in place.
  EXPECT_EQ(passed["handover"]["showAdOnLoad"], false);
  EXPECT_EQ(passed["handover"]["sceneToLoad"], "BakingScene");
  int cutterStamps = 0, applause = 0, rollingStarts = 0;
  // Stamps are counted whatever their kind of playback, while the other two count only starts.
  // Rolling starts again with each new contact on the dough, hence only a lower bound.
  for (const auto& e : passed["events"]) {
    if (e["kind"] != "sound") continue;
    if (e["clip"] == "Sounds/cutter") ++cutterStamps;
    if (e["clip"] == "Sounds/applause" && e["what"] == "play") ++applause;
    if (e["clip"] == "Sounds/rolling" && e["what"] == "play") ++rollingStarts;
  }
  EXPECT_EQ(cutterStamps, 4);
  EXPECT_EQ(applause, 1);
  EXPECT_GE(rollingStarts, 1);
  for (const char* shot : {"start.png", "rolling.png", "shapes.png", "cutter.png", "cutting.png", "done.png"})
    EXPECT_TRUE(fs::is_regular_file(out / shot)) << shot;
}

}  // namespace
