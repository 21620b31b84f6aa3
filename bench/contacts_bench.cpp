// Trigger contacts: one step of a busy kitchen scene per iteration. Shapes drift a
// little every step; a quarter of the owners carry a body, as held items would.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/physics/contact_world.hpp"

namespace {

using namespace pf;

struct Scene {
  struct Shape {
    ShapeId id;
    Placement home;
    float phase;
  };

  Scene(int count, BroadPhase broadPhase) : world(broadPhase) {
    std::mt19937 rng(1225);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    // The 7.68 × 10.24 unit portrait screen, grown with the count so density stays put.
    const float grow = std::sqrt(static_cast<float>(count) / 200.0f);
    const float w = 3.84f * grow, h = 5.12f * grow;
    for (int i = 0; i < count; ++i) {
      ShapeDesc d;
      d.owner = static_cast<std::uint64_t>(i);
      switch (i % 3) {
        case 0: d.geometry = BoxGeometry{{}, {uniform(0.1f, 0.4f), uniform(0.1f, 0.4f)}}; break;
        case 1: d.geometry = CircleGeometry{{}, uniform(0.1f, 0.4f)}; break;
        default: {
          // Outlines like a bowl's rim or a cookie cutter: 16-segment loops and short open lines.
          ChainGeometry c;
          const int n = i % 2 ? 16 : 4;
          const float r = uniform(0.2f, 0.5f);
          for (int k = 0; k < n; ++k) {
            const float a = static_cast<float>(k) * 2 * kPi / 16;
            c.points.push_back({r * std::sin(a), r * std::cos(a)});
          }
          c.closed = n == 16;
          d.geometry = c;
        }
      }
      Shape s{world.addShape(d), {{uniform(-w, w), uniform(-h, h)}, uniform(0, kPi)}, uniform(0, 6.28f)};
      world.setTransform(s.id, s.home);
      shapes.push_back(s);
      if (i % 4 == 0) world.setHasBody(d.owner, true);
    }
  }

  void move() {
    ++frame;
    const float t = static_cast<float>(frame) / 60.0f;
    for (const Shape& s : shapes) {
      Placement at = s.home;
      at.position = at.position + Vec2{0.3f * std::sin(t + s.phase), 0.3f * std::cos(1.3f * t + s.phase)};
      at.angle += 0.2f * std::sin(t + s.phase);
      world.setTransform(s.id, at);
    }
  }

  ContactWorld world;
  std::vector<Shape> shapes;
  std::vector<ContactEvent> events;
  int frame = 0;
};

void run(benchmark::State& state, BroadPhase broadPhase) {
  Scene scene(static_cast<int>(state.range(0)), broadPhase);
  std::size_t events = 0;
  for (auto _ : state) {
    scene.move();
    scene.world.step(scene.events);
    events += scene.events.size();
    benchmark::DoNotOptimize(scene.events.data());
  }
  state.counters["events/step"] =
      benchmark::Counter(static_cast<double>(events) / static_cast<double>(state.iterations()));
}

void BM_ContactStep(benchmark::State& state) { run(state, BroadPhase::SweepX); }
void BM_ContactStepAllPairs(benchmark::State& state) { run(state, BroadPhase::AllPairs); }

BENCHMARK(BM_ContactStep)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ContactStepAllPairs)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
