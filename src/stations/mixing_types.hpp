#pragma once

namespace kitchen {

// The mixing station's controller and the per-frame event its scene binds.
void registerMixingTypes();

}  // namespace kitchen
