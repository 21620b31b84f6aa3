// Wiggle: seeded targets, the out-and-back blend (t exactly 1 still moving),
// and the slow-down to exactly a 4 s cycle.
#include <gtest/gtest.h>

#include <string>

#include "interaction/Wiggle.hpp"
#include "interaction/game_fixture.hpp"
#include "platform/core/engine.hpp"

namespace kitchen::test {
namespace {

std::string scene(const std::string& fields) {
  return R"({"objects": [{"name": "Snow", "position": [1, 2, 3], "components": [{"type": "Wiggle",
      "curve": {"linear": [0, 0, 1, 1]}, "distance": [10, 20, 0], )" +
         fields + R"(}]}]})";
}

class WiggleTest : public GameTest {
 protected:
  void load(const std::string& fields) {
    loadScene(scene(fields));
    snow = object("Snow");
    wiggle = snow->getComponent<Wiggle>();
    ASSERT_TRUE(snow && wiggle);
  }
  // The next three draws of the engine's generator after seeding it with s, skipping `skip` draws.
  static Vec3 draws(pf::Engine& e, std::uint32_t s, int skip) {
    e.seed(s);
    for (int i = 0; i < skip; ++i) pf::Random::range(-1.0f, 1.0f);
    const float x = pf::Random::range(-1.0f, 1.0f);
    const float y = pf::Random::range(-1.0f, 1.0f);
    const float z = pf::Random::range(-1.0f, 1.0f);
    return {x, y, z};
  }
  GameObject* snow = nullptr;
  Wiggle* wiggle = nullptr;
};

TEST_F(WiggleTest, StillUntilStarted) {
  load(R"("speed": 1, "canWiggle": false)");
  frames(3 * 60);
  EXPECT_EQ(snow->localPosition(), (Vec3{1, 2, 3}));
  EXPECT_FALSE(wiggle->canWiggle);
  wiggle->StartWiggle();
  EXPECT_TRUE(wiggle->canWiggle);
  frames(15);
  EXPECT_NE(snow->localPosition(), (Vec3{1, 2, 3}));
}

TEST_F(WiggleTest, TargetsAreSeededDrawsScaledByDistance) {
  for (std::uint32_t seed : {1u, 7u, 2024u}) {
    SCOPED_TRACE(seed);
    engine->seed(seed);
    // Starting with canWiggle set does the set-up twice (start, then StartWiggle): the second target stands.
    load(R"("speed": 1, "canWiggle": true)");
    frames(1);
    const Vec3 target = wiggle->toPos;
    const double startedAt = wiggle->timeStart;
    const Vec3 r = draws(*engine, seed, 3);
    EXPECT_EQ(wiggle->startPos, (Vec3{1, 2, 3}));
    EXPECT_FLOAT_EQ(target.x, 1 + r.x * 10);
    EXPECT_FLOAT_EQ(target.y, 2 + r.y * 20);
    EXPECT_FLOAT_EQ(target.z, 3);
    EXPECT_FLOAT_EQ(static_cast<float>(startedAt), static_cast<float>(engine->time()));
    EXPECT_GE(r.x, -1);
    EXPECT_LE(r.x, 1);
  }
}

TEST_F(WiggleTest, OutInTheFirstHalfBackInTheSecondAndOnlyPastOneANewTarget) {
  dt = 1.0f / 64;  // exact in binary: t lands on 0.25, 0.5, 0.75 and exactly 1
  load(R"("speed": 0.5, "canWiggle": true)");
  frames(1, dt);  // starts: t = 0
  const Vec3 rest = wiggle->startPos, target = wiggle->toPos;
  const float began = wiggle->timeStart;
  struct Sample {
    int frames;  // after the start
    float blend;  // from rest towards the target
  };
  for (Sample s : {Sample{8, 0.5f}, Sample{16, 1}, Sample{24, 0.5f}, Sample{32, 0}}) {
    frames(s.frames - static_cast<int>(std::lround((engine->time() - began) / dt)), dt);
    SCOPED_TRACE(s.frames);
    const Vec3 want = pf::lerp(rest, target, s.blend);
    EXPECT_NEAR(snow->localPosition().x, want.x, 1e-4f);
    EXPECT_NEAR(snow->localPosition().y, want.y, 1e-4f);
    EXPECT_EQ(wiggle->toPos, target);  // t exactly 1 included: still the same cycle
    EXPECT_EQ(wiggle->timeStart, began);
  }
  frames(1, dt);  // t > 1: a new target, nothing else this frame
  EXPECT_NE(wiggle->toPos, target);
  EXPECT_FLOAT_EQ(wiggle->timeStart, static_cast<float>(engine->time()));
  EXPECT_NEAR(snow->localPosition().x, rest.x, 1e-4f);
  EXPECT_NEAR(snow->localPosition().y, rest.y, 1e-4f);
}

TEST_F(WiggleTest, AttainTargetSpeedFindsItAlreadyThereAndStops) {
  load(R"("speed": 2, "canWiggle": true)");
  frames(1);
  EXPECT_TRUE(wiggle->isInvoking("AttainTargetSpeed"));
  EXPECT_FLOAT_EQ(wiggle->targetSpeed, 2);
  until(engine->time() + 0.05);
  EXPECT_FALSE(wiggle->isInvoking("AttainTargetSpeed"));
  EXPECT_FLOAT_EQ(wiggle->speed, 2);
}

TEST_F(WiggleTest, StopSlowsByATenthEveryTickAndStopsAtExactlyFour) {
  dt = 1.0f / 200;
  load(R"("speed": 2, "canWiggle": true)");
  frames(10, dt);
  wiggle->StopWiggle();
  const double t0 = engine->logicalTime();
  // The ticks the slow-down takes: it stops at the first tick that finds the speed at 4 or more.
  float s = 2;
  int ticks = 0;
  while (s < 4) {
    s += 0.1f;
    ++ticks;
  }
  ASSERT_GE(ticks, 20);
  until(t0 + 0.035 * 10 + 0.01);
  EXPECT_NEAR(wiggle->speed, 3.0f, 1e-4f);
  EXPECT_TRUE(wiggle->canWiggle);
  until(t0 + 0.035 * ticks + 0.01);
  EXPECT_FLOAT_EQ(wiggle->speed, s);  // may have crept just past 4
  EXPECT_TRUE(wiggle->canWiggle);
  until(t0 + 0.035 * (ticks + 1) + 0.01);
  EXPECT_EQ(wiggle->speed, 4.0f);
  EXPECT_FALSE(wiggle->canWiggle);
  EXPECT_FALSE(wiggle->isInvoking("ReleaseSpeed"));

  // It stops where it happens to be; a new start goes on from there with the 4 s cycle.
  const Vec3 stoppedAt = snow->localPosition();
  frames(100, dt);
  EXPECT_EQ(snow->localPosition(), stoppedAt);
  wiggle->StartWiggle();
  EXPECT_EQ(wiggle->startPos, stoppedAt);
  EXPECT_EQ(wiggle->targetSpeed, 4.0f);
  until(engine->time() + 0.1);
  EXPECT_EQ(wiggle->speed, 4.0f);
  EXPECT_TRUE(wiggle->canWiggle);
}

TEST_F(WiggleTest, ScenesAndButtonsReachStartAndStop) {
  load(R"("speed": 1, "canWiggle": false)");
  EXPECT_TRUE(pf::callMethod(*wiggle, "StartWiggle"));
  EXPECT_TRUE(wiggle->canWiggle);
  EXPECT_TRUE(pf::callMethod(*wiggle, "StopWiggle"));
  EXPECT_TRUE(wiggle->isInvoking("ReleaseSpeed"));
}

}  // namespace
}  // namespace kitchen::test
