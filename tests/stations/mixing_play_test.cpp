// The game binary plays the mixing station from a driver script, as anyone
// would run it: started straight at the station with a flavour set, stirred
// to the end, Next, and the pass through the loading scene.
#include <gtest/gtest.h>

#include "support/run_game.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/temp_dir.hpp"

// Runs the game as a separate process and judges it by its exit status and by what it writes to a
// temporary directory: a screenshot and one JSON dump per label. The fixture creates and removes
// that directory, dump() parses one label's file, and object() picks an entry out of it. The dumps
// are read only after the run has ended with status 0.
extern char** environ;

namespace kitchen::test {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

class MixingPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    out = pf::test::uniqueTempDir("mixing-play");
    // Emptied first, so output from an earlier run cannot pass for this one's.
    fs::remove_all(out);
    fs::create_directories(out);
  }
  void TearDown() override { fs::remove_all(out); }
  json dump(const std::string& label) const {
    std::ifstream in(out / (label + ".json"));
    return json::parse(in);
  }
  // Returns the first object whose path ends in pathEnd, or JSON null; a key looked up on that
  // null gives null again, so the expectation fails without a crash.
  static json object(const json& d, const std::string& pathEnd) {
    for (const auto& o : d["objects"]) {
      const std::string p = o["path"];
      // The size check keeps the unsigned subtraction from wrapping. For
      // "Canvas/Stage/ProgressBar" (24) and "Stage/ProgressBar" (17) the comparison starts at 7.
      if (p.size() >= pathEnd.size() && p.compare(p.size() - pathEnd.size(), pathEnd.size(), pathEnd) == 0) return o;
    }
    return nullptr;
  }
  fs::path out;
};

TEST_F(MixingPlayTest, TheBinaryStirsAMintBatchToNextAndThroughTheLoadingScene) {
  const std::string script = std::string(KITCHEN_SOURCE_DIR) + "/tests/stations/mixing_play.json";
  const std::string data = (out / "data").string(), errFile = (out / "stderr.txt").string();
  std::vector<std::string> args = {KITCHEN_BINARY, "--headless", "--scene", "MixingScene", "--set", "Flavor=Mint",
                                   "--script", script, "--out", out.string(), "--data", data, "--seed", "1"};
  const auto run = pf::test::runGame(args, errFile);
  ASSERT_EQ(run.status, 0) << run.stderrText;
  EXPECT_TRUE(fs::exists(out / "stirring.png"));

  const json start = dump("start");
  EXPECT_EQ(object(start, "BowlHolder/Mixture")["sprite"], "GameImages/MixingScene/Mint/1");
  // The bar stays hidden until the spatula first enters the bowl.
  EXPECT_EQ(object(start, "Stage/ProgressBar")["active"], false);

  const json done = dump("done");
  EXPECT_EQ(object(done, "BowlHolder/Mixture")["sprite"], "GameImages/MixingScene/Mint/6");
  EXPECT_EQ(object(done, "Front/Next")["activeInHierarchy"], true);
  EXPECT_EQ(object(done, "BowlHolder/Spatula")["active"], false);  // put away at home in the bowl
  EXPECT_EQ(done["handover"]["showAdOnLoad"], true);
  // The destination is written only when Next is pressed, later than the ad flag.
  EXPECT_TRUE(done["handover"]["sceneToLoad"].is_null());

  const json loading = dump("loading");
  EXPECT_EQ(loading["handover"]["sceneToLoad"], "RollingDoughScene");
  EXPECT_EQ(loading["handover"]["showAdOnLoad"], true);

  const json passed = dump("passed");
  EXPECT_EQ(passed["handover"]["sceneToLoad"], "RollingDoughScene");
  EXPECT_EQ(passed["handover"]["showAdOnLoad"], false);  // every pass clears it
}

}  // namespace
}  // namespace kitchen::test
