#pragma once
// A particle effect on an object (flour dust, sparkles, the celebration).
// Particles live in the object's own units and are drawn with it.
#include "platform/core/component.hpp"
#include "platform/render/particles.hpp"
#include "platform/render/graphic.hpp"

namespace pf {

template <class T>
class TypeBuilder;

class ParticleSystem : public Component, public Drawable {
 public:
  ParticleSettings settings;
  bool playOnAwake = false;

  void play();
  void stop();
  void clear();
  bool isPlaying() const { return emitter_.isPlaying(); }
  bool isAlive() const { return emitter_.isAlive(); }
  std::size_t particleCount() const { return emitter_.count(); }

  void awake() override;
  void onEnable() override;
  void update() override;
  void draw(DrawContext& ctx) override;

  static void Bind(TypeBuilder<ParticleSystem>& b);

 private:
  ParticleEmitter emitter_;
};

// The first particle system on the object or below it (inactive ones too).
ParticleSystem* findParticles(GameObject& o);

}  // namespace pf

namespace pf {
void registerParticleType();
}  // namespace pf
