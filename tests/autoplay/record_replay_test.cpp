// Record and replay: a session's inputs, seed, step and clock readings played
// back on the headless clock end in the same state, as the driver's dump shows
// it. Whole autoplayed sessions of every flavour in this process; a decorated
// cookie of every flavour through the game binary's --record and --replay.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "autoplay/AutoPlayer.hpp"
#include "flow/flow_fixture.hpp"
#include "platform/app/replay.hpp"
#include "platform/ui/input.hpp"
#include "state/SceneFlow.hpp"
#include "support/run_game.hpp"
#include "support/temp_dir.hpp"

namespace kitchen::test {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// Checks that a recording brings a second run to the state the first one ended in. The fixture's
// tests record on one engine, load the file back, tear that engine down, build a fresh one with
// the same seed or scene, and replay into it before comparing dumps or frames and clock. A
// separate test feeds hand-written recordings to the loader to fix which damage it accepts. The
// last test records and replays through two runs of the game binary and compares the dumps they
// leave.
class RecordReplayTest : public FlowTest {
 protected:
  // The base SetUp is reached through fresh(), which also points the pictures at a folder of their
  // own.
  void SetUp() override {
    dir = pf::test::uniqueTempDir("replay");
    fs::remove_all(dir);
    fs::create_directories(dir);
    fresh(dir / "pictures-recorded");
  }
  void TearDown() override {
    FlowTest::TearDown();
    fs::remove_all(dir);
  }
  // A new engine, as a new run of the game would have; snapshots kept apart.
  void fresh(const fs::path& pictures) {
    // A test that calls fresh() again must call FlowTest::TearDown first, so that each base SetUp
    // is paired with one TearDown; the fixture's own TearDown closes the last pair.
    FlowTest::SetUp();
    pf::Settings::setDeployment("storage.root", pictures.string());
  }
  // The driver is a temporary over the current engine, so the text shows the state at the moment
  // of the call and must be taken before the engine is torn down.
  std::string dump() { return pf::Driver(*engine, kDt, dir.string()).dump(); }

