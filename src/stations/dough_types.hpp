#pragma once

namespace kitchen {

// The dough-making station's types, with the interactive pieces its scenes place.
void registerDoughTypes();

}  // namespace kitchen
