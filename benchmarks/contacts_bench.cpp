// Trigger contacts: one step of a busy kitchen scene per iteration. Shapes drift a
// little every step; a quarter of the owners carry a body, as held items would.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/colliders.hpp"
#include "platform/physics/contact_world.hpp"
#include "platform/physics/physics_system.hpp"

namespace {

using namespace pf;

// Shared fixture for both contact benchmarks: the constructor fills a ContactWorld with shapes,
// then each iteration calls move() and steps the world. The fixed seed gives both broad phases
// identical shapes and paths, so their timings can be compared.
struct Scene {
  struct Shape {
    ShapeId id;
    // The centre of the drift. move() starts from it each time, so offsets never add up and the
    // shape stays near its place however long the run.
    Placement home;
    float phase;
  };

  Scene(int count, BroadPhase broadPhase) : world(broadPhase) {
    std::mt19937 rng(1225);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    // The 7.68 × 10.24 unit portrait screen, grown with the count so density stays put.
    const float grow = std::sqrt(static_cast<float>(count) / 200.0f);
    // Area grows in step with count: 2000 shapes give grow of about 3.16, so w is about 12.1 and h
    // about 16.2, ten times the area of 200 shapes.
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
          // Of the indices that land here, 2 gives an open line of 4 points and 5 a loop of 16.
          // The angle step stays a sixteenth of a turn, so the short line spans 67.5 degrees.
          const int n = i % 2 ? 16 : 4;
          const float r = uniform(0.2f, 0.5f);
          for (int k = 0; k < n; ++k) {
            const float a = static_cast<float>(k) * 2 * kPi / 16;
            c.points.push_back({r * std::sin(a), r * std::cos(a)});
          }
          // The flag joins the last point to the first, so the loop doesn't repeat its starting
          // point.
          c.closed = n == 16;
          d.geometry = c;
        }
      }
      Shape s{world.addShape(d), {{uniform(-w, w), uniform(-h, h)}, uniform(0, kPi)}, uniform(0, 6.28f)};
      world.setTransform(s.id, s.home);
      shapes.push_back(s);
      // Steps of 4 against the cycle of 3 spread the bodies over all kinds: owner 0 is a box, 4 a
      // circle, 8 a chain.
      if (i % 4 == 0) world.setHasBody(d.owner, true);
    }
  }

  void move() {
    ++frame;
    const float t = static_cast<float>(frame) / 60.0f;
    for (const Shape& s : shapes) {
      Placement at = s.home;
      // The factor 1.3 keeps x and y out of step, so the path isn't a plain circle; neither axis
      // strays more than 0.3 from home.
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
    // Moving is inside the timed loop, so the cost of the setTransform calls counts towards the
    // step.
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

// One engine frame through the Physics service: 200 collider components on UI objects
// under the 0.01 canvas, a quarter of them carried (with a body), all moving, each with
// a handler that hears its contacts. The frame includes placing every shape from its
// transform chain and delivering every event to the handlers.
namespace {

using namespace pf;

// Shared by all Hearers, so BM_PhysicsFrame clears it on entry: the library may call a benchmark
// several times while choosing an iteration count.
std::size_t g_heard = 0;

class Hearer : public Component, public TriggerHandler {
 public:
  void onTriggerEnter2D(Collider2D&) override { ++g_heard; }
  void onTriggerStay2D(Collider2D&) override { ++g_heard; }
  void onTriggerExit2D(Collider2D&) override { ++g_heard; }
};

// The Scene workload rebuilt from engine objects. Sizes are in canvas units, so at scale 0.01 a
// radius of 10 to 40 becomes 0.1 to 0.4, as in Scene.
struct Kitchen {
  struct Item {
    GameObject* object;
    Vec2 home;
    float phase;
  };

  explicit Kitchen(int count) {
    Log::setQuiet(true);
    registerPhysicsTypes();
    engine.scenes().loadFromText(
        "Bench", R"({"objects": [{"name": "Canvas", "rect": {"size": [768, 1024]}, "scale": 0.01}]})");
    GameObject* canvas = engine.find("Canvas");
    std::mt19937 rng(1225);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    for (int i = 0; i < count; ++i) {
      GameObject* o = engine.createObject("Item" + std::to_string(i), canvas, true);
      o->setSize({uniform(20, 80), uniform(20, 80)});
      o->setLocalEuler({0, 0, uniform(0, 180)});
      switch (i % 3) {
        case 0: o->addComponent<BoxCollider2D>(); break;  // the rectangle's size
        case 1: o->addComponent<CircleCollider2D>()->radius = uniform(10, 40); break;
        default: {
          const float r = uniform(20, 50);
          std::vector<Vec2> ring;
          // Runs to 16 inclusive: the seventeenth point returns to the first and closes the ring,
          // as no closed flag is set here.
          for (int k = 0; k <= 16; ++k) {
            const float a = static_cast<float>(k) * 2 * kPi / 16;
            ring.push_back({r * std::sin(a), r * std::cos(a)});
          }
          o->addComponent<EdgeCollider2D>()->setPoints(std::move(ring));
        }
      }
      if (i % 4 == 0) o->addComponent<Rigidbody2D>()->bodyType = BodyType2D::Kinematic;
      o->addComponent<Hearer>();
      // Only remembered here; frame() puts the item in place before the first step.
      items.push_back({o, {uniform(-384, 384), uniform(-512, 512)}, uniform(0, 6.28f)});
    }
  }

  void frame() {
    const float t = static_cast<float>(engine.frameCount()) / 60.0f;
    for (const Item& it : items) {
      // Positions are set before engine.step so that the same frame's physics works on them.
      // Unlike in Scene, the angle stays as built.
      it.object->setAnchoredPosition(it.home + Vec2{30 * std::sin(t + it.phase), 30 * std::cos(1.3f * t + it.phase)});
    }
    engine.step(1.0f / 60.0f);
  }

  Engine engine;
  std::vector<Item> items;
};

void BM_PhysicsFrame(benchmark::State& state) {
  Kitchen kitchen(static_cast<int>(state.range(0)));
  g_heard = 0;
  for (auto _ : state) kitchen.frame();
  state.counters["shapes"] = static_cast<double>(kitchen.engine.service<Physics>().shapeCount());
  // Enter, stay and exit calls all count, so a lasting overlap adds to the mean on every frame it
  // is reported.
  state.counters["events/frame"] =
      benchmark::Counter(static_cast<double>(g_heard) / static_cast<double>(state.iterations()));
}

// Kitchen doesn't widen its area with count, so a larger argument would also pack the items more
// densely.
BENCHMARK(BM_PhysicsFrame)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
