/*
 * Connects the particle emitter to game objects: scene fields fill a public settings struct, and
 * the component hooks drive the emitter. play() hands the settings over and starts a cycle,
 * update() advances the simulation by the frame's delta time, and draw() turns living particles
 * into quads. The settings exist twice, here and inside the emitter, and play() is the point where
 * they are brought together.
 */
#include "platform/render/particle_system.hpp"

#include "platform/core/bind.hpp"
#include "platform/core/engine.hpp"

namespace pf {

namespace {

// A scene field that sets one member of the emitter's settings.
template <class M>
void setting(TypeBuilder<ParticleSystem>& b, const char* name, M ParticleSettings::*member) {
  // The member pointer is captured by value, so the reader still works after setting() has
  // returned; the field's type M picks the matching FieldTraits.
  b.custom(name, [member](ParticleSystem& p, const json& j, LoadContext& c) {
    FieldTraits<M>::read(j, c, p.settings.*member);
  });
}

// A [low, high] scene field that sets a pair of them.
void range(TypeBuilder<ParticleSystem>& b, const char* name, float ParticleSettings::*lo, float ParticleSettings::*hi) {
  // The two numbers are stored as given, without sorting: [1, 3] puts 1 in lo and 3 in hi.
  b.custom(name, [lo, hi](ParticleSystem& p, const json& j, LoadContext& c) {
    const Vec2 v = readVec2(j, c);
    p.settings.*lo = v.x;
    p.settings.*hi = v.y;
  });
}

}  // namespace

void ParticleSystem::Bind(TypeBuilder<ParticleSystem>& b) {
  setting(b, "rate", &ParticleSettings::rate);
  setting(b, "burst", &ParticleSettings::burst);
  range(b, "lifetime", &ParticleSettings::lifetimeMin, &ParticleSettings::lifetimeMax);
  range(b, "speed", &ParticleSettings::speedMin, &ParticleSettings::speedMax);
  setting(b, "direction", &ParticleSettings::direction);
  setting(b, "cone", &ParticleSettings::cone);
  setting(b, "gravity", &ParticleSettings::gravity);
  setting(b, "spawnExtent", &ParticleSettings::spawnExtent);
  // Here the pair means start and end over a particle's life, so [0.2, 0] shrinks it to nothing.
  range(b, "size", &ParticleSettings::startSize, &ParticleSettings::endSize);
  setting(b, "startColor", &ParticleSettings::startColor);
  setting(b, "endColor", &ParticleSettings::endColor);
  range(b, "rotation", &ParticleSettings::rotationMin, &ParticleSettings::rotationMax);
  range(b, "spin", &ParticleSettings::spinMin, &ParticleSettings::spinMax);
  setting(b, "maxParticles", &ParticleSettings::maxParticles);
  setting(b, "looping", &ParticleSettings::looping);
  setting(b, "duration", &ParticleSettings::duration);
  setting(b, "sprite", &ParticleSettings::sprite);
  b.field("playOnAwake", &ParticleSystem::playOnAwake);
  b.method("Play", &ParticleSystem::play);
  b.method("Stop", &ParticleSystem::stop);
  b.method("Clear", &ParticleSystem::clear);
}

void registerParticleType() { registerType<ParticleSystem>("ParticleSystem"); }

void ParticleSystem::awake() {
  // Repeatable runs: every emitter draws from the game's seeded stream.
  emitter_.setSeed(static_cast<std::uint64_t>(Engine::current().rng()()));
}

void ParticleSystem::onEnable() {
  if (playOnAwake) play();
}

void ParticleSystem::play() {
  // The emitter works on this copy, so a change to settings while playing has no effect until the
  // next play().
  emitter_.settings() = settings;
  emitter_.play();
}

void ParticleSystem::stop() { emitter_.stop(); }
void ParticleSystem::clear() { emitter_.clear(); }

void ParticleSystem::update() {
  // isAlive() stays true after stop() while particles remain, so they keep moving and ageing until
  // they expire.
  if (emitter_.isAlive()) emitter_.step(Time::deltaTime());
}

void ParticleSystem::draw(DrawContext& ctx) {
  if (emitter_.count() > 0) emitter_.appendQuads(ctx.list, ctx.objectToPixel);
}

ParticleSystem* findParticles(GameObject& o) { return o.getComponentInChildren<ParticleSystem>(true); }

}  // namespace pf
