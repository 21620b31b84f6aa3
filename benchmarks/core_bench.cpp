// One engine frame with 1,000 objects, 1,000 running tweens and 100 pending
// named calls (logic only: no drawing).
#include <benchmark/benchmark.h>

#include "platform/core/bind.hpp"
#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/tween/tween.hpp"

namespace {

class Spinner : public pf::Component {
 public:
  int ticks = 0;
  void update() override { ++ticks; }
  // The string must match the name given in Bind, since the call is looked up by name. A Tick that
  // fires queues its own successor, so the pending count doesn't fall as calls come due.
  void Tick() { invoke("Tick", 10.0f); }  // keeps one call pending
  static void Bind(pf::TypeBuilder<Spinner>& b) { b.method("Tick", &Spinner::Tick); }
};

void BM_CoreFrame(benchmark::State& state) {
  pf::Log::setQuiet(true);
  pf::registerType<Spinner>("BenchSpinner");
  pf::Engine engine;
  engine.scenes().loadFromText("Bench", R"({"objects": [{"name": "Root"}]})");
  pf::GameObject* root = engine.find("Root");
  std::vector<pf::GameObject*> objs;
  for (int i = 0; i < 1000; ++i) {
    pf::GameObject* o = engine.createObject("O" + std::to_string(i), root, i % 2 == 0);
    auto* s = o->addComponent<Spinner>();
    // Due times run from 10.00 to 10.99, closer together than a frame of about 0.0167, so only one
    // or two calls fall due in a frame.
    if (i < 100) s->invoke("Tick", 10.0f + i * 0.01f);
    objs.push_back(o);
  }
  for (int i = 0; i < 1000; ++i) {
    pf::GameObject* o = objs[static_cast<size_t>(i)];
    // Four groups of 250 objects mix the kinds of tween and easing. The -1 makes each tween
    // endless, so the load is the same however many iterations run.
    switch (i % 4) {
      case 0: pf::tween::moveLocal(o, {100, 50, 0}, 2).pingPong(-1).ease(pf::Ease::InOutSine); break;
      case 1: pf::tween::scale(o, {1.2f, 0.8f, 1}, 0.5f).pingPong(-1); break;
      case 2: pf::tween::rotateZ(o, 360, 3).loop(-1); break;
      default: pf::tween::moveLocalY(o, 40, 1).pingPong(-1).ease(pf::Ease::OutBounce); break;
    }
  }
  // One step outside the timing takes the work that only a first frame has.
  engine.step(1.0f / 60.0f);
  for (auto _ : state) engine.step(1.0f / 60.0f);
  state.counters["tweens"] = pf::Tweens::current().count();
  state.counters["calls"] = engine.scheduler().pendingCalls();
}
BENCHMARK(BM_CoreFrame)->Unit(benchmark::kMicrosecond);

}  // namespace


