#pragma once
// Puts the platform's pieces into an engine: component types, and input,
// contacts, sound, the bridge and the ads in their places of the frame. The
// app and game-level tests call it.
namespace pf {

class Engine;

// Every engine type; the game's own come after (GameHooks::registerTypes), so
// a game type may take an engine type's fields.
void registerPlatformTypes();
void installPlatform(Engine& engine);

}  // namespace pf
