#pragma once
// Registers the decoration scene's component types by name, for scene files
// and bound events.
namespace kitchen {

void registerDecorationTypes();

}  // namespace kitchen
