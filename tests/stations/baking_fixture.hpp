#pragma once
// The baking scene from its file on the headless clock: the flow fixture's
// engine and platform, the station's types, and pointer helpers that go
// through the scripted driver in screen pixels (top-left origin).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flow/flow_fixture.hpp"
#include "platform/core/math.hpp"
#include "platform/services/settings.hpp"
#include "platform/ui/event_trigger.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/screen.hpp"
#include "stations/BakingScene.hpp"

namespace kitchen::test {

class BakingTest : public FlowTest {
 public:
  static constexpr const char* kPanel = "Canvas/KnobSettings/Panel/";

  // Stores what is given (empty: nothing), opens the scene and runs its start.
  void openBaking(const std::string& flavour = "", const std::string& shape = "") {
    if (!flavour.empty()) pf::Settings::setString("Flavor", flavour);
    if (!shape.empty()) pf::Settings::setString("Shape", shape);
    open("BakingScene");
    run(kDt);
  }
  // Whole frames until game time reaches t.
  void until(double t) {
    const long n = std::lround((t - engine->time()) / kDt);
    if (n > 0) frames(static_cast<int>(n), kDt);
  }
  static pf::Image* imageOf(const std::string& path) { return component<pf::Image>(path); }
  static BakingScene* station() { return component<BakingScene>("SceneManager"); }

  // Where an object's origin is on screen, in top-left pixels.
  static pf::Vec2 pixelOf(const pf::GameObject* o) {
    const pf::Vec3 s = pf::worldToScreen(o->position());
    return pf::screenToPixel({s.x, s.y});
  }
  static std::string at(pf::Vec2 px) { return "[" + std::to_string(px.x) + ", " + std::to_string(px.y) + "]"; }

  // A finger pressed on the knob's middle, moved in one go to (dx, dy) canvas
  // units from it (y up) and lifted: one frame each. Returns the game time of
  // the move's frame.
  double turn(const std::string& knob, float dx, float dy) {
    const pf::Vec2 c = pixelOf(object(kPanel + knob));
    const std::string to = at({c.x + dx, c.y - dy});
    drive("[{\"down\": " + at(c) + "}, {\"move\": " + to + "}]");
    const double movedAt = engine->time();
    drive("[{\"up\": " + to + "}]");
    return movedAt;
  }
  // An object's local angle about z, in [0, 360).
  static float localZ(const std::string& path) {
    const float z = std::fmod(object(path)->localEuler().z, 360.0f);
    return z < 0 ? z + 360.0f : z;
  }
  static bool dragsOn(const std::string& knob) {
    auto* t = component<pf::EventTrigger>(kPanel + knob);
    return t && t->enabled();
  }

  // Straight to the knob close-up, as after the lid has closed on the tray,
  // once the navigation bar's cover has faded and lets touches through.
  void openCloseUp() {
    run(0.6);
    station()->HeatKnobClicked();
    run(kDt);
  }
  // Game time of the first start of a sound, or -1.
  static double soundTime(const std::string& clip) {
    for (const auto& e : pf::Events::ofKind("sound"))
      if (e.text("clip") == clip && (e.text("what") == "play" || e.text("what") == "one-shot")) return e.t;
    return -1;
  }
};

}  // namespace kitchen::test
