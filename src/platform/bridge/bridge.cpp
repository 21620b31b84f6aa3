#include "platform/bridge/bridge.hpp"

#include <functional>
#include <utility>

#include "platform/ui/overlay.hpp"
#include "platform/bridge/ui_thread.hpp"
#include "platform/core/engine.hpp"

namespace pf {
namespace {

struct BridgeInputHook {
  Engine* engine;
  std::function<void()> after;
  void operator()() const {
    if (auto* ui = engine->findService<UiThread>()) ui->drainMain();
    if (after) after();
  }
};

struct BridgeFrameHook {
  Engine* engine;
  std::function<void()> before;
  void operator()() const {
    if (before) before();
    // Every overlay (toasts, ads) runs on unscaled time: they outlast a freeze.
    if (auto* overlays = engine->findService<Overlays>()) {
      auto list = overlays->all();
      for (Overlay* o : list) o->update(engine->unscaledDeltaTime());
    }
  }
};

// Marks an engine as hooked, whatever others wrap around the phases later.
struct BridgeAttached {
  bool done = false;
};

}  // namespace

void attachBridge(Engine& engine) {
  auto& mark = engine.service<BridgeAttached>();
  if (mark.done) return;
  mark.done = true;
  engine.inputPhase = BridgeInputHook{&engine, std::move(engine.inputPhase)};
  engine.afterFramePhase = BridgeFrameHook{&engine, std::move(engine.afterFramePhase)};
}

}  // namespace pf