  fs::path dir;
};

TEST_F(RecordReplayTest, WholeAutoplayedSessionsOfEveryFlavourReplayToTheSameDump) {
  const std::string file = (dir / "session.jsonl").string();
  constexpr std::uint32_t kSeed = 11;
  // The engine is seeded before the recorder opens and before the first scene loads. The replay
  // below keeps the same order, or its random draws could start from a different point.
  engine->seed(kSeed);
  std::string recorded;
  {
    pf::Recorder recorder;
    std::string why;
    ASSERT_TRUE(recorder.open(file, *engine, {kSeed, kDt, 768, 1024, 160, "", ""}, why)) << why;
    open(engine->scenes().buildList().front());
    pf::AutoplayOptions options;
    options.sessions = 4;  // the flavours in turn
    AutoPlayer player(*engine, options);
    // The loop also ends on a failure or after 800 seconds of engine time (4 * 200), so a stuck
    // player fails the next assertion instead of running forever.
    while (!player.done() && player.failure().empty() && engine->unscaledTime() < 4 * 200.0) {
      player.beforeFrame(kDt);
      engine->step(kDt);
      player.afterFrame();
    }
    ASSERT_TRUE(player.done()) << player.failure();
    // No step runs between closing the recording and taking the dump, so both describe the same
    // last frame. That is the frame the replay is held to through endFrame.
    recorder.finish();
    recorded = dump();
  }
  const json recordedDump = json::parse(recorded);
  // The set keeps each name once, so four entries from four sessions prove that no flavour was
  // played twice.
  std::set<std::string> flavours;
  for (const auto& e : recordedDump["events"])
    if (e["kind"] == "scene" && e["name"].get<std::string>().rfind(SceneFlow::kDoughMakingPrefix, 0) == 0)
      flavours.insert(e["name"]);
  EXPECT_EQ(flavours.size(), 4u);

  pf::Recording rec;
  std::string why;
  ASSERT_TRUE(pf::Recording::load(file, rec, why)) << why;
  EXPECT_EQ(rec.seed, kSeed);
  EXPECT_FALSE(rec.inputs.empty());

  FlowTest::TearDown();
  fresh(dir / "pictures-replayed");
  engine->seed(rec.seed);
  // The recorded settings go in before the first scene opens, so that scene starts from them. A
  // value that is not an int must be a string, as std::get throws on any other kind.
  for (auto& [k, v] : rec.settings) {
    if (auto* i = std::get_if<int>(&v)) pf::Settings::setInt(k, *i);
    else pf::Settings::setString(k, std::get<std::string>(v));
  }
  open(engine->scenes().buildList().front());
  pf::replay(*engine, rec);
  const std::string replayed = dump();
  // Comparing parsed JSON rather than text leaves key order and spacing out of the result.
  EXPECT_EQ(json::parse(replayed), recordedDump);
  EXPECT_EQ(engine->frameCount(), rec.endFrame);
}

TEST_F(RecordReplayTest, AWindowsUnevenFramesReplayAsTheyCame) {
  const std::string file = (dir / "window.jsonl").string();
  loadScene(R"({"objects": [{"name": "Thing"}]})");
  // The lengths differ on purpose and add up to about 0.202 seconds; the header carries only the
  // single step kDt, so the replay needs each frame's own length to reach the same end time.
  const float steps[] = {0.016f, 0.016f, 0.033f, 0.1f, 0.016f, 0.021f};
  {
    // The recorder lives only inside this block, so it is gone before the file is loaded.
    pf::Recorder recorder;
    std::string why;
    ASSERT_TRUE(recorder.open(file, *engine, {1, kDt, 768, 1024, 160, "", ""}, why)) << why;
    auto& input = engine->service<pf::Input>();
    for (float dt : steps) {
      recorder.beforeStep(dt);
      input.queueDown({10, 20});
      input.queueUp({10, 20});
      input.queueKey("Escape");
      engine->step(dt);
    }
  }
  const double endTime = engine->unscaledTime();
  pf::Recording rec;
  std::string why;
  ASSERT_TRUE(pf::Recording::load(file, rec, why)) << why;
  // Six steps with three inputs each give 18. Index 2 is the key of the first step, and index 17
  // the key of the last one, taken in frame 6.
  ASSERT_EQ(rec.inputs.size(), 18u);
  EXPECT_EQ(rec.inputs[2].kind, "key");
  EXPECT_EQ(rec.inputs[17].frame, 6);

  FlowTest::TearDown();
  fresh(dir / "pictures-replayed");
  loadScene(R"({"objects": [{"name": "Thing"}]})");
  // Each input reaches the game in the frame that took it.
  std::vector<std::pair<std::int64_t, std::string>> taken, want;
  // The observer notes the frame count at the moment an input is delivered, so the comparison
  // below covers frame, kind and order together.
  engine->service<pf::Input>().observer = [&](const char* kind, pf::Vec2, int, const std::string&) {
    taken.emplace_back(engine->frameCount(), kind);
  };
  pf::replay(*engine, rec);
  for (auto& e : rec.inputs) want.emplace_back(e.frame, e.kind);
  EXPECT_EQ(taken, want);
  EXPECT_EQ(engine->frameCount(), 6);
  EXPECT_DOUBLE_EQ(engine->unscaledTime(), endTime);
}

TEST(RecordingFileTest, ATornLastLineStillPlaysAndAnythingElseBadIsRefused) {
  const fs::path dir = pf::test::uniqueTempDir("recording");
  fs::create_directories(dir);
  const std::string head = R"({"recording": 1, "seed": 3, "step": 0.02, "screen": [720, 1280], "settings": {"Flavor": "Mint", "Sfx": 1}})";
  struct Case {
    const char* name;
    std::string text;
    bool loads;
  };
  // The torn case breaks off inside its last line, and the loader keeps the one whole input before
  // it, at frame 4. An unreadable line with a good one after it, as in the last case, refuses the
  // whole file.
  const std::vector<Case> cases = {
      {"whole", head + "\n{\"f\": 4, \"down\": [1, 2]}\n{\"end\": 9, \"quit\": true}\n", true},
      {"torn at the end", head + "\n{\"f\": 4, \"down\": [1, 2]}\n{\"f\": 5, \"up\": [1", true},
      {"empty", "", false},
      {"no header", "{\"f\": 4, \"down\": [1, 2]}\n", false},
      {"frames backwards", head + "\n{\"f\": 4, \"key\": \"A\"}\n{\"f\": 3, \"key\": \"B\"}\n", false},
      {"a bad step", R"({"recording": 1, "seed": 3, "step": 5, "screen": [720, 1280]})", false},
      {"a huge screen", R"({"recording": 1, "seed": 3, "step": 0.02, "screen": [720, 99999]})", false},
      {"an unknown line", head + "\n{\"f\": 4, \"jump\": [1, 2]}\n", false},
      {"a point that is not", head + "\n{\"f\": 4, \"down\": [1]}\n", false},
      {"garbage in the middle", head + "\nnot json\n{\"f\": 4, \"key\": \"A\"}\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = (dir / "r.jsonl").string();
    // The temporary stream closes at the end of this statement, so the text is on disk before load
    // reads it. Truncating matters because all cases share one path and a shorter text may follow
    // a longer one.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
    pf::Recording rec;
    std::string why;
    EXPECT_EQ(pf::Recording::load(path, rec, why), c.loads) << why;
    // Both loading cases share the header and hold one complete input, so one set of checks serves
    // them. The settings cover a string and an integer.
    if (c.loads) {
      EXPECT_EQ(rec.screenW, 720);
      EXPECT_FLOAT_EQ(rec.step, 0.02f);
      EXPECT_EQ(std::get<std::string>(rec.settings.at("Flavor")), "Mint");
      EXPECT_EQ(std::get<int>(rec.settings.at("Sfx")), 1);
      ASSERT_EQ(rec.inputs.size(), 1u);
      EXPECT_EQ(rec.inputs[0].frame, 4);
    } else {
      EXPECT_FALSE(why.empty());
    }
  }
  pf::Recording rec;
  std::string why;
  EXPECT_FALSE(pf::Recording::load((dir / "none.jsonl").string(), rec, why));
  fs::remove_all(dir);
}

// As anyone would run it: record a decorated, bitten and kept cookie with the
// game binary, replay the file, and the two end dumps are one.
class ReplayBinaryTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ReplayBinaryTest, ADecoratedSessionRecordedAndReplayedEndsTheSame) {
  const fs::path dir = pf::test::uniqueTempDir("replay-binary");
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string script = std::string(KITCHEN_SOURCE_DIR) + "/tests/album/decorate_and_keep.json";
  const std::string rec = (dir / "session.jsonl").string();
  const auto recorded = pf::test::runGame(
      {KITCHEN_BINARY, "--headless", "--scene", "DressingScene", "--set", std::string("Flavor=") + GetParam(), "--set",
       "Shape=Heart", "--script", script, "--record", rec, "--out", (dir / "a").string(), "--data",
       (dir / "data-a").string()},
      (dir / "record.txt").string());
  ASSERT_EQ(recorded.status, 0) << recorded.stderrText;
  // The replay is given no scene, flavour, shape or script, so all of these have to come out of
  // the recording.
  const auto replayed = pf::test::runGame(
      {KITCHEN_BINARY, "--replay", rec, "--out", (dir / "b").string(), "--data", (dir / "data-b").string()},
      (dir / "replay.txt").string());
  ASSERT_EQ(replayed.status, 0) << replayed.stderrText;

  std::ifstream a(dir / "a" / "record.json"), b(dir / "b" / "replay.json");
  const json first = json::parse(a), second = json::parse(b);
  // The runs write to different folders, so equality also requires that the dump holds nothing
  // that depends on those paths.
  EXPECT_EQ(first, second);
  // It was a whole session: decorated, finished, bitten and kept.
  int kept = 0, bites = 0;
  for (const auto& e : second["events"]) {
    if (e["kind"] == "file") ++kept;
    if (e["kind"] == "sound" && e["clip"] == "Sounds/bite") ++bites;
  }
  EXPECT_EQ(kept, 1);
  EXPECT_GE(bites, 2);
  EXPECT_EQ(second["settings"]["Flavor"], GetParam());
  // The snapshot of each run stays in that run's own folder.
  EXPECT_TRUE(fs::exists(dir / "data-b" / "Pictures" / "Gingerloft"));
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(EveryFlavour, ReplayBinaryTest, ::testing::Values("Plain", "Chocolate", "Strawberry", "Mint"));

}  // namespace
}  // namespace kitchen::test
