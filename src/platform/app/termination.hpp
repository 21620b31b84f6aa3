#pragma once
// A headless run asked to stop (SIGTERM, SIGINT: a soak's timeout, a CI
// runner, Ctrl-C) ends the way a quit does, after the frame it is in, so it
// still writes its dumps and figures. A window run gets the same request as
// SDL's quit event.
namespace pf {

// Installs the handlers; call after SDL_Init (SDL puts in its own there,
// which only queue an event that a headless loop never reads).
void catchTermination();
// A stop was asked for since catchTermination().
bool terminationRequested();

}  // namespace pf
