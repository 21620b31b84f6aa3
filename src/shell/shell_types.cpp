/*
 * Ties each shell component class to the string it is looked up by; scene files use these strings,
 * so changing one breaks the files that still name the old one.
 */
#include "shell/shell_types.hpp"

#include "platform/core/bind.hpp"
#include "shell/BackKey.hpp"
#include "shell/DialogsScript.hpp"
#include "shell/MoreGamesScript.hpp"
#include "shell/ParentGate.hpp"
#include "shell/SettingsButton.hpp"

namespace kitchen {

void registerShellTypes() {
  pf::registerType<BackKey>("BackKey");
  pf::registerType<DialogsScript>("DialogsScript");
  pf::registerType<MoreGamesScript>("MoreGamesScript");
  pf::registerType<ParentGate>("ParentGate");
  pf::registerType<SettingsButton>("SettingsButton");
}

}  // namespace kitchen
