/*
 * Builds the scene that UI tests run in and records the calls reaching its probe, so a test can
 * send pointer input and compare the log with expected text. SetUp registers the component types
 * before loadCanvas loads a scene that names them, and every probe method appends to one shared
 * list.
 */
#include "ui_fixture.hpp"

#include "platform/core/bind.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/ui_types.hpp"

namespace pf::test {

std::vector<std::string>& probeLog() {
  static std::vector<std::string> log;
  return log;
}

namespace {
void note(const UiProbe& p, const std::string& what) { probeLog().push_back(p.gameObject()->name() + "." + what); }
}  // namespace

void UiProbe::Ping() { note(*this, "Ping"); }
void UiProbe::Take(int v) { note(*this, "Take " + std::to_string(v)); }
// std::to_string writes six decimals, so 0.5 is logged as "TakeFloat 0.500000".
void UiProbe::TakeFloat(float v) { note(*this, "TakeFloat " + std::to_string(v)); }
void UiProbe::TakeText(std::string s) { note(*this, "TakeText " + s); }
void UiProbe::TakeObject(GameObject* o) { note(*this, std::string("TakeObject ") + (o ? o->name() : "null")); }

template <class B>
void UiProbe::Bind(B& b) {
  b.method("Ping", &UiProbe::Ping);
  b.method("Take", &UiProbe::Take);
  b.method("TakeFloat", &UiProbe::TakeFloat);
  b.method("TakeText", &UiProbe::TakeText);
  b.method("TakeObject", &UiProbe::TakeObject);
}
// Bind's body is in this source file, so other files need this instantiation to link.
template void UiProbe::Bind(TypeBuilder<UiProbe>&);

void UiTest::SetUp() {
  EngineTest::SetUp();
  registerUiTypes();
  registerType<UiProbe>("UiProbe");
  // The log is static and outlives each test.
  probeLog().clear();
  engine->frame.input = &engine->service<Input>();
}

void UiTest::loadCanvas(const std::string& children) {
  loadScene(R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
    {"name": "Probe", "components": [{"type": "UiProbe"}]},
    {"name": "Canvas", "rect": {"size": [768, 1024]}, "scale": 0.01, "children": [)" +
            children + "]}]}");
}

GameObject* UiTest::at(const std::string& path) const {
  const size_t slash = path.find('/');
  GameObject* root = engine->find(path.substr(0, slash));
  if (!root || slash == std::string::npos) return root;
  return root->find(path.substr(slash + 1));
}

}  // namespace pf::test
