// The baking station on the screen shapes it ships for, and played by the
// game binary from a driver script.
#include <gtest/gtest.h>

#include "support/run_game.hpp"

#include "support/temp_dir.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/SettingsButton.hpp"
#include "stations/baking_fixture.hpp"

extern char** environ;

namespace kitchen::test {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

struct PixelBox {
  float x0, y0, x1, y1;  // top-left pixels
};

// Where an object's rectangle lies on the screen.
PixelBox onScreen(const pf::GameObject* o) {
  const pf::LocalRect r = o->localRect();
  // Starts inside out, so the first corner replaces all four limits.
  PixelBox b{1e9f, 1e9f, -1e9f, -1e9f};
  // All four corners are converted, since the flip to top-left pixels turns the lower local edge
  // into the larger y, and a rotated object could have any corner outermost.
  for (pf::Vec3 corner : {pf::Vec3{r.x, r.y, 0}, pf::Vec3{r.x + r.w, r.y, 0}, pf::Vec3{r.x, r.y + r.h, 0},
                          pf::Vec3{r.x + r.w, r.y + r.h, 0}}) {
    const pf::Vec3 s = pf::worldToScreen(o->transformPoint(corner));
    const pf::Vec2 px = pf::screenToPixel({s.x, s.y});
    b = {std::min(b.x0, px.x), std::min(b.y0, px.y), std::max(b.x1, px.x), std::max(b.y1, px.y)};
  }
  return b;
}

// The parameter is the screen's width and height in pixels.
class BakingScreensTest : public BakingTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

// Everything a child touches or watches, at each step, lies wholly on the
// screen and below the top banner (90 dp at most).
TEST_P(BakingScreensTest, WhatTheChildNeedsIsOnTheScreenAndBelowTheBanner) {
  const auto [w, h] = GetParam();
  // At a density of 160 one dp is one pixel, so the banner's 90 dp can be checked below as 90
  // pixels.
  pf::Screen::set(w, h, 160);
  openBaking();
  run(0.6);
  auto expectShown = [&](const std::string& path) {
    const PixelBox b = onScreen(object(path));
    EXPECT_GE(b.x0, 0) << path;
    EXPECT_LE(b.x1, w) << path;
    EXPECT_GE(b.y0, 90) << path;
    EXPECT_LE(b.y1, h) << path;
  };
  expectShown("Canvas/NavCorner/NavBar/Settings");
  expectShown("Stage/OvenUnit/LidClose");
  expectShown("Stage/OvenUnit/HeatKnobOven");

  station()->OpenLid();
  // Long enough for the tray to come to rest: it waits 0.7 s and then slides for 0.75 s, 1.45 s in
  // all.
  run(1.6);
  expectShown("Stage/OvenUnit/CookiesTray");

  // The close-up, the progress bar and the Next button are switched on directly, because only
  // their place on the screen matters here, not the play that leads to them.
  object("Canvas/KnobSettings")->setActive(true);
  run(kDt);
  for (const char* part : {"Panel", "Panel/HeatDial", "Panel/TimeDial"}) expectShown(std::string("Canvas/KnobSettings/") + part);
  object("Stage/Progressbar")->setActive(true);
  expectShown("Stage/Progressbar");

  component<SettingsButton>("Canvas/NavCorner/NavBar")->ShowNextButton("DressingScene", false);
  expectShown("Canvas/NavCorner/NavBar/Front/Next");
}

INSTANTIATE_TEST_SUITE_P(Shapes, BakingScreensTest,
                         ::testing::Values(std::pair{768, 1024}, std::pair{720, 1280}, std::pair{1080, 2340},
                                           std::pair{1024, 768}),
                         [](const auto& info) {
                           // Gives names such as 768x1024; gtest accepts only letters, digits and
                           // underscores in them.
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

// The driver plays the station from the closed oven to the loading pass,
// through the game binary as anyone would run it.
TEST_F(BakingTest, TheGameBinaryBakesFromAScript) {
  const fs::path out = pf::test::uniqueTempDir("baking-play");
  // Empties the directory first, so no dump left there can be taken for one of this run.
  fs::remove_all(out);
  fs::create_directories(out);
  const std::string script = std::string(KITCHEN_SOURCE_DIR) + "/tests/stations/baking_play.json";
  const std::string data = (out / "data").string(), errFile = (out / "stderr.txt").string();
  // The flavour and shape set here are what the "start" dump must show as the active group,
  // Mint/Star.
  std::vector<std::string> args = {KITCHEN_BINARY, "--headless", "--scene", "BakingScene", "--set", "Flavor=Mint",
                                   "--set", "Shape=Star", "--script", script, "--out", out.string(),
                                   "--data", data, "--seed", "1"};
  const auto run = pf::test::runGame(args, errFile);
  // Stops here if the game failed, as its dumps would then mean little; the game's error text goes
  // into the message.
  ASSERT_EQ(run.status, 0) << run.stderrText;

  auto dump = [&](const std::string& label) {
    std::ifstream in(out / (label + ".json"));
    // A dump the script did not write leaves nothing to parse, so json::parse throws and the test
    // fails.
    return json::parse(in);
  };
  auto find = [](const json& d, const std::string& path) {
    for (const auto& o : d["objects"])
      if (o["path"] == path) return o;
    // A path that is not in the dump gives null, and null["active"] is null too, so the comparison
    // with true fails without a crash.
    return json();
  };
  EXPECT_EQ(find(dump("start"), "Stage/OvenUnit/CookiesTray/Mint/Star")["active"], true);
  EXPECT_EQ(find(dump("placed"), "Stage/OvenUnit/LidOpen/CloseDoor")["active"], true);
  EXPECT_EQ(find(dump("heatSet"), "Canvas/KnobSettings/Panel/TimeKnobHelp")["active"], true);
  EXPECT_EQ(find(dump("baking"), "Stage/Progressbar")["active"], true);
  const json done = dump("done");
  EXPECT_EQ(find(done, "Canvas/NavCorner/NavBar/Front/Next")["active"], true);
  // The same height at which the tray rests after the bake when the station is played in process.
  EXPECT_EQ(find(done, "Stage/OvenUnit/CookiesTray")["localPosition"][1], -362);
  const json loading = dump("loading");
  EXPECT_EQ(loading["scene"], "LoadingScene");
  EXPECT_EQ(loading["handover"]["sceneToLoad"], "DressingScene");
  EXPECT_EQ(loading["handover"]["showAdOnLoad"], false);
  const json passed = dump("passed");
  EXPECT_EQ(passed["handover"]["showAdOnLoad"], false);
  // Looks through the recorded events as well, since the hand-over flag alone would not show that
  // an ad had run.
  for (const auto& e : passed["events"]) EXPECT_NE(e["kind"], "ad") << e.dump();
  // Not reached when the run itself fails, so its output and error text stay on disk to be looked
  // at.
  fs::remove_all(out);
}

}  // namespace
}  // namespace kitchen::test
