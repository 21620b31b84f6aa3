// The rolling station's logic: one iteration loads the real scene, picks the
// pin up, rolls the dough flat with one drag movement a frame (303 steps) and
// lets go. No renderer: item drag, contacts, tweens, hint and sound bookkeeping.
#include <benchmark/benchmark.h>

#include <memory>

#include "state/GameSettings.hpp"
#include "game_types.hpp"
#include "platform/app/runtime.hpp"
#include "platform/audio/audio.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/services/settings.hpp"
#include "platform/ui/input.hpp"
#include "platform/ui/screen.hpp"
#include "stations/RollingDoughScene.hpp"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Input is queued in pixels, so a world position goes through screen coordinates first.
pf::Vec2 pixelOf(const pf::GameObject* o) { return pf::screenToPixel(pf::worldToScreen(o->position()).xy()); }

void BM_RollingStationFullRoll(benchmark::State& state) {
  pf::Log::setQuiet(true);
  pf::Settings::openInMemory();
  pf::Audio::initRecording();
  pf::Screen::set(768, 1024, 160);
  auto engine = std::make_unique<pf::Engine>();
  pf::installPlatform(*engine);
  kitchen::registerGameTypes();
  // There is no return here: after the error the loop below runs no iterations, and the clean-up
  // at the end still happens.
  if (!engine->scenes().readBuildList()) state.SkipWithError("no build list");
  kitchen::GameSettings::setFlavor("Mint");
  std::int64_t movements = 0;
  for (auto _ : state) {
    // A finished roll leaves the dough flat, so each iteration loads the scene afresh, with the
    // clock stopped until the pin is held.
    state.PauseTiming();
    if (!engine->scenes().loadNow("RollingDoughScene")) {
      const auto lines = pf::Log::lines();
      state.SkipWithError(lines.empty() ? "the scene did not load" : lines.back().c_str());
      break;
    }
    for (int i = 0; i < 40; ++i) engine->step(kDt);  // past the cover's fade
    auto* station = pf::findComponent<kitchen::RollingDoughScene>("SceneManager");
    pf::GameObject* pin = pf::findObject("Rolling Pin");
    pf::GameObject* dough = pf::findObject("Dough");
    if (!station || !pin || !dough) {
      state.SkipWithError("the scene lacks its station, pin or dough");
      break;
    }
    auto& input = engine->service<pf::Input>();
    const pf::Vec2 at = pixelOf(dough);
    input.queueDown(pixelOf(pin));
    engine->step(kDt);
    state.ResumeTiming();
    pf::Vec2 finger = at + pf::Vec2{0, 60};
    // The roll ends when the station reaches its total. The limit of 400 ends the loop even if the
    // pin was never picked up or misses the dough.
    for (int i = 0; i < 400 && station->frameCount < station->totalFrameCount; ++i) {
      // Swinging between 3 pixels left and right of the dough's centre gives every frame a real
      // movement, 6 pixels after the first.
      finger.x = at.x + ((i % 2) ? 3.0f : -3.0f);
      input.queueMove(finger);
      engine->step(kDt);
      ++movements;
    }
    input.queueUp(finger);
    engine->step(kDt);
    benchmark::DoNotOptimize(station->frameCount);
  }
  // The sum over all iterations is divided by their number: 10 rolls of 303 movements report 303.
  state.counters["movements"] = benchmark::Counter(static_cast<double>(movements), benchmark::Counter::kAvgIterations);
  // The engine goes first, so its scene's objects are destroyed while the audio is still up.
  engine.reset();
  pf::Audio::shutdown();
}

BENCHMARK(BM_RollingStationFullRoll)->Unit(benchmark::kMillisecond);

}  // namespace
