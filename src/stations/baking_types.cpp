#include "stations/baking_types.hpp"

#include "interaction/interaction_types.hpp"
#include "platform/core/bind.hpp"
#include "shell/layout_types.hpp"
#include "shell/shell_types.hpp"
#include "stations/BakingScene.hpp"

namespace kitchen {

void registerBakingTypes() {
  // The scene places items, hints, the navigation bar and layout fixes.
  registerInteractionTypes();
  registerShellTypes();
  registerShellLayoutTypes();
  pf::registerType<BakingScene>("BakingScene");
}

}  // namespace kitchen
