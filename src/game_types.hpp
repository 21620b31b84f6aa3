#pragma once
// The game's side of start-up: its component types and first wiring.
#include "platform/app/app.hpp"

namespace kitchen {

// Every game folder's own types, in one list; the engine's are registered first.
void registerGameTypes();
pf::GameHooks gameHooks();

}  // namespace kitchen
