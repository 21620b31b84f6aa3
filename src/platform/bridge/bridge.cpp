#include "platform/bridge/bridge.hpp"

#include <functional>
#include <utility>

#include "platform/ui/overlay.hpp"
#include "platform/bridge/ui_thread.hpp"
#include "platform/core/engine.hpp"

namespace pf {
namespace {

// Runs what the UI thread handed back, on the main thread.
struct UiThreadResults : FramePart {
  bool lockstep = false;
  void runFrame(Engine& engine) override {
    if (auto* ui = engine.findService<UiThread>()) {
      if (lockstep) ui->waitIdle();
      ui->drainMain();
    }
  }
};

// Every overlay (toasts, ads) runs on unscaled time: they outlast a freeze.
struct OverlayClock : FramePart {
  void runFrame(Engine& engine) override {
    if (auto* overlays = engine.findService<Overlays>()) {
      auto list = overlays->all();
      for (Overlay* o : list) o->update(engine.unscaledDeltaTime());
    }
  }
};

}  // namespace

void attachBridge(Engine& engine) {
  engine.frame.uiThreadResults = &engine.service<UiThreadResults>();
  engine.frame.overlays = &engine.service<OverlayClock>();
}

void setUiThreadLockstep(Engine& engine, bool on) { engine.service<UiThreadResults>().lockstep = on; }

}  // namespace pf
