// The browser test's probe of the web client in a page: fetches each address
// given on its command line with the game's own Web::get and prints one JSON
// line per answer, so the test sees what the game would see (status, kind of
// failure, body size, how long it waited).
#include <chrono>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/engine.hpp"
#include "platform/services/settings.hpp"
#include "platform/services/web.hpp"

int main(int argc, char** argv) {
  pf::Engine engine;
  pf::Settings::openInMemory();
  pf::Settings::setInt(pf::Web::kTimeoutKey, 1);  // a server that never answers costs one second
  for (int i = 1; i < argc; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const pf::WebResult r = pf::Web::get(argv[i]);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    nlohmann::json line = {{"url", argv[i]},
                           {"ok", r.ok()},
                           {"status", r.status},
                           {"failure", r.failure == pf::WebFailure::None       ? "none"
                                       : r.failure == pf::WebFailure::WebError ? "web"
                                                                                : "other"},
                           {"error", r.error},
                           {"bytes", r.body.size()},
                           {"ms", ms}};
    std::printf("probe %s\n", line.dump().c_str());
  }
  std::printf("probe done\n");
  return 0;
}
