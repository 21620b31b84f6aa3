// The plain dough played from a driver script by the game binary, as anyone
// would run it: seven ingredients (the last one alone on the shelf), an egg
// step of two eggs, Next, and the loading pass towards mixing.
#include <gtest/gtest.h>

#include "support/run_game.hpp"

#include "support/temp_dir.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

const json* findPath(const json& dump, const std::string& path) {
  for (const auto& o : dump["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

TEST(DoughPlay, TheBinaryPlaysThePlainDoughToNextAndIntoTheLoadingScene) {
  const fs::path out = pf::test::uniqueTempDir("dough-play");
  fs::remove_all(out);
  fs::create_directories(out);
  const std::string script = std::string(KITCHEN_SOURCE_DIR) + "/tests/stations/dough_play.json";
  const std::string errFile = (out / "stderr.txt").string();
  std::vector<std::string> args = {KITCHEN_BINARY, "--headless", "--scene", "Dough Making Scene - Plain", "--script",
                                   script, "--out", out.string(), "--data", (out / "data").string(), "--seed", "1"};
  const auto run = pf::test::runGame(args, errFile);
  ASSERT_EQ(run.status, 0) << run.stderrText;
  auto dump = [&](const std::string& label) {
    std::ifstream in(out / (label + ".json"));
    return json::parse(in);
  };

  const json start = dump("start");
  EXPECT_EQ((*findPath(start, "Canvas/Shelf/Rack/Flour"))["localPosition"][0], 140);
  EXPECT_EQ((*findPath(start, "Canvas/Shelf/Rack/Sugar Spoon"))["localPosition"][0], -140);

  const json done = dump("done");
  EXPECT_TRUE((*findPath(done, "Canvas/NavBar/Front/Next"))["active"].get<bool>());
  // The odd one out stood alone: the pair before it went back out to both sides.
  EXPECT_EQ((*findPath(done, "Canvas/Shelf/Rack/Vanila Essence"))["localPosition"][0], 140);
  EXPECT_EQ((*findPath(done, "Canvas/Shelf/Rack/Eggs"))["localPosition"][0], 570);
  EXPECT_EQ((*findPath(done, "Canvas/Shelf/Rack/Milk Jug"))["localPosition"][0], -570);
  EXPECT_EQ(findPath(done, "Canvas/Shelf/Rack/Eggs/Egg"), nullptr);  // both eggs went in
  EXPECT_TRUE((*findPath(done, "Canvas/Bowl/BowlEggs/Egg2"))["active"].get<bool>());
  int applause = 0;
  for (const auto& e : done["events"])
    if (e["kind"] == "sound" && e["clip"] == "Sounds/applause") ++applause;
  EXPECT_EQ(applause, 1);

  const json loading = dump("loading");
  EXPECT_EQ(loading["scene"], "LoadingScene");
  EXPECT_EQ(loading["handover"]["sceneToLoad"], "MixingScene");
  EXPECT_EQ(loading["handover"]["showAdOnLoad"], false);
  fs::remove_all(out);
}

}  // namespace
