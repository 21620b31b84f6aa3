#include "platform/bridge/bridge.hpp"

#include <functional>
#include <utility>

#include "platform/bridge/toast.hpp"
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
    if (auto* toasts = engine->findService<Toasts>()) toasts->update(engine->unscaledDeltaTime());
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
