#include "platform/render/particle_system.hpp"

#include "platform/core/bind.hpp"
#include "platform/core/engine.hpp"

namespace pf {

template <class B>
void ParticleSystem::Bind(B& b) {
  b.custom("rate", [](ParticleSystem& p, const json& j, LoadContext& c) { p.settings.rate = readNumber(j, c); });
  b.custom("burst", [](ParticleSystem& p, const json& j, LoadContext& c) {
    FieldTraits<int>::read(j, c, p.settings.burst);
  });
  b.custom("lifetime", [](ParticleSystem& p, const json& j, LoadContext& c) {
    Vec2 v = readVec2(j, c);
    p.settings.lifetimeMin = v.x;
    p.settings.lifetimeMax = v.y;
  });
  b.custom("speed", [](ParticleSystem& p, const json& j, LoadContext& c) {
    Vec2 v = readVec2(j, c);
    p.settings.speedMin = v.x;
    p.settings.speedMax = v.y;
  });
  b.custom("direction", [](ParticleSystem& p, const json& j, LoadContext& c) { p.settings.direction = readNumber(j, c); });
  b.custom("cone", [](ParticleSystem& p, const json& j, LoadContext& c) { p.settings.cone = readNumber(j, c); });
  b.custom("gravity", [](ParticleSystem& p, const json& j, LoadContext& c) { p.settings.gravity = readVec2(j, c); });
  b.custom("spawnExtent", [](ParticleSystem& p, const json& j, LoadContext& c) { p.settings.spawnExtent = readVec2(j, c); });
  b.custom("size", [](ParticleSystem& p, const json& j, LoadContext& c) {
    Vec2 v = readVec2(j, c);
    p.settings.startSize = v.x;
    p.settings.endSize = v.y;
  });
  b.custom("startColor", [](ParticleSystem& p, const json& j, LoadContext& c) { p.settings.startColor = readColor(j, c); });
  b.custom("endColor", [](ParticleSystem& p, const json& j, LoadContext& c) { p.settings.endColor = readColor(j, c); });
  b.custom("rotation", [](ParticleSystem& p, const json& j, LoadContext& c) {
    Vec2 v = readVec2(j, c);
    p.settings.rotationMin = v.x;
    p.settings.rotationMax = v.y;
  });
  b.custom("spin", [](ParticleSystem& p, const json& j, LoadContext& c) {
    Vec2 v = readVec2(j, c);
    p.settings.spinMin = v.x;
    p.settings.spinMax = v.y;
  });
  b.custom("maxParticles", [](ParticleSystem& p, const json& j, LoadContext& c) {
    FieldTraits<int>::read(j, c, p.settings.maxParticles);
  });
  b.custom("looping", [](ParticleSystem& p, const json& j, LoadContext& c) {
    FieldTraits<bool>::read(j, c, p.settings.looping);
  });
  b.custom("duration", [](ParticleSystem& p, const json& j, LoadContext& c) { p.settings.duration = readNumber(j, c); });
  b.custom("sprite", [](ParticleSystem& p, const json& j, LoadContext& c) {
    FieldTraits<SpritePtr>::read(j, c, p.settings.sprite);
  });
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
  emitter_.settings() = settings;
  emitter_.play();
}

void ParticleSystem::stop() { emitter_.stop(); }
void ParticleSystem::clear() { emitter_.clear(); }

void ParticleSystem::update() {
  if (emitter_.isAlive()) emitter_.step(Time::deltaTime());
}

void ParticleSystem::draw(DrawContext& ctx) {
  if (emitter_.count() > 0) emitter_.appendQuads(ctx.list, ctx.objectToPixel);
}

ParticleSystem* findParticles(GameObject& o) { return o.getComponentInChildren<ParticleSystem>(true); }

}  // namespace pf
