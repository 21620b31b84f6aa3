#pragma once
// Hooks the device stand-ins into an engine's frame:
//   - at the start of the input phase, the UI thread's results run on the
//     main thread (UiThread::drainMain), before the engine's own input;
//   - after the frame, every overlay (toasts, ads) advances by the frame's
//     unscaled time, so they go away even while the game is frozen.
// Whatever the phases held is kept (input after the drain, the old
// after-frame work before the toasts). A second call changes nothing.
// Neither hook makes the UI thread or the toasts: a run that never uses them
// starts no thread.
namespace pf {

class Engine;

void attachBridge(Engine& engine);

}  // namespace pf
