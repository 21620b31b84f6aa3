/*
 * Wires the platform into an engine in one pass: the component types are registered first, then
 * content is provided, input and physics are put in the engine's frame, and sound, the bridge and
 * the ads attach themselves.
 */
#include "platform/app/runtime.hpp"

#include "platform/ads/ad_info_mark.hpp"
#include "platform/ads/ad_simulation.hpp"
#include "platform/app/gallery.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/bridge/bridge.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/colliders.hpp"
#include "platform/services/prepare.hpp"
#include "platform/services/resources.hpp"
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
  registerPrepareType();
  ads::registerAdPlatformTypes();
}

void installPlatform(Engine& engine) {
  registerPlatformTypes();
  Resources::provideContent(engine);
  // Each part in its place of the frame; Engine::step says the order.
  engine.frame.input = &engine.service<Input>();
  // As with input, the frame gets the address of a service the engine hands out, so that service
  // must stay put while the frame uses it.
  engine.frame.contacts = &engine.service<Physics>();
  attachAudio(engine);
  attachBridge(engine);
  ads::attachAds(engine);
}

}  // namespace pf
