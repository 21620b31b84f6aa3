#pragma once
// Registers the two layout correctors, MultiRes and MultiResolutionScript.
namespace kitchen {

void registerShellLayoutTypes();

}  // namespace kitchen
