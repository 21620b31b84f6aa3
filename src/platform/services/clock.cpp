/*
 * Gives the local time from the engine clock's source if set, else from the system, and shows its
 * observer each reading made through the engine.
 */
#include "platform/services/clock.hpp"

#include "platform/core/engine.hpp"

namespace pf {

std::tm WallClock::systemLocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return t;
}

std::tm WallClock::localNow() {
  if (!Engine::exists()) return systemLocalNow();
  WallClock& c = Engine::current().service<WallClock>();
  const std::tm t = c.source ? c.source() : systemLocalNow();
  if (c.observer) c.observer(t);
  return t;
}

}  // namespace pf
