#pragma once
// The rolling station's scene file on the headless clock: the real scene with
// every game type it places, a 768 x 1024 screen, pointer input as a finger
// would give it, and helpers to roll, choose a shape and cut.
#include <gtest/gtest.h>

#include <string>

#include "state/GameSettings.hpp"
#include "flow/flow_fixture.hpp"
#include "interaction/Item.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/input.hpp"
#include "shell/layout_types.hpp"
#include "stations/RollingDoughScene.hpp"
#include "stations/rolling_types.hpp"

namespace kitchen::test {

using pf::GameObject;
using pf::Vec2;
using pf::Vec3;

class RollingTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    registerShellLayoutTypes();
    registerRollingTypes();
  }

  // Starts the station as the loading scene would, with this flavour stored
  // (none: nothing stored).
  void openStation(const std::string& flavour = "Mint") {
    if (!flavour.empty()) GameSettings::setFlavor(flavour);
    open("RollingDoughScene");
    station = component<RollingDoughScene>("SceneManager");
    ASSERT_NE(station, nullptr);
    pin_ = at("Stage/Rolling Pin");
    cutter_ = at("Stage/Cutter");
    run(0.6);  // the bar's cover fades out first and takes every touch until then
  }

  GameObject* at(const std::string& path) const { return object("Canvas/" + path); }
  GameObject* dough() const { return at("Stage/Dough"); }
  // Held items leave their place under the stage, so these are kept.
  GameObject* pin() const { return pin_; }
  GameObject* cutter() const { return cutter_; }
  GameObject* filler() const { return at("Stage/ProgressBar/Window/Filler"); }
  GameObject* hint() const { return at("Hint"); }
  std::string spriteOf(GameObject* o) const {
    auto* img = o ? o->getComponent<pf::Image>() : nullptr;
    return img && img->sprite ? img->sprite->path() : "";
  }

  // Top-left pixels of a world point, and of an object's centre.
  static Vec2 pixelOf(Vec3 world) { return pf::screenToPixel(pf::worldToScreen(world).xy()); }
  static Vec2 pixelOf(const GameObject* o) { return pixelOf(o->position()); }
  pf::Input& input() { return engine->service<pf::Input>(); }
  void down(Vec2 px) {
    input().queueDown(px);
    frames(1, kDt);
  }
  void move(Vec2 px) {
    input().queueMove(px);
    frames(1, kDt);
  }
  void up(Vec2 px) {
    input().queueUp(px);
    frames(1, kDt);
  }
  // Picks the object up and carries it in `steps` moves to the pixel.
  Vec2 carry(const GameObject* o, Vec2 to, int steps = 12) {
    const Vec2 from = pixelOf(o);
    down(from);
    for (int i = 1; i <= steps; ++i) move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    return to;
  }

  // Carries the held pin towards the dough a few pixels a movement and stops
  // at the movement that makes contact (which takes the first step).
  Vec2 untilDough(Vec2 finger) {
    const Vec2 to = pixelOf(dough());
    for (int i = 1; i <= 60 && !station->isCollidingWithDough; ++i) {
      finger = finger + (to - finger) * (1.0f / static_cast<float>(61 - i));
      move(finger);
    }
    return finger;
  }
  // Picks the pin up and brings it onto the dough.
  Vec2 pinOntoDough() {
    const Vec2 from = pixelOf(pin());
    down(from);
    return untilDough(from);
  }
  // One drag movement of the held pin, a pixel to one side and back.
  void wiggle(Vec2& finger) {
    finger.x += (static_cast<int>(engine->frameCount()) % 2 == 0) ? 2.0f : -2.0f;
    move(finger);
  }
  // Rolls to the end with as many movements as it takes; returns the pixel.
  Vec2 rollFlat() {
    Vec2 finger = pinOntoDough();
    for (int i = 0; i < 400 && station->frameCount < station->totalFrameCount; ++i) wiggle(finger);
    up(finger);
    return finger;
  }

  // Taps the shape button of that name, then waits until the cutter has
  // arrived and the hint points at the placeholders.
  void chooseShape(const std::string& name) {
    tapBound("RollingDoughScene.ShapeClicked", "\"" + name + "\"");
    run(0.45 + 0.6 + 0.5 + 0.6 + 0.05);
  }
  // Carries the cutter onto a placeholder of the chosen group and lets go
  // once the stamp has ended.
  void cut(const std::string& placeholder) {
    // In one movement, so it touches nothing on the way.
    const Vec2 to = carry(cutter(), pixelOf(station->biscuits->childByName(placeholder)), 1);
    up(to);
    run(0.3 + 0.3 + 0.25 + 0.05);
  }

  RollingDoughScene* station = nullptr;

 private:
  GameObject* pin_ = nullptr;
  GameObject* cutter_ = nullptr;
};

}  // namespace kitchen::test
