/*
 * Turns lifecycle and method calls into "label:event" lines on one shared list, so a test can read
 * the order of events across several objects.
 */
#pragma once
// A component that writes down what happens to it, for lifecycle tests.
#include <string>
#include <vector>

#include "platform/core/component.hpp"

namespace pf::test {

std::vector<std::string>& journal();

class Recorder : public Component {
 public:
  std::string label = "r";
  int number = 0;
  float amount = 0;
  Ref<GameObject> other;
  std::vector<Ref<GameObject>> others;
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override {
    if (logUpdates) note("update");
  }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  void Ping() { note("Ping"); }
  void Take(int v) { note("Take " + std::to_string(v)); }
  void TakeText(std::string s) { note("TakeText " + s); }
  // A null argument is recorded as "null" and not dereferenced.
  void TakeObject(GameObject* o) { note(std::string("TakeObject ") + (o ? o->name() : "null")); }
  // Leaves no note of its own before throwing.
  void Throw() { throw std::runtime_error("boom"); }
  // With the default label, awake() adds "r:awake".
  void note(const std::string& what) { journal().push_back(label + ":" + what); }
  // Off by default, so that frames don't bury the other events.
  bool logUpdates = false;
  template <class B>
  static void Bind(B& b);
};

void registerTestTypes();

}  // namespace pf::test
