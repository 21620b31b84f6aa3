#pragma once
// Puts the platform's pieces into an engine: component types, input, audio,
// contacts and the bridge. The app and game-level tests call it.
namespace pf {

class Engine;

void registerPlatformTypes();
void installPlatform(Engine& engine);

}  // namespace pf
