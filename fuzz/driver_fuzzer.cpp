// The driver's script reader: the input is a script, run against the main
// menu on the fixed-step clock.
#include <nlohmann/json.hpp>

#include <cmath>

#include "platform/app/driver.hpp"
#include "support.hpp"

namespace {

using nlohmann::json;

// Game seconds a script may ask for: its waits, drags and timeouts, and an
// "until"'s default timeout when it gives none. Numbers elsewhere are places.
double secondsAsked(const json& j) {
  double s = 0;
  if (j.is_object()) {
    for (auto& [k, v] : j.items()) {
      if ((k == "wait" || k == "seconds" || k == "timeout") && v.is_number()) s += std::fabs(v.get<double>());
      if (k == "until" && !j.contains("timeout")) s += 30;
      s += secondsAsked(v);
    }
  }
  if (j.is_array())
    for (auto& v : j) s += secondsAsked(v);
  return s;
}

int depthOf(const std::string& text) {
  int depth = 0, deepest = 0;
  for (char c : text) {
    if (c == '{' || c == '[') deepest = std::max(deepest, ++depth);
    if (c == '}' || c == ']') --depth;
  }
  return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pf::Engine& e = fuzz::engine();
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Scripts nested past any real one, or waiting for ever, are the driver's to
  // refuse (not yet): left out here. So is game time beyond a bounded run.
  if (depthOf(text) > 200) return -1;
  const json j = json::parse(text, nullptr, false);
  if (!j.is_discarded() && secondsAsked(j) > 30) return -1;
  if (!e.scenes().loadNow("MainMenuScene")) std::abort();
  const auto out = fuzz::scratch() / "driver";
  pf::Driver driver(e, 1.0f / 60, out.string());
  driver.runText(text);
  std::filesystem::remove_all(out);
  fuzz::reset(e);
  return 0;
}
