#pragma once
// The hand-over record: what the loading scene loads next, and whether that
// pass shows an interstitial. Process-wide, never saved; it starts empty at
// every app start.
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
