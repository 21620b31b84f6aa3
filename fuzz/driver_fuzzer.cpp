// The driver's script reader: the input is a script, run against the main
// menu on the fixed-step clock.
#include "platform/app/driver.hpp"
#include "support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pf::Engine& e = fuzz::engine();
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!e.scenes().loadNow("MainMenuScene")) std::abort();
  const auto out = fuzz::scratch() / "driver";
  pf::Driver driver(e, 1.0f / 60, out.string());
  // The driver refuses deep nesting and caps every wait at the script's
  // timeout; a bound below the timeouts a script may set keeps an input short.
  driver.limitTime(30);
  driver.runText(text);
  std::filesystem::remove_all(out);
  fuzz::reset(e);
  return 0;
}
