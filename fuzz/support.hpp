#pragma once
// What the fuzz targets share: one engine for the whole process (a fresh one
// per input would reload every picture), quiet, with the game's types and the
// assets (hand-written and generated), and a scratch folder of its own.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "game_types.hpp"
#include "platform/app/runtime.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/services/resources.hpp"
#include "platform/services/settings.hpp"

namespace fuzz {

inline pf::Engine& engine() {
  static pf::Engine* made = [] {
    auto* e = new pf::Engine;
    e->app().name = "cookie-kitchen-fuzz";
    pf::Log::setQuiet(true);
    pf::Settings::openInMemory();
    pf::registerPlatformTypes();
    kitchen::registerGameTypes();
    pf::installPlatform(*e);
    e->scenes().readBuildList();
    return e;
  }();
  return *made;
}

inline const std::filesystem::path& scratch() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("kitchen-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

inline void writeFile(const std::filesystem::path& p, const std::uint8_t* data, std::size_t size) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                             static_cast<std::streamsize>(size));
}

// Back to an empty world between inputs: no scene, no persistent objects, an
// empty record, settings in memory.
inline void reset(pf::Engine& e) {
  e.scenes().loadFromText("Empty", R"({"objects": []})");
  for (auto& root : std::vector(e.persistentRoots())) e.destroy(root.get());
  e.processDestroyed();
  pf::Events::clear();
  pf::Settings::openInMemory();
}

}  // namespace fuzz
