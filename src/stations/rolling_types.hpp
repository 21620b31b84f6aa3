#pragma once
// Registers the rolling and cutting station's components by name.
namespace kitchen {

void registerRollingTypes();

}  // namespace kitchen
