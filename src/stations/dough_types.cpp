#include "stations/dough_types.hpp"

#include "interaction/interaction_types.hpp"
#include "platform/core/bind.hpp"
#include "platform/render/particle_system.hpp"
#include "stations/DoughMakingScene.hpp"

namespace kitchen {

void registerDoughTypes() {
  registerInteractionTypes();
  pf::registerParticleType();  // the pour effects inside the ingredients
  pf::registerType<DoughMakingScene>("DoughMakingScene");
}

}  // namespace kitchen
