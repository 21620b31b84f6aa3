// What a page's script may ask of the running game, for the browser test and
// for anyone checking the game from outside: the scripted driver's state dump
// and where its targets are on the canvas. Read-only: no input goes in here,
// the test taps the canvas like a player.
#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/ads/ad_screens.hpp"
#include "platform/ads/ad_simulation.hpp"
#include "platform/app/driver.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/screen.hpp"

namespace {

char* handOver(const std::string& text) {
  char* p = static_cast<char*>(std::malloc(text.size() + 1));
  if (p) std::memcpy(p, text.c_str(), text.size() + 1);
  return p;
}

// The close (or skip) control of the ad on top, as a player sees it; false
// when no ad is showing.
bool adControl(pf::Vec2& px) {
  auto shows = pf::ads::AdSimulation::current().presenting();
  if (shows.empty()) return false;
  const int w = pf::Screen::width(), h = pf::Screen::height();
  if (dynamic_cast<pf::ads::InterstitialScreen*>(shows.back())) {
    px = pf::ads::InterstitialScreen::closeRect(w, h).centre();
    return true;
  }
  if (dynamic_cast<pf::ads::VideoScreen*>(shows.back())) {
    px = pf::ads::VideoScreen::skipRect(w, h).centre();
    return true;
  }
  return false;
}

}  // namespace

extern "C" {

// The driver's dump as JSON text; the caller frees it.
EMSCRIPTEN_KEEPALIVE char* game_dump() {
  pf::Driver driver(pf::Engine::current(), 1.0f / 60.0f, "");
  return handOver(driver.dump());
}

// A driver target (its JSON: an object path, {"name": N}, {"bound": ...}), or
// {"ad": "close"} for the close control of a showing ad, to {"x": X, "y": Y}
// in canvas pixels from the top-left corner, or to {"error": WHY}. The caller
// frees it.
EMSCRIPTEN_KEEPALIVE char* game_target(const char* targetJson) {
  nlohmann::json out;
  nlohmann::json target = nlohmann::json::parse(targetJson ? targetJson : "", nullptr, false);
  if (target.is_discarded()) {
    out["error"] = "the target is not JSON";
  } else if (target.is_object() && target.contains("ad")) {
    pf::Vec2 px;
    if (adControl(px)) {
      out["x"] = px.x;
      out["y"] = px.y;
    } else {
      out["error"] = "no ad is showing";
    }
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
