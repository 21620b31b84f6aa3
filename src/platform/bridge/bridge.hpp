#pragma once
// Plugs the device stand-ins into their places in an engine's frame:
//   - uiThreadResults: the UI thread's results run on the main thread
//     (UiThread::drainMain), before the engine's own input;
//   - overlays: after the frame, every overlay (toasts, ads) advances by the
//     frame's unscaled time, so they go away even while the game is frozen.
// Neither part makes the UI thread or the toasts: a run that never uses them
// starts no thread.
namespace pf {

class Engine;

void attachBridge(Engine& engine);

// Lockstep: each frame first waits for the UI thread's jobs posted so far, so
// their results reach the game in the frame after they were posted, whatever
// the machine's speed (a recording and its replay see them alike).
void setUiThreadLockstep(Engine& engine, bool on);

}  // namespace pf
