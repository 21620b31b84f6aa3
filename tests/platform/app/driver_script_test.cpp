// Scripts written to break the driver: each is refused with one whole line,
// or runs no longer than the script's timeout, and the dump is always written.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/app/driver.hpp"
#include "support/engine_fixture.hpp"

namespace pf::test {
namespace {

// Feeds scripts to the driver as text, inside the test process, and checks the status, the failure
// line and how far the game clock got. The table tests build an engine for each case, because a
// run moves the clock and can leave a quit request behind. The tests of the long step and of the
// dump use the fixture's own engine, with the Canvas loaded here.
class DriverScripts : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    loadScene(R"({"objects": [{"name": "Canvas", "rect": {"size": [768, 1024]}}]})");
  }
};

std::string nested(int levels) { return std::string(static_cast<size_t>(levels), '[') + std::string(static_cast<size_t>(levels), ']'); }

TEST_F(DriverScripts, HostileScriptsAreRefusedWithOneWholeLineOrStopAtTheTimeout) {
  struct Case {
    const char* what;
    std::string script;
    int status;
    // An empty prefix matches any text, so the accepted scripts are judged by status, clock and
    // quit flag alone.
    std::string failure;  // a prefix of it
    double gameSeconds;   // where the clock stands afterwards
  };
  // The depth limit counts the script's own brackets: the step list and the step object are two
  // levels, so nested(62) makes exactly 64 and passes. The endless wait and until run the clock up
  // to the timeout, while the endless drag is expected to end with the clock still near 0.
  const Case cases[] = {
      {"deep argument", R"([{"tap": {"bound": "A.B", "arg": )" + nested(100000) + "}}]", 2,
       "script nests deeper than 64 levels", 0},
      {"deep step", "[" + nested(100000) + "]", 2, "script nests deeper than 64 levels", 0},
      {"as deep as allowed", R"([{"wait": 0.5, "x": )" + nested(62) + "}]", 0, "", 0.5},
      {"endless wait, the hour a script has", R"([{"wait": 1e308}])", 2, "step 1: the script's timeout of 3600 s ran out",
       3600},
      {"endless wait", R"([{"timeout": 2}, {"wait": 1e308}])", 2, "step 2: the script's timeout of 2 s ran out", 2},
      {"endless until", R"([{"timeout": 1.5}, {"until": {"scene": "Never"}, "timeout": 1e308}])", 2,
       "step 2: the script's timeout of 1.5 s ran out", 1.5},
      {"endless drag", R"([{"timeout": 1}, {"drag": [0, 0], "to": [5, 5], "seconds": 1e308}])", 2,
       "step 2: the script's timeout of 1 s ran out", 0},
      {"until within the timeout", R"([{"until": {"scene": "Never"}, "timeout": 0.5}])", 2,
       "step 1: timeout waiting for scene Never", 0.5},
      {"quit false", R"([{"quit": false}, {"wait": 0.5}])", 0, "", 0.5},
      {"quit true", R"([{"quit": true}, {"wait": 0.5}])", 0, "", 0},
      {"quit text", R"([{"quit": "yes"}])", 2, "step 1: \"quit\" needs true or false", 0},
      {"NUL in a target", R"([{"tap": "Can\u0000vas/Play"}])", 2, "step 1: unknown target Can\\x00vas/Play", 0},
      {"NUL in a name", R"([{"tap": {"name": "A\u0000B"}}])", 2, "step 1: no active object named A\\x00B", 0},
      {"bytes that are not UTF-8", "[{\"tap\": \"Mint\xff\"}]", 2, "script is not valid JSON", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto fresh = std::make_unique<Engine>();
    Log::setQuiet(true);
    Resources::provideContent(*fresh);
    ASSERT_TRUE(fresh->scenes().loadFromText("Test", R"({"objects": [{"name": "Canvas", "rect": {"size": [768, 1024]}}]})"));
    // Quarter-second frames keep the hour-long case short: 3600 s is 14400 frames, against 216000
    // at 60 a second.
    Driver d(*fresh, 0.25f, ::testing::TempDir());
    EXPECT_EQ(d.runText(c.script), c.status);
    EXPECT_EQ(d.failure().rfind(c.failure, 0), 0u) << d.failure();
    EXPECT_TRUE(c.status == 0 || d.failure().find('\0') == std::string::npos);
    EXPECT_TRUE(isUtf8(d.failure()));
    // The tolerance is one frame of 0.25 s plus a little for rounding, since the clock only moves
    // in whole frames.
    EXPECT_NEAR(fresh->unscaledTime(), c.gameSeconds, 0.26);
    EXPECT_EQ(fresh->quitRequested(), std::string(c.what) == "quit true");
  }
}

// A harness's bound holds whatever timeouts the script sets, and a script
// asking for less than the bound keeps its own.
TEST_F(DriverScripts, ABoundOnTheRunHoldsOverTheScriptsOwnTimeouts) {
  // The bound covers the whole run and not each step: in the third case 1 s is spent before the
  // timeout is raised, and the last wait gets only the remaining 2 s. In the last case the
  // script's own 1 s is the smaller limit, so it decides.
  const struct {
    const char* script;
    double gameSeconds;
  } cases[] = {
      {R"([{"wait": 1e308}])", 3},
      {R"([{"timeout": 1e308}, {"wait": 1e308}])", 3},
      {R"([{"wait": 1}, {"timeout": 1e308}, {"wait": 1e308}])", 3},
      {R"([{"timeout": 1}, {"wait": 1e308}])", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    auto fresh = std::make_unique<Engine>();
    Log::setQuiet(true);
    Resources::provideContent(*fresh);
    ASSERT_TRUE(fresh->scenes().loadFromText("Test", R"({"objects": []})"));
    Driver d(*fresh, 0.25f, ::testing::TempDir());
    d.limitTime(3);
    EXPECT_EQ(d.runText(c.script), 2);
    EXPECT_NE(d.failure().find("timeout"), std::string::npos) << d.failure();
    EXPECT_NEAR(fresh->unscaledTime(), c.gameSeconds, 0.26);
  }
}

TEST_F(DriverScripts, ALongStepIsShortInTheReason) {
  Driver d(*engine, 1.0f / 60, ::testing::TempDir());
  // The reason shows the step as JSON written out again, which is why the expected text has no
  // space after the colon although the script has one.
  EXPECT_EQ(d.runText(R"([{"jump": ")" + std::string(100000, 'x') + R"("}])"), 2);
  EXPECT_EQ(d.failure().rfind("step 1: unknown step {\"jump\":\"xxx", 0), 0u);
  EXPECT_LT(d.failure().size(), 150u);
}

TEST_F(DriverScripts, TheDumpIsWrittenWhateverBytesTheGameHolds) {
  engine->find("Canvas")->setName("Can\xfevas");
  Events::add("toast", {{"text", std::string("Mint\xff")}});
  Driver d(*engine, 1.0f / 60, ::testing::TempDir());
  std::string text;
  // The JSON library throws by default when it writes a string that is not UTF-8, so both the
  // object's name and the event's text could stop the dump here.
  ASSERT_NO_THROW(text = d.dump());
  const auto j = nlohmann::json::parse(text);
  EXPECT_EQ(j["objects"][0]["name"], "Can\xef\xbf\xbdvas");  // the stray byte shows as U+FFFD
}

}  // namespace
}  // namespace pf::test
