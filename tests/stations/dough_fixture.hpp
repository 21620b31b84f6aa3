#pragma once
// The dough-making scenes on the headless clock: the flow fixture (real
// scenes, recording sound, in-memory settings, a 768 x 1024 screen on which a
// canvas unit is a pixel) with the station's types. The finger goes through
// the scripted driver, at screen pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "flow/flow_fixture.hpp"
#include "interaction/Help.hpp"
#include "interaction/Item.hpp"
#include "stations/DoughMakingScene.hpp"
#include "stations/dough_types.hpp"

namespace kitchen::test {

// Sounds started at or after t, as {time, clip}.
inline std::vector<std::pair<double, std::string>> soundsSince(double t) {
  std::vector<std::pair<double, std::string>> out;
  for (const auto& e : pf::Events::ofKind("sound"))
    if (e.t >= t - 1e-6 && (e.text("what") == "play" || e.text("what") == "one-shot")) out.emplace_back(e.t, e.text("clip"));
  return out;
}

class DoughTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    registerDoughTypes();
  }

  void openFlavour(const std::string& flavour) {
    open("Dough Making Scene - " + flavour);
    station = component<DoughMakingScene>("SceneManager");
    ASSERT_NE(station, nullptr);
  }

  // The item the shelf object offers: its own, else the last active one below it.
  static Item* itemOf(pf::GameObject* shelf) {
    if (!shelf) return nullptr;
    if (auto* own = shelf->getComponent<Item>()) return own;
    Item* last = nullptr;
    for (const auto& c : shelf->children())
      if (!c->destroyed() && c->activeInHierarchy())
        if (Item* below = itemOf(c.get())) last = below;
    return last;
  }
  Item* offered() const {
    const auto i = static_cast<size_t>(station->currentIngNum);
    return i < station->ingredients.size() ? itemOf(station->ingredients[i].get()) : nullptr;
  }

  // Screen pixels (top-left origin) of a world point.
  static std::string pixel(pf::Vec3 world) {
    return "[" + std::to_string(std::lround(384 + world.x * 100)) + ", " +
           std::to_string(std::lround(512 - world.y * 100)) + "]";
  }
  // Finger down on the item, then one move onto the bowl; returns the game
  // time of the frame in which it touched.
  double touchBowl(Item* item) {
    const pf::Vec3 bowl = object("Canvas/Bowl")->position();
    drive("[{\"down\": " + pixel(item->gameObject()->position()) + "}, {\"move\": " + pixel(bowl) + "}]");
    return engine->time();
  }
  void lift() { drive(R"([{"up": [384, 300]}])"); }

  // Frames until pred holds; the game time then, or -1 after maxSeconds.
  template <class Pred>
  double timeWhen(Pred pred, double maxSeconds) {
    const double end = engine->time() + maxSeconds;
    while (engine->time() < end) {
      if (pred()) return engine->time();
      frames(1, kDt);
    }
    return pred() ? engine->time() : -1;
  }

  DoughMakingScene* station = nullptr;
};

}  // namespace kitchen::test
