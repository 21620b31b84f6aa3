// Scene files and object templates: the input is a scene file; templates it
// names under "Fuzz/" come from its own "templates" object, every other one
// from the game's assets. A scene that loads runs two frames, so its
// components wake, start and update on whatever the fields held.
#include <nlohmann/json.hpp>

#include "platform/core/prefab.hpp"
#include "support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pf::Engine& e = fuzz::engine();
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Templates placing themselves or each other, and nesting past any real
  // file, are the loader's to refuse: they go in as they come.
  nlohmann::json templates = nlohmann::json::object();
  {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_object() && j.contains("templates") && j["templates"].is_object()) templates = j["templates"];
  }
  auto assets = e.content().prefab;
  e.content().prefab = [&](const std::string& path) -> std::shared_ptr<const pf::Prefab> {
    if (path.rfind("Fuzz/", 0) != 0) return assets(path);
    if (!templates.contains(path)) return nullptr;
    return pf::Prefab::fromText(path, templates[path].dump());
  };
  if (e.scenes().loadFromText("FuzzScene", text)) {
    e.step(1.0f / 60);
    e.step(1.0f / 60);
  }
  e.content().prefab = assets;
  fuzz::reset(e);
  return 0;
}
