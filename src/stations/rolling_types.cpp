#include "stations/rolling_types.hpp"

#include "interaction/interaction_types.hpp"
#include "platform/core/bind.hpp"
#include "platform/tween/animator.hpp"
#include "stations/RollingDoughScene.hpp"

namespace kitchen {

void registerRollingTypes() {
  // The scene places items, shapes and pulsing placeholders.
  registerInteractionTypes();
  pf::registerAnimationTypes();
  pf::registerType<RollingDoughScene>("RollingDoughScene");
}

}  // namespace kitchen
