#pragma once
// Registers the navigation bar, the dialogs and the more-games corner by
// name, for scene files, named calls and bound events.
namespace kitchen {

void registerShellTypes();

}  // namespace kitchen
