// The real scenes under faults: every ad network failing, scenes entered
// directly with nothing persistent around them, hostile flavour and shape
// settings, and damaged assets. The game runs on in every case.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "autoplay/AutoPlayer.hpp"
#include "flow/flow_fixture.hpp"
#include "platform/ads/ad_config.hpp"
#include "platform/ui/image.hpp"
#include "support/temp_dir.hpp"

namespace kitchen::test {
namespace {

namespace fs = std::filesystem;

// What a component threw, as the engine logged it.
std::vector<std::string> exceptions() {
  std::vector<std::string> out;
  for (auto& line : pf::Log::lines())
    if (line.rfind("Exception in ", 0) == 0) out.push_back(line);
  return out;
}

class GameFaults : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    scratch = pf::test::uniqueTempDir("faults");
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    pf::Settings::setString("storage.root", (scratch / "pictures").string());
  }
  void TearDown() override {
    FlowTest::TearDown();
    fs::remove_all(scratch);
  }
  // As if the game had just started here: nothing kept from a scene before.
  void dropPersistentObjects() {
    for (auto& root : std::vector(engine->persistentRoots())) engine->destroy(root.get());
    engine->processDestroyed();
  }
  void writeAsset(const std::string& path, const std::string& bytes) {
    const fs::path file = scratch / "assets" / path;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }
  // Damaged assets in a folder searched before the shipped ones.
  void shadowAssets() {
    pf::Resources::addRoot((scratch / "assets").string(), true);
    pf::Resources::clearCache();
  }
  fs::path scratch;
};

TEST_F(GameFaults, EveryAdNetworkFailingEveryCallAWholeSessionStillPlays) {
  pf::Settings::setDeployment(pf::ads::AdKeys::kModes, std::string("primary=error,secondary=error,video=fail"));
  pf::Settings::setInt("Music", 0);
  open(engine->scenes().buildList().front());
  pf::AutoplayOptions options;
  options.sessions = 1;
  AutoPlayer player(*engine, options);
  while (!player.done() && player.failure().empty() && engine->unscaledTime() < 400) {
    player.beforeFrame(kDt);
    engine->step(kDt);
    player.afterFrame();
  }
  ASSERT_TRUE(player.failure().empty()) << player.failure();
  ASSERT_TRUE(player.done());
  EXPECT_EQ(scene(), "MainMenuScene");
  EXPECT_EQ(exceptions(), std::vector<std::string>{});
  EXPECT_EQ(pf::Settings::getInt("Music", -1), 0);  // nothing stored was lost on the way
  int failed = 0;
  for (auto& e : pf::Events::ofKind("ad"))
    if (e.text("what").find("fail") != std::string::npos) ++failed;
  EXPECT_GT(failed, 0);  // the networks were asked, and failed
}

TEST_F(GameFaults, EverySceneEnteredDirectlyRunsWithoutThePersistentObjects) {
  std::vector<std::string> scenes = engine->scenes().buildList();
  for (const char* extra : {"Gallery", "Playground", "ShellTest", "AdsTest"}) scenes.push_back(extra);
  for (const auto& name : scenes) {
    SCOPED_TRACE(name);
    dropPersistentObjects();
    pf::Events::clear();
    open(name);
    run(3);
    EXPECT_FALSE(scene().empty());
    EXPECT_EQ(exceptions(), std::vector<std::string>{});
  }
}

// Enough "../" to reach the top from anywhere.
std::string climb() {
  std::string up;
  for (int i = 0; i < 40; ++i) up += "../";
  return up;
}

struct Hostile {
  const char* what;
  std::string flavour, shape;
};

class HostileSettings : public GameFaults, public ::testing::WithParamInterface<Hostile> {};

