#pragma once
// A fresh engine per test with the game's interactive and layout types, pointer
// input through the Input service and a 768 x 1024 screen, on which one canvas
// unit is one pixel with the camera at the origin.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "interaction/Item.hpp"
#include "game_types.hpp"
#include "platform/app/runtime.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/component.hpp"
#include "platform/physics/colliders.hpp"
#include "platform/physics/physics_system.hpp"
#include "platform/tween/animator.hpp"
#include "platform/ui/input.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/ui_types.hpp"
#include "shell/layout_types.hpp"
#include "support/engine_fixture.hpp"

namespace kitchen::test {

using pf::GameObject;
using pf::Vec2;
using pf::Vec3;

// Sits on "SceneManager" and writes down the item messages it gets, with a
// look at the item as it was at that moment.
class MessageLog : public pf::Component {
 public:
  struct Entry {
    std::string message;
    std::string argument;  // the item's or the other object's name
    // The item at the time of the message.
    GameObject* parent = nullptr;
    Vec3 scale, euler;
    bool hasBody = false;
    bool shadowActive = false;
    bool tweening = false;
    bool animatePending = false;
  };
  std::vector<Entry> entries;
  // Switches the held item's dragging off when it touches something listed.
  bool lockOnEnter = false;
  pf::Ref<Item> selected;

  void SetSelectedItem(Item* item);
  void ItemReleased(Item* item);
  void ItemOnTriggerEnter(GameObject* other);
  void ItemOnTriggerExit(GameObject* other);
  std::vector<std::string> messages() const;

  static void Bind(pf::TypeBuilder<MessageLog>& b);

 private:
  void note(const std::string& message, Item* item, const std::string& argument);
};

class GameTest : public pf::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    pf::Screen::set(768, 1024, 160);
    pf::registerPlatformTypes();
    registerGameTypes();
    registerTestTypes();
    engine->frame.input = &engine->service<pf::Input>();
    engine->frame.contacts = &engine->service<pf::Physics>();
  }
  static void registerTestTypes();

  GameObject* object(const std::string& name) const { return engine->find(name); }
  template <class T>
  T* component(const std::string& name) const {
    GameObject* o = object(name);
    return o ? o->getComponent<T>() : nullptr;
  }

  // Canvas units (centre origin, y up) to the top-left pixels input takes.
  static Vec2 pixel(Vec2 canvas) { return {384 + canvas.x, 512 - canvas.y}; }
  pf::Input& input() { return engine->service<pf::Input>(); }
  // One pointer event, then one frame.
  void down(Vec2 canvas) {
    input().queueDown(pixel(canvas));
    frames(1, dt);
  }
  void move(Vec2 canvas) {
    input().queueMove(pixel(canvas));
    frames(1, dt);
  }
  void up(Vec2 canvas) {
    input().queueUp(pixel(canvas));
    frames(1, dt);
  }
  // Frames of dt until game time reaches t, rounded to whole frames.
  void until(double t) {
    const long n = std::lround((t - engine->time()) / dt);
    if (n > 0) frames(static_cast<int>(n), dt);
  }

  float dt = 1.0f / 60.0f;
};

}  // namespace kitchen::test
