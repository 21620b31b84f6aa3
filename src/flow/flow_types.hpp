#pragma once
// Registers the game-flow scene controllers by name, and shows the hand-over
// record in the scripted driver's dumps. The flow's scenes place the audio
// object, the navigation bar, the dialogs and the ads object, so their types
// are registered first when nobody has yet. Call once at start-up.
namespace kitchen {

void registerFlowTypes();

}  // namespace kitchen