// Each station that reads the flavour and shape shows no picture from outside
// the assets, throws nothing and stays put.
TEST_P(HostileSettings, StationsShowNothingFromOutsideTheAssetsAndRunOn) {
  // A picture the climb would reach if the path were followed.
  const fs::path outside = scratch / "outside";
  fs::create_directories(outside);
  std::ofstream(outside / "star.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8"/></svg>)";
  for (const char* station : {"MixingScene", "RollingDoughScene", "BakingScene", "DressingScene"}) {
    SCOPED_TRACE(station);
    const std::string flavour = GetParam().flavour == "@outside" ? climb() + outside.string() : GetParam().flavour;
    pf::Settings::setString("Flavor", flavour);
    pf::Settings::setString("Shape", GetParam().shape);
    pf::Events::clear();
    open(station);
    run(2);
    EXPECT_EQ(scene(), station);
    EXPECT_EQ(exceptions(), std::vector<std::string>{});
    engine->visit([&](pf::GameObject& o) {
      if (auto* img = o.getComponent<pf::Image>(); img && img->sprite) {
        EXPECT_EQ(img->sprite->path().find(".."), std::string::npos) << o.path() << ": " << img->sprite->path();
      }
    });
    // What the player had stored is still there, as it was.
    EXPECT_EQ(pf::Settings::getString("Flavor"), flavour);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Values, HostileSettings,
    ::testing::Values(Hostile{"ClimbingOut", "@outside", "Star"},
                      Hostile{"ClimbingIntoOtherAssets", "../../Scenes", "../MainMenuScene"},
                      Hostile{"AbsolutePath", "/etc", "passwd"},
                      Hostile{"VeryLong", std::string(100000, 'M'), std::string(100000, 's')},
                      Hostile{"OddBytes", std::string("Mi\0nt\n\t%s%n\x7f", 13), std::string("\x01St\x1b[2Jar", 10)},
                      Hostile{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.what); });

// A picture a scene names is part of the scene: damaged or missing, the scene
// is refused with the field that names it, and the one on screen runs on.
TEST_F(GameFaults, ADamagedPictureRefusesTheSceneNamingItAndTheCurrentOneRunsOn) {
  open("SelectionScene");
  run(1);
  // Cut short after its signature, and a picture of another kind under an SVG's name.
  writeAsset("GameImages/MainMenuScene/Background.svg", std::string("\x89PNG\r\n\x1a\n broken", 16));
  writeAsset("GameImages/MainMenuScene/Play.svg", "GIF89a\x01");
  shadowAssets();
  EXPECT_FALSE(engine->scenes().loadNow("MainMenuScene"));
  EXPECT_TRUE(pf::Log::contains(
      "Scenes/MainMenuScene.json: object 'Canvas/Background': field 'Image.sprite': no picture at "
      "GameImages/MainMenuScene/Background"))
      << lastLog();
  run(1);
  EXPECT_EQ(scene(), "SelectionScene");
  EXPECT_EQ(exceptions(), std::vector<std::string>{});
  EXPECT_EQ(pf::Resources::sprite("GameImages/MainMenuScene/Play"), nullptr);
  EXPECT_EQ(pf::Resources::sprite("GameImages/Nowhere/Nothing"), nullptr);
  EXPECT_TRUE(pf::Log::contains("Missing sprite: GameImages/Nowhere/Nothing"));
}

TEST_F(GameFaults, ADamagedSoundIsRefusedWithOneLine) {
  writeAsset("Sounds/fuzzed.wav", "RIFF\x10\0\0\0WAVEfmt garbage");
  shadowAssets();
  EXPECT_EQ(pf::Resources::clip("Sounds/fuzzed"), nullptr);
  EXPECT_EQ(pf::Resources::clip("Sounds/missing-altogether"), nullptr);
  const auto& lines = pf::Log::lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("Sounds/fuzzed") != std::string::npos; }),
            1)
      << lastLog();
  EXPECT_TRUE(pf::Log::contains("Missing sound: Sounds/missing-altogether"));
}

TEST_F(GameFaults, ADamagedTemplateRefusesTheSceneAndTheCurrentOneRunsOn) {
  open("MainMenuScene");
  run(1);
  writeAsset("Prefabs/Sfx.json", R"({"name": "Sfx", "components": [{"type": )");
  shadowAssets();
  EXPECT_FALSE(engine->scenes().loadNow("SelectionScene"));
  EXPECT_EQ(scene(), "MainMenuScene");
  run(1);
  EXPECT_EQ(scene(), "MainMenuScene");
  EXPECT_EQ(exceptions(), std::vector<std::string>{});
}

}  // namespace
}  // namespace kitchen::test

namespace kitchen::test {
namespace {

// Found by the scene fuzzer: a gallery of no columns divided by zero as it
// laid out its first page; a huge grid overflowed the page size.
TEST_F(GameFaults, AGalleryOfNoOrAHugeGridStillLaysOutItsPage) {
  for (const auto& [columns, rows] : std::vector<std::pair<int, int>>{{0, 4}, {4, 0}, {-3, -3}, {100000, 100000}}) {
    SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
    pf::Events::clear();
    loadScene(R"({"objects": [{"name": "Canvas", "rect": {"size": [768, 1024]}, "children": [
      {"name": "Gallery", "rect": {"size": [768, 1024]}, "components": [{"type": "Gallery", "columns": )" +
              std::to_string(columns) + R"(, "rows": )" + std::to_string(rows) + "}]}]}]}");
    run(0.5);
    EXPECT_EQ(exceptions(), std::vector<std::string>{});
    pf::GameObject* grid = object("Canvas/Gallery/Grid");
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(grid->children().empty());  // the pictures of the first page
  }
}

}  // namespace
}  // namespace kitchen::test
