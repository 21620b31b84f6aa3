// One logic frame of the plain dough scene (no drawing) while the flour pours:
// the bag tilted over the bowl, its particles falling, the flour heap rising,
// the next ingredient's idle animation. The scene is loaded again, outside the
// timing, whenever the pour has finished.
#include <benchmark/benchmark.h>

#include "flow/flow_types.hpp"
#include "interaction/Item.hpp"
#include "platform/app/runtime.hpp"
#include "platform/audio/audio.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/services/settings.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/screen.hpp"
#include "stations/DoughMakingScene.hpp"
#include "stations/dough_types.hpp"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Loads the scene and starts the flour's action as a contact with the bowl would.
kitchen::DoughMakingScene* startPour(pf::Engine& engine) {
  if (!engine.scenes().loadNow("Dough Making Scene - Plain")) return nullptr;
  for (int i = 0; i < 90; ++i) engine.step(kDt);  // the first pair has arrived
  pf::GameObject* manager = engine.find("SceneManager");
  pf::GameObject* bag = engine.find("Flour");
  if (!manager || !bag) return nullptr;
  auto* station = manager->getComponent<kitchen::DoughMakingScene>();
  auto* flour = bag->getComponent<kitchen::Item>();
  if (!station || !flour) return nullptr;
  flour->isHoldingItem = true;
  station->SetSelectedItem(flour);
  station->ItemOnTriggerEnter(engine.find("Bowl"));
  return station;
}

void BM_DoughPourFrame(benchmark::State& state) {
  pf::Log::setQuiet(true);
  pf::Settings::openInMemory();
  pf::Audio::initRecording();
  pf::Screen::set(768, 1024, 160);
  pf::Engine engine;
  pf::installPlatform(engine);
  kitchen::registerFlowTypes();
  kitchen::registerDoughTypes();
  engine.scenes().readBuildList();
  kitchen::DoughMakingScene* station = startPour(engine);
  if (!station) {
    state.SkipWithError("the plain dough scene did not load");
    return;
  }
  for (auto _ : state) {
    if (station->currentIngNum != 0) {
      state.PauseTiming();
      station = startPour(engine);
      state.ResumeTiming();
      if (!station) break;
    }
    engine.step(kDt);
  }
  state.counters["objects"] = static_cast<double>(engine.roots().size());
  state.counters["tweens"] = pf::Tweens::current().count();
  pf::Audio::shutdown();
}
BENCHMARK(BM_DoughPourFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
