#include "platform/app/runtime.hpp"

#include "platform/app/gallery.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/bridge/bridge.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/colliders.hpp"
#include "platform/physics/physics_system.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/tween/animator.hpp"
#include "platform/ui/input.hpp"
#include "platform/ui/ui_types.hpp"

namespace pf {

void registerPlatformTypes() {
  registerUiTypes();
  registerPhysicsTypes();
  registerAudioTypes();
  registerAnimationTypes();
  registerGalleryType();
  registerParticleType();
}

void installPlatform(Engine& engine) {
  registerPlatformTypes();
  // Input first; the bridge puts its main-thread results in front of it.
  Engine* e = &engine;
  engine.inputPhase = [e] { e->service<Input>().process(); };
  engine.service<Physics>();  // takes the contacts phase
  attachAudio(engine);
  attachBridge(engine);
}

}  // namespace pf
