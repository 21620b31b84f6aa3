/*
 * Simulates particles and turns them into quads. step() first ages and moves the living particles,
 * removes the expired ones, then walks through the elapsed time cycle by cycle and calls spawn()
 * for bursts and for the steady rate. Each new particle gets the age it would have at the end of
 * the step, so emission is spread over the step instead of clumping at its end. All randomness
 * comes from one seeded state, so the order of the draws matters.
 */
#include "platform/render/particles.hpp"

#include <algorithm>
#include <cmath>

namespace pf {

void ParticleEmitter::setSeed(std::uint64_t seed) { rng_ = seed; }

float ParticleEmitter::uniform(float lo, float hi) {
  // splitmix64: tiny, and the same numbers on every platform and compiler.
  std::uint64_t z = (rng_ += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  z ^= z >> 31;
  // The top 24 bits are kept because a float holds 24 bits exactly; the largest result is 1 -
  // 1/16777216, so u never rounds up to 1.
  float u = static_cast<float>(z >> 40) * (1.0f / 16777216.0f);  // [0, 1)
  return lo + (hi - lo) * u;
}

void ParticleEmitter::play() {
  playing_ = true;
  cycleTime_ = 0;
  carry_ = 0;
  burstDue_ = settings_.burst > 0;
}

void ParticleEmitter::stop() {
  playing_ = false;
  burstDue_ = false;
}

void ParticleEmitter::spawn(float age) {
  const ParticleSettings& s = settings_;
  Particle p;
  p.position = {uniform(-s.spawnExtent.x, s.spawnExtent.x), uniform(-s.spawnExtent.y, s.spawnExtent.y)};
  // With direction 90 and cone 30 the angle falls between 75 and 105 degrees.
  float angle = deg2rad(s.direction + uniform(-0.5f, 0.5f) * s.cone);
  float speed = uniform(s.speedMin, s.speedMax);
  p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
  p.lifetime = uniform(s.lifetimeMin, s.lifetimeMax);
  p.rotation = uniform(s.rotationMin, s.rotationMax);
  p.spin = uniform(s.spinMin, s.spinMax);
  // The check comes after the draws, so a refused particle uses up as many random numbers as an
  // accepted one.
  if (static_cast<int>(particles_.size()) >= s.maxParticles || age >= p.lifetime) return;
  // Born part-way through the step: already `age` seconds old.
  p.age = age;
  p.position = p.position + p.velocity * age + s.gravity * (0.5f * age * age);
  p.velocity = p.velocity + s.gravity * age;
  p.rotation += p.spin * age;
  particles_.push_back(p);
}

void ParticleEmitter::step(float dt) {
  if (!(dt >= 0)) return;  // negative or NaN
  const ParticleSettings& s = settings_;

  // Living particles move before new ones are added; otherwise the newborns, already advanced by
  // spawn(), would move twice.
  for (Particle& p : particles_) {
    p.age += dt;
    p.position = p.position + p.velocity * dt + s.gravity * (0.5f * dt * dt);
    p.velocity = p.velocity + s.gravity * dt;
    p.rotation += p.spin * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  // A zero or negative duration would leave no time span to emit in, so a cycle lasts at least a
  // millisecond.
  const float duration = std::max(s.duration, 1e-3f);
  float remaining = dt;
  // A long step can cover several cycles of a looping emitter; a few hundred is plenty.
  for (int cycles = 0; playing_ && cycles < 256; ++cycles) {
    if (burstDue_) {
      burstDue_ = false;
      // At this point remaining is the time from the cycle's start to the step's end, which is the
      // burst's age.
      for (int i = 0; i < s.burst; ++i) spawn(remaining);
    }
    float span = std::min(remaining, duration - cycleTime_);
    if (s.rate > 0 && span > 0) {
      // With rate 20, carry 0.5 and span 0.1 the total is 2.5: two particles fall due at 0.025 and
      // 0.075, and 0.5 is carried on.
      double total = static_cast<double>(carry_) + static_cast<double>(s.rate) * span;
      double whole = std::floor(total);
      int room = std::max(0, s.maxParticles - static_cast<int>(particles_.size()));
      int n = static_cast<int>(std::min<double>(whole, room));
      for (int k = 1; k <= n; ++k) {
        // The k-th particle of this span is due when the earned count reaches k.
        float due = static_cast<float>((k - carry_) / s.rate);
        spawn(remaining - due);
      }
      // Particles that found no room are dropped, not owed: just the fraction is kept, so a full
      // emitter builds up no backlog.
      carry_ = static_cast<float>(total - whole);
    }
    remaining -= span;
    cycleTime_ += span;
    if (cycleTime_ < duration) break;
    if (s.looping) {
      cycleTime_ = 0;
      burstDue_ = s.burst > 0;
    } else {
      playing_ = false;
    }
    // When a step ends exactly on a cycle's end, one more pass emits the next cycle's burst at age
    // 0.
    if (remaining <= 0 && !burstDue_) break;
  }
}

void ParticleEmitter::appendQuads(DrawList& list, const Affine& toScreen) const {
  const ParticleSettings& s = settings_;
  for (const Particle& p : particles_) {
    float t = std::clamp(p.progress(), 0.0f, 1.0f);
    Color color = lerp(s.startColor, s.endColor, t);
    if (color.a <= 0) continue;
    float half = 0.5f * lerp(s.startSize, s.endSize, t);
    if (half <= 0) continue;
    // Cosine and sine already include the half size, so the corners below can be given as plain -1
    // and 1.
    float c = std::cos(deg2rad(p.rotation)) * half, sn = std::sin(deg2rad(p.rotation)) * half;
    // Local space is y up: the picture's top edge is at +y.
    auto at = [&](float x, float y) {
      Vec2 local{p.position.x + x * c - y * sn, p.position.y + x * sn + y * c};
      return toScreen.apply(Vec3{local.x, local.y, 0}).xy();
    };
    Corners corners{at(-1, 1), at(1, 1), at(1, -1), at(-1, -1)};
    if (s.sprite) list.quad(s.sprite, corners, color);
    else list.solid(corners, color);
  }
}

}  // namespace pf
