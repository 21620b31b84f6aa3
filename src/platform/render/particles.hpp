#pragma once
// A simple particle emitter: sparkles, confetti, flour dust. Pure simulation
// (no SDL); it turns into quads of a DrawList when drawn. The same seed and
// the same steps give the same particles.
#include <cstdint>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/sprite.hpp"

namespace pf {

// Units are the emitter's own (local) ones, y up; angles in degrees,
// counter-clockwise from +x.
struct ParticleSettings {
  float rate = 20;   // particles per second while emitting
  int burst = 0;     // emitted at once when a cycle starts
  float lifetimeMin = 1, lifetimeMax = 1;  // seconds
  float speedMin = 1, speedMax = 1;        // units per second
  float direction = 90;                    // centre of the cone
  float cone = 30;                         // full opening angle of the cone
  Vec2 gravity{0, 0};                      // units per second squared
  Vec2 spawnExtent{0, 0};                  // half size of the box particles start in
  float startSize = 0.1f, endSize = 0.1f;  // edge length of the square
  Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 0};
  float rotationMin = 0, rotationMax = 0;  // starting angle
  float spinMin = 0, spinMax = 0;          // degrees per second
  int maxParticles = 100;
  bool looping = true;
  float duration = 1;  // one cycle, seconds; a one-shot emitter stops after it
  SpritePtr sprite;    // null draws flat squares
};

struct Particle {
  Vec2 position, velocity;
  float age = 0, lifetime = 1;
  float rotation = 0, spin = 0;
  float progress() const { return lifetime > 0 ? age / lifetime : 1.0f; }  // 0 at birth, 1 at death
};

class ParticleEmitter {
 public:
  ParticleEmitter() = default;
  explicit ParticleEmitter(ParticleSettings settings) : settings_(std::move(settings)) {}

  ParticleSettings& settings() { return settings_; }
  const ParticleSettings& settings() const { return settings_; }
  void setSeed(std::uint64_t seed);

  // Starts a cycle (burst included); particles still alive stay.
  void play();
  // No more particles are emitted; the living ones finish their lives.
  void stop();
  // Removes every particle at once (emitting goes on if it was).
  void clear() { particles_.clear(); }
  bool isPlaying() const { return playing_; }                         // emitting
  bool isAlive() const { return playing_ || !particles_.empty(); }    // anything left to see

  // Advances by dt seconds of game time.
  void step(float dt);

  const std::vector<Particle>& particles() const { return particles_; }
  std::size_t count() const { return particles_.size(); }

  // One quad per particle, oldest first; `toScreen` takes local units to screen pixels.
  void appendQuads(DrawList& list, const Affine& toScreen) const;

 private:
  float uniform(float lo, float hi);
  void spawn(float age);

  ParticleSettings settings_;
  std::vector<Particle> particles_;
  std::uint64_t rng_ = 0x853c49e6748fea9bull;
  bool playing_ = false;
  bool burstDue_ = false;
  float cycleTime_ = 0;
  float carry_ = 0;  // fraction of the next particle already earned
};

}  // namespace pf
