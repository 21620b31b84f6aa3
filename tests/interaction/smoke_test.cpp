// SmokeAnimationScript: a puff's three tweens, its start height, and the
// seeded wait of r + 5 s between puffs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interaction/SmokeAnimationScript.hpp"
#include "interaction/game_fixture.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/image.hpp"

namespace kitchen::test {
namespace {

// Builds a one-object smoke scene around the given script fields and checks the puffs it plays
// against the game clock. Each test passes its fields as raw JSON pairs to load(), which makes the
// scene and finds the object and its script again. The tests then advance time and read height,
// scale and alpha from the object itself. The fields follow a comma in the scene text, so at least
// one pair must be given.
std::string scene(const std::string& fields) {
  return R"({"objects": [{"name": "Canvas", "rect": {"size": [768, 1024]}, "scale": 0.01, "children": [
    {"name": "Smoke", "rect": {"pos": [0, 50], "size": [120, 90]},
     "components": [{"type": "Image", "color": [1, 1, 1, 0]}, {"type": "SmokeAnimationScript", )" +
         fields + R"(}]}]}]})";
}

class SmokeTest : public GameTest {
 protected:
  // May be called repeatedly in one test, since both pointers are looked up anew for each scene. A
  // failed ASSERT here leaves only load(), not the test that called it.
  void load(const std::string& fields) {
    dt = 1.0f / 40.0f;
    loadScene(scene(fields));
    smoke = object("Smoke");
    script = smoke->getComponent<SmokeAnimationScript>();
    ASSERT_TRUE(smoke && script);
  }
  float y() const { return smoke->localPosition().y; }
  float alpha() const { return smoke->getComponent<pf::Image>()->color.a; }
  // Game times at which puffs began (the height drops back to the start), over `seconds`.
  std::vector<double> puffStarts(double seconds) {
    std::vector<double> starts;
    float last = y();
    const double end = engine->time() + seconds;
    while (engine->time() < end) {
      frames(1, dt);
      // Within a puff the height only rises or rests, so a fall of more than 1 unit marks a new
      // one. The first puff is caught too when its start height is below the scene's 50.
      if (y() < last - 1) starts.push_back(engine->time());
      last = y();
    }
    return starts;
  }
  GameObject* smoke = nullptr;
  SmokeAnimationScript* script = nullptr;
};

TEST_F(SmokeTest, APuffRisesGrowsAndFadesInThenOut) {
  load(R"("yPosTo": 400, "startDelay": 1, "delayMin": 1, "delayMax": 3)");
  frames(1, dt);  // starts
  EXPECT_FLOAT_EQ(script->yPosFrom, 50);  // -1 stands for the height at start
  const double t0 = engine->time();
  struct Sample {
    double t;  // after the start
    float y, scale, alpha;
  };
  // Times include the 1 s start delay. The rise and growth last 3.5 s: at 1.75 the puff is 0.75 s
  // old, so y is 50 + 350 * 0.75 / 3.5 = 125. Alpha reaches 1 after 1.5 s, holds until 1.9 s, then
  // falls over 1.8 s. At 4.5 that leaves 1 - 1.6 / 1.8 = 1/9, so the fade ends 0.2 s after the
  // rise.
  const std::vector<Sample> samples = {
      {0.975, 50, 1, 0},         {1.0, 50, 0.4f, 0},         {1.75, 50 + 350 * 0.75f / 3.5f, 0.4f + 0.6f * 0.75f / 3.5f, 0.5f},
      {2.5, 50 + 350 * 1.5f / 3.5f, 0.4f + 0.6f * 1.5f / 3.5f, 1},  {2.9, 50 + 350 * 1.9f / 3.5f, 0.4f + 0.6f * 1.9f / 3.5f, 1},
      {3.8, 50 + 350 * 2.8f / 3.5f, 0.4f + 0.6f * 2.8f / 3.5f, 0.5f},
      {4.5, 400, 1, 1.0f / 9},   {4.7, 400, 1, 0},           {5.5, 400, 1, 0},
  };
  for (const Sample& s : samples) {
    until(t0 + s.t);
    SCOPED_TRACE(testing::Message() << "at " << s.t);
    EXPECT_NEAR(y(), s.y, 1e-2f);
    EXPECT_NEAR(smoke->localScale().x, s.scale, 1e-3f);
    EXPECT_NEAR(alpha(), s.alpha, 1e-3f);
  }
}

TEST_F(SmokeTest, AGivenStartHeightIsKept) {
  // The start height differs from the scene's 50, so a script that took the object's own height
  // would fail here.
  load(R"("yPosFrom": -20, "yPosTo": 100, "startDelay": 0.5, "delayMin": 0, "delayMax": 0)");
  frames(1, dt);
  EXPECT_FLOAT_EQ(script->yPosFrom, -20);
  until(engine->time() + 0.5);
  EXPECT_NEAR(y(), -20, 1e-3f);
  EXPECT_NEAR(smoke->localScale().x, 0.4f, 1e-3f);
}

TEST_F(SmokeTest, PuffsFollowEachOtherAfterTheSeededExtraWaitPlusFive) {
  struct Case {
    int delayMin, delayMax;
    std::uint32_t seed;
  };
  for (Case c : {Case{1, 3, 11}, Case{1, 3, 12}, Case{2, 2, 5}, Case{0, 4, 99}}) {
    SCOPED_TRACE(testing::Message() << c.delayMin << ".." << c.delayMax << " seed " << c.seed);
    // Seeded before the scene loads, so the script's first draw is the first of the sequence.
    engine->seed(c.seed);
    load(R"("yPosFrom": 0, "yPosTo": 300, "startDelay": 0.5, "delayMin": )" + std::to_string(c.delayMin) +
         R"(, "delayMax": )" + std::to_string(c.delayMax));
    // The longest wait here is 3 + 5 = 8 s, from the range 0 to 4, so 60 s holds more than the six
    // starts required below.
    const std::vector<double> starts = puffStarts(60);
    ASSERT_GE(starts.size(), 6u);
    // The draws the puffs made, one each, in order.
    engine->seed(c.seed);
    for (size_t i = 1; i < starts.size(); ++i) {
      // Replays the script's draws after the same seed, so draw i must belong to the gap before
      // start i. A further random draw in the script would put the two out of step.
      const int r = pf::Random::range(c.delayMin, c.delayMax);
      EXPECT_NEAR(starts[i] - starts[i - 1], r + 5, 1e-6) << "puff " << i;
      // The upper bound is left out of the range: 1 to 3 gives 1 or 2, hence gaps of 6 or 7 s.
      if (c.delayMin == 1 && c.delayMax == 3) {
        EXPECT_TRUE(r == 1 || r == 2);
      }
      // Equal bounds give that value itself, so 2 and 2 make every gap 7 s.
      if (c.delayMin == c.delayMax) {
        EXPECT_EQ(r, c.delayMin);
      }
    }
  }
}

}  // namespace
}  // namespace kitchen::test
