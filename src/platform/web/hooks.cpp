// What a page's script may ask of the running game, for the browser test and
// for anyone checking the game from outside: the scripted driver's state dump
// and where its targets are on the canvas. Read-only: no input goes in here,
// the test taps the canvas like a player.
#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/app/driver.hpp"
#include "platform/core/engine.hpp"

namespace {

char* handOver(const std::string& text) {
  char* p = static_cast<char*>(std::malloc(text.size() + 1));
  if (p) std::memcpy(p, text.c_str(), text.size() + 1);
  return p;
}

}  // namespace

extern "C" {

// The driver's dump as JSON text; the caller frees it.
EMSCRIPTEN_KEEPALIVE char* kitchen_dump() {
  pf::Driver driver(pf::Engine::current(), 1.0f / 60.0f, "");
  return handOver(driver.dump());
}

// A driver target (its JSON: an object path, {"name": N}, {"bound": ...}) to
// {"x": X, "y": Y} in canvas pixels from the top-left corner, or to
// {"error": WHY}. The caller frees it.
EMSCRIPTEN_KEEPALIVE char* kitchen_target(const char* targetJson) {
  nlohmann::json out;
  nlohmann::json target = nlohmann::json::parse(targetJson ? targetJson : "", nullptr, false);
  if (target.is_discarded()) {
    out["error"] = "the target is not JSON";
  } else {
    pf::Driver driver(pf::Engine::current(), 1.0f / 60.0f, "");
    pf::Vec2 px;
    std::string why;
    if (driver.resolveTarget(&target, px, why)) {
      out["x"] = px.x;
      out["y"] = px.y;
    } else {
      out["error"] = why;
    }
  }
  return handOver(out.dump());
}

}
