// The scripted driver plays a child's first minute: the splash, Play, a
// flavour, the loading scene, the dough scene, and Home back to the menu. The
// dumps it writes are checked as anyone outside the game would read them.
#include <gtest/gtest.h>

#include "support/run_game.hpp"

#include "support/temp_dir.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "flow/flow_fixture.hpp"

// Plays one JSON script from the splash to a dough scene and home again, first with the driver
// inside the test process and then by starting the game binary. The fixture gives each test an
// empty output directory, the script's dumps land there as label.json, and dump() parses them
// back, so the checks rest on the written state and not on live objects. The script must have
// ended well before a dump is read.
extern char** environ;

namespace kitchen::test {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

class PlayThroughTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    out = pf::test::uniqueTempDir("flow-play-through");
    // Emptied before use, so a dump found later was written by this run and not left over from
    // another.
    fs::remove_all(out);
    fs::create_directories(out);
  }
  void TearDown() override {
    FlowTest::TearDown();
    fs::remove_all(out);
  }
  // When the script never wrote the label, the stream yields nothing and the parser throws, which
  // fails the test.
  json dump(const std::string& label) const {
    std::ifstream in(out / (label + ".json"));
    return json::parse(in);
  }
  // Compares the whole path, so a bare name matches root objects only: "Music" does not count
  // "Canvas/Buttons/Music".
  static int objectsNamed(const json& d, const std::string& name) {
    int n = 0;
    for (const auto& o : d["objects"])
      if (o["path"] == name) ++n;
    return n;
  }
  fs::path out;
};

TEST_F(PlayThroughTest, FromTheSplashToADoughSceneAndHomeAgain) {
  open(engine->scenes().buildList().front());
  pf::Driver driver(*engine, kDt, out.string());
  ASSERT_EQ(driver.runFile(std::string(KITCHEN_SOURCE_DIR) + "/tests/flow/splash_to_dough.json"), 0)
      << driver.failure();

  const json menu = dump("menu");
  EXPECT_EQ(menu["scene"], "MainMenuScene");
  EXPECT_EQ(objectsNamed(menu, "Music"), 1);
  EXPECT_EQ(objectsNamed(menu, "AdsManager"), 1);

  const json loading = dump("loading");
  EXPECT_EQ(loading["handover"]["sceneToLoad"], "Dough Making Scene - Chocolate");
  // The flag is still up while the loading scene has just begun; the dough dump below must show it
  // cleared, while the target's name stays in the record.
  EXPECT_EQ(loading["handover"]["showAdOnLoad"], true);
  EXPECT_EQ(loading["settings"]["Flavor"], "Chocolate");

  const json dough = dump("dough");
  EXPECT_EQ(dough["scene"], "Dough Making Scene - Chocolate");
  EXPECT_EQ(dough["handover"]["showAdOnLoad"], false);
  bool station = false, cocoaOnTheShelf = false;
  for (const auto& o : dough["objects"]) {
    if (o["path"] == "SceneManager")
      for (const auto& c : o["components"]) station = station || c == "DoughMakingScene";
    if (o["path"] == "Canvas/Shelf/Rack/Cocoa Powder") cocoaOnTheShelf = true;
  }
  EXPECT_TRUE(station);
  EXPECT_TRUE(cocoaOnTheShelf);  // the chocolate dough's own ingredient

  const json home = dump("home");
  EXPECT_EQ(home["scene"], "MainMenuScene");
  EXPECT_EQ(home["handover"]["sceneToLoad"], "MainMenuScene");
  EXPECT_EQ(home["handover"]["showAdOnLoad"], false);
  EXPECT_EQ(objectsNamed(home, "Music"), 1);
  EXPECT_EQ(objectsNamed(home, "AdsManager"), 1);

  std::vector<std::string> loads;
  int interstitials = 0, musicStarts = 0;
  // Nothing clears the log on the way, so the last dump holds the events of the whole run.
  for (const auto& e : home["events"]) {
    if (e["kind"] == "scene") loads.push_back(e["name"].get<std::string>() + " (" + e["how"].get<std::string>() + ")");
    // The kind is tested first because reading an absent key of a const json is undefined; the
    // short circuit keeps other events away from those keys. A show without "ready" counts as not
    // shown.
    if (e["kind"] == "ad" && e["what"] == "interstitial show" && e.value("ready", false)) ++interstitials;
    if (e["kind"] == "sound" && e["what"] == "play" && e["clip"] == "Sounds/music") ++musicStarts;
  }
  EXPECT_EQ(loads, (std::vector<std::string>{"SplashScene (direct)", "MainMenuScene (direct)", "SelectionScene (direct)",
                                              "LoadingScene (loading)", "Dough Making Scene - Chocolate (direct)",
                                              "LoadingScene (loading)", "MainMenuScene (direct)"}));
  EXPECT_EQ(interstitials, 2);  // on the way to the dough and on the way home
  EXPECT_EQ(musicStarts, 1);    // once, on the first visit; it plays on throughout
}

// The same script against the game binary, as anyone would run it.
TEST_F(PlayThroughTest, TheGameBinaryPlaysTheSameScript) {
  const std::string script = std::string(KITCHEN_SOURCE_DIR) + "/tests/flow/splash_to_dough.json";
  // Lies inside the output directory, so it does not exist when the game starts and is removed
  // with the rest in TearDown.
  const std::string data = (out / "data").string(), errFile = (out / "stderr.txt").string();
  std::vector<std::string> args = {KITCHEN_BINARY, "--headless", "--script", script, "--out", out.string(),
                                   "--data", data, "--seed", "1"};
  const auto run = pf::test::runGame(args, errFile);
  // Asserted before the dumps are opened, so a failed run reports the game's own error text rather
  // than a parse error.
  ASSERT_EQ(run.status, 0) << run.stderrText;
  EXPECT_EQ(dump("dough")["scene"], "Dough Making Scene - Chocolate");
  EXPECT_EQ(dump("home")["scene"], "MainMenuScene");
}

}  // namespace
}  // namespace kitchen::test
