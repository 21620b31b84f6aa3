#pragma once
// The game's side of start-up: its component types and first wiring.
#include "platform/app/app.hpp"

namespace kitchen {

void registerGameTypes();
pf::GameHooks gameHooks();

}  // namespace kitchen
