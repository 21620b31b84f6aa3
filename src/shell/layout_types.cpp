/*
 * Each corrector's registered name is a separate string, so renaming a class here leaves that name
 * unchanged.
 */
#include "shell/layout_types.hpp"

#include "platform/core/bind.hpp"
#include "shell/MultiRes.hpp"
#include "shell/MultiResolutionScript.hpp"

namespace kitchen {

void registerShellLayoutTypes() {
  pf::registerType<MultiRes>("MultiRes");
  pf::registerType<MultiResolutionScript>("MultiResolutionScript");
}

}  // namespace kitchen
