#pragma once
// The device's local clock (date and time of day). Game code reads it here
// rather than from the C library, so a recorded session can be replayed with
// the readings it saw.
#include <ctime>
#include <functional>

namespace pf {

struct WallClock {
  // When set, readings come from here instead of the system (a replay).
  std::function<std::tm()> source;
  // Told of every reading (a recording).
  std::function<void(const std::tm&)> observer;

  // The local time now, from the current engine's clock.
  static std::tm localNow();
  static std::tm systemLocalNow();
};

}  // namespace pf
