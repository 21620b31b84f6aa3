#pragma once
// Registers the game-flow scene controllers by name and shows the hand-over
// record in the scripted driver's dumps. Call once at start-up, after the
// audio types (the controllers find the audio manager) and the shell and ads
// types (the main menu and final menu name their components).
namespace kitchen {

void registerFlowTypes();

}  // namespace kitchen
