#pragma once
// Registers the baking station's controller by name (and the types its scene
// places), for its scene file, named calls and item messages.
namespace kitchen {

void registerBakingTypes();

}  // namespace kitchen
