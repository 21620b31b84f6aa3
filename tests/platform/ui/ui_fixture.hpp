#pragma once
// UI tests: a camera and a 768 x 1024 canvas scaled 0.01, so one canvas unit
// is one pixel of the default 768 x 1024 screen and canvas (0, 0) is pixel
// (384, 512). Pointer events go through the real input routing.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/ui/input.hpp"
#include "support/engine_fixture.hpp"

namespace pf::test {

// A target for bound calls that writes down what reached it.
class UiProbe : public Component {
 public:
  void Ping();
  void Take(int v);
  void TakeFloat(float v);
  void TakeText(std::string s);
  void TakeObject(GameObject* o);
  template <class B>
  static void Bind(B& b);
};

// What reached any probe, in order ("Probe.Take 7").
std::vector<std::string>& probeLog();

class UiTest : public EngineTest {
 protected:
  void SetUp() override;

  // A scene of a camera, the canvas with these children (JSON objects,
  // comma-separated) and a "Probe" object carrying UiProbe.
  void loadCanvas(const std::string& children);
  Input& input() { return engine->service<Input>(); }
  // Canvas units to top-left pixels.
  static Vec2 px(float x, float y) { return {384 + x, 512 - y}; }
  void down(float x, float y) { input().queueDown(px(x, y)); }
  void move(float x, float y) { input().queueMove(px(x, y)); }
  void up(float x, float y) { input().queueUp(px(x, y)); }
  // Down and up at one spot, a frame each.
  void tap(float x, float y) {
    down(x, y);
    frames(1);
    up(x, y);
    frames(1);
  }
  GameObject* at(const std::string& path) const;  // "Canvas/Play"
};

}  // namespace pf::test
