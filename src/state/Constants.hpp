#pragma once
// The hand-over record: what the loading scene loads next, and whether that
// pass shows an interstitial. Never saved; it starts empty at every app start.
//
// The one piece of process-wide state: everything else lives in the engine,
// so a new engine is a clean start. This record is what one scene leaves for
// the next across scene loads, and the game reads and writes it as plain
// fields from anywhere, as the flow was designed; tests clear it themselves.
#include <optional>
#include <string>

namespace kitchen {

struct Constants {
  Constants() = delete;

  // The scene the loading scene loads when its wait is over; only callers
  // change it, so it keeps its value after a pass.
  static inline std::optional<std::string> sceneToLoad;
  // The next pass through the loading scene shows an interstitial; every pass
  // clears it.
  static inline bool showAdOnLoad = false;
};

}  // namespace kitchen
