// Frame cost against how much the frame holds, one kind at a time (logic
// only, nothing drawn):
//   objects  objects whose component has an update
//   tweens   objects each with one endless tween
//   calls    named calls pending far ahead (one per component)
//   shapes   trigger shapes spread at a fixed density, a few touching
//   due      repeating named calls, a thirtieth of them due each frame
//   teardown N objects, each with a tween and a pending call, made and
//            destroyed again; FRAMES rounds of it, each counted as a frame
//
//   kitchen-growth KIND N FRAMES   prints the CPU microseconds per frame
#include <time.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/app/runtime.hpp"
#include "platform/core/bind.hpp"
#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/colliders.hpp"
#include "platform/physics/physics_system.hpp"
#include "platform/tween/tween.hpp"

namespace {

class Ticker : public pf::Component {
 public:
  int ticks = 0;
  void update() override { ++ticks; }
  void Ring() { ++ticks; }
  static void Bind(pf::TypeBuilder<Ticker>& b) { b.method("Ring", &Ticker::Ring); }
};

double cpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s objects|tweens|calls|shapes N FRAMES\n", argv[0]);
    return 64;
  }
  const std::string kind = argv[1];
  const int n = std::max(1, std::atoi(argv[2]));
  const int frames = std::max(1, std::atoi(argv[3]));
  pf::Log::setQuiet(true);
  pf::Engine engine;
  pf::registerPlatformTypes();
  pf::registerType<Ticker>("GrowthTicker");
  engine.frame.contacts = &engine.service<pf::Physics>();
  engine.scenes().loadFromText("Growth", R"({"objects": [{"name": "Root"}]})");
  pf::GameObject* root = engine.find("Root");
  std::uint32_t seed = 20261225u;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.0f;
  };
  // Shapes keep the same density at every count: the area grows with n.
  const float half = 2.0f * std::sqrt(static_cast<float>(n) / 100.0f);
  if (kind == "teardown") {
    auto round = [&] {
      for (int i = 0; i < n; ++i) {
        pf::GameObject* o = engine.createObject("Item", root);
        pf::tween::moveLocalX(o, 1 + next(), 0.5f + next() * 1.5f).pingPong(-1).ease(pf::Ease::InOutSine);
        o->addComponent<Ticker>()->invoke("Ring", 1000.0f + next());
      }
      engine.step(1.0f / 60.0f);
      for (auto& c : root->children()) engine.destroy(c.get());
      engine.step(1.0f / 60.0f);
    };
    round();
    const double t0 = cpuSeconds();
    for (int f = 0; f < frames; ++f) round();
    const double t1 = cpuSeconds();
    std::printf("%.3f\n", (t1 - t0) * 1e6 / frames);
    return 0;
  }
  for (int i = 0; i < n; ++i) {
    pf::GameObject* o = engine.createObject("Item", root);
    if (kind == "objects") {
      o->addComponent<Ticker>();
    } else if (kind == "tweens") {
      pf::tween::moveLocalX(o, 1 + next(), 0.5f + next() * 1.5f).pingPong(-1).ease(pf::Ease::InOutSine);
    } else if (kind == "calls") {
      o->addComponent<Ticker>()->invoke("Ring", 1000.0f + next());
    } else if (kind == "due") {
      o->addComponent<Ticker>()->invokeRepeating("Ring", next() * 0.5f, 0.5f);
    } else if (kind == "shapes") {
      o->setLocalPosition({(next() * 2 - 1) * half, (next() * 2 - 1) * half, 0});
      o->addComponent<pf::CircleCollider2D>()->radius = 0.1f + next() * 0.1f;
    } else {
      std::fprintf(stderr, "unknown kind %s\n", kind.c_str());
      return 64;
    }
  }
  engine.step(1.0f / 60.0f);
  const double t0 = cpuSeconds();
  for (int f = 0; f < frames; ++f) engine.step(1.0f / 60.0f);
  const double t1 = cpuSeconds();
  std::printf("%.3f\n", (t1 - t0) * 1e6 / frames);
  return 0;
}
