#pragma once
// Answers the grown-ups' gate on screen as a grown-up does: each named
// number's key held in turn, on the headless clock.
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/ui/input.hpp"
#include "platform/ui/screen.hpp"
#include "shell/ParentGate.hpp"

namespace kitchen::test {

inline pf::Vec2 gateKeyPixel(int digit) {
  ParentGate* gate = ParentGate::shown();
  pf::GameObject* keys = gate ? gate->keys.get() : nullptr;
  pf::GameObject* key = keys ? keys->childByName("Key" + std::to_string(digit)) : nullptr;
  if (!key) return {-1, -1};
  const pf::Vec3 s = pf::worldToScreen(key->position());
  return pf::screenToPixel({s.x, s.y});
}

// Holds a key for `seconds` of unscaled time, then lets go.
inline void holdGateKey(pf::Engine& engine, int digit, double seconds = 1.0, float dt = 1.0f / 60.0f) {
  const pf::Vec2 px = gateKeyPixel(digit);
  engine.service<pf::Input>().queueDown(px);
  engine.step(dt);
  const double until = engine.unscaledTime() + seconds;
  while (engine.unscaledTime() < until) engine.step(dt);
  engine.service<pf::Input>().queueUp(px);
  engine.step(dt);
}

// False when no gate is up.
inline bool answerGate(pf::Engine& engine, float dt = 1.0f / 60.0f) {
  ParentGate* gate = ParentGate::shown();
  if (!gate) return false;
  const std::vector<int> digits = gate->answer();
  for (int d : digits) holdGateKey(engine, d, 1.0, dt);
  return true;
}

}  // namespace kitchen::test
