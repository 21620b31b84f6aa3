/*
 * Steps a ParticleEmitter by hand, with no engine or renderer, and checks births, deaths, motion
 * and the quads it appends. Settings go in at construction, play() starts emission, and step()
 * moves time on; particles(), count() and appendQuads() show the result. Tests that expect exact
 * values set each minimum equal to its maximum, which takes chance out.
 */
#include "platform/render/particles.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <variant>

namespace pf {
namespace {

// Nearly everything varies within a range, so different seeds have plenty to differ in. At 30 a
// second and 1.5 s of life at most, the count stays well under the cap of 200.
ParticleSettings sparkles() {
  ParticleSettings s;
  s.rate = 30;
  s.burst = 5;
  s.lifetimeMin = 0.5f;
  s.lifetimeMax = 1.5f;
  s.speedMin = 1;
  s.speedMax = 3;
  s.cone = 60;
  s.gravity = {0, -2};
  s.spawnExtent = {0.5f, 0.1f};
  s.spinMin = -90;
  s.spinMax = 90;
  s.maxParticles = 200;
  return s;
}

std::vector<Particle> run(std::uint64_t seed, int frames, float dt = 1.0f / 60) {
  ParticleEmitter e(sparkles());
  e.setSeed(seed);
  e.play();
  for (int i = 0; i < frames; ++i) e.step(dt);
  return e.particles();
}

// Compares floats exactly, with no tolerance: the same seed and steps must repeat the same
// arithmetic.
bool same(const std::vector<Particle>& a, const std::vector<Particle>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!(a[i].position == b[i].position) || !(a[i].velocity == b[i].velocity) || a[i].age != b[i].age ||
        a[i].lifetime != b[i].lifetime || a[i].rotation != b[i].rotation)
      return false;
  return true;
}

TEST(RenderParticles, SameSeedSameParticles) {
  auto a = run(7, 90), b = run(7, 90), c = run(8, 90);
  ASSERT_FALSE(a.empty());
  EXPECT_TRUE(same(a, b));
  EXPECT_FALSE(same(a, c));
}

TEST(RenderParticles, BurstOnPlayThenSteadyRate) {
  ParticleSettings s;
  s.rate = 10;
  s.burst = 7;
  s.lifetimeMin = s.lifetimeMax = 100;
  ParticleEmitter e(s);
  EXPECT_FALSE(e.isPlaying());
  e.play();
  EXPECT_TRUE(e.isPlaying());
  // A step of no length brings out the burst without ageing it or adding to the steady rate.
  e.step(0);
  EXPECT_EQ(e.count(), 7u);
  for (int i = 0; i < 70; ++i) e.step(1.0f / 60);  // a cycle of one second ends, the next bursts
  // 70 steps are about 1.17 s, so 10 a second gives 11 births between the two bursts of 7. Lives
  // of 100 s mean none has died; the margin of 1 allows for rounding in when a birth falls due.
  EXPECT_NEAR(static_cast<double>(e.count()), 7 + 11 + 7, 1);
}

struct Limit {
  float rate;
  int burst, max;
};

TEST(RenderParticles, NeverMoreThanMaxParticles) {
  // The cases are a fast rate, a burst larger than the cap, over 300,000 births due in a single
  // step, and a cap of zero. Lives of 10 s outlast the 4 s run, so a positive cap must be reached
  // and held.
  for (const Limit& l : {Limit{1000, 0, 50}, Limit{0, 500, 20}, Limit{1e7f, 1000, 100}, Limit{5, 0, 0}}) {
    ParticleSettings s;
    s.rate = l.rate;
    s.burst = l.burst;
    s.maxParticles = l.max;
    s.lifetimeMin = s.lifetimeMax = 10;
    ParticleEmitter e(s);
    e.play();
    std::size_t most = 0;
    for (int i = 0; i < 120; ++i) {
      e.step(1.0f / 30);
      most = std::max(most, e.count());
    }
    EXPECT_LE(most, static_cast<std::size_t>(l.max)) << "rate " << l.rate << " burst " << l.burst;
    if (l.max > 0) {
      EXPECT_EQ(most, static_cast<std::size_t>(l.max));
    }
  }
}

TEST(RenderParticles, LivesEndOnTimeAndStopLetsThemFinish) {
  ParticleEmitter e(sparkles());
  e.play();
  for (int i = 0; i < 30; ++i) {
    e.step(1.0f / 30);
    for (const Particle& p : e.particles()) {
      EXPECT_LT(p.age, p.lifetime);
      EXPECT_GE(p.lifetime, 0.5f);
      EXPECT_LE(p.lifetime, 1.5f);
    }
  }
  e.stop();
  EXPECT_FALSE(e.isPlaying());
  ASSERT_GT(e.count(), 0u);
  EXPECT_TRUE(e.isAlive());
  e.step(0.45f);  // none was born more than a second ago, the shortest live 0.5 s
  EXPECT_GT(e.count(), 0u);
  // 0.45 + 1.1 = 1.55 s since the stop, longer than the longest life of 1.5 s, so even the last
  // one born is gone.
  e.step(1.1f);
  EXPECT_EQ(e.count(), 0u);
  EXPECT_FALSE(e.isAlive());

  e.play();
  e.step(0.1f);
  EXPECT_GT(e.count(), 0u);
  // Clearing removes the living particles but, unlike stop(), leaves the emitter playing.
  e.clear();
  EXPECT_EQ(e.count(), 0u);
  EXPECT_TRUE(e.isPlaying());
}

TEST(RenderParticles, OneShotStopsAfterItsDuration) {
  ParticleSettings s;
  s.looping = false;
  s.duration = 0.5f;
  s.rate = 20;
  s.burst = 3;
  s.lifetimeMin = s.lifetimeMax = 10;
  ParticleEmitter e(s);
  e.play();
  for (int i = 0; i < 60; ++i) e.step(1.0f / 60);
  EXPECT_FALSE(e.isPlaying());
  // Emission ends halfway through the 1 s run: 20 a second for 0.5 s is 10, plus the burst of 3.
  EXPECT_NEAR(static_cast<double>(e.count()), 3 + 10, 1);
}

TEST(RenderParticles, MoveAlongTheConeUnderGravity) {
  ParticleSettings s;
  s.rate = 0;
  s.burst = 1;
  s.direction = 0;  // +x
  s.cone = 0;
  s.speedMin = s.speedMax = 2;
  s.gravity = {0, -10};
  s.lifetimeMin = s.lifetimeMax = 5;
  ParticleEmitter e(s);
  e.play();
  // The particle is born here at age zero, so the ten steps that follow move it for the full 0.5
  // s.
  e.step(0);
  for (int i = 0; i < 10; ++i) e.step(0.05f);
  ASSERT_EQ(e.count(), 1u);
  const Particle& p = e.particles()[0];
  EXPECT_NEAR(p.position.x, 1.0f, 1e-4f);   // 2 units/s for 0.5 s
  // The tolerance demands exact motion under constant gravity. Adding velocity times dt, with the
  // velocity taken after each update, would end at -1.375; taken before, at -1.125.
  EXPECT_NEAR(p.position.y, -1.25f, 1e-4f);  // g t^2 / 2
  EXPECT_NEAR(p.velocity.y, -5.0f, 1e-4f);
}

TEST(RenderParticles, QuadsFollowTheTransformSizeAndColour) {
  ParticleSettings s;
  s.rate = 0;
  s.burst = 3;
  s.speedMin = s.speedMax = 0;
  s.startSize = 1;
  s.endSize = 3;
  s.lifetimeMin = s.lifetimeMax = 2;
  s.startColor = {1, 0, 0, 1};
  s.endColor = {0, 0, 1, 0};
  s.looping = false;
  s.duration = 10;
  ParticleEmitter e(s);
  e.play();
  e.step(0);
  e.step(1);  // half their lives
  // Local units to screen pixels: 100 px per unit, y flipped, origin at (400, 500).
  Affine toScreen;
  toScreen.m[0][0] = 100;
  // Negative because y points up in local units and down on screen.
  toScreen.m[1][1] = -100;
  toScreen.t = {400, 500, 0};
  DrawList list;
  e.appendQuads(list, toScreen);
  ASSERT_EQ(list.size(), 3u);
  const auto* op = std::get_if<SolidOp>(&list.ops()[0]);
  ASSERT_TRUE(op);
  // Halfway from 1 to 3 the size is 2, or 200 pixels, so the corners lie 100 either side of (400,
  // 500).
  EXPECT_NEAR(op->corners.tl.x, 300, 1e-3f);  // size 2 at half life
  EXPECT_NEAR(op->corners.tl.y, 400, 1e-3f);  // the top edge is up on screen
  EXPECT_NEAR(op->corners.br.x, 500, 1e-3f);
  EXPECT_NEAR(op->corners.br.y, 600, 1e-3f);
  EXPECT_NEAR(op->color.r, 0.5f, 1e-5f);
  EXPECT_NEAR(op->color.b, 0.5f, 1e-5f);
  EXPECT_NEAR(op->color.a, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace pf
