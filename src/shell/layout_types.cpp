#include "shell/layout_types.hpp"

#include "platform/core/bind.hpp"
#include "platform/ui/ui_types.hpp"
#include "shell/MultiRes.hpp"
#include "shell/MultiResolutionScript.hpp"

namespace kitchen {

void registerShellLayoutTypes() {
  pf::registerUiTypes();  // the HUD camera field names a Camera
  pf::registerType<MultiRes>("MultiRes");
  pf::registerType<MultiResolutionScript>("MultiResolutionScript");
}

}  // namespace kitchen
