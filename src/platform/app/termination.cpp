#include "platform/app/termination.hpp"

#include <csignal>

namespace pf {
namespace {
volatile std::sig_atomic_t asked = 0;
// A second request ends it at once (a run stuck inside one frame).
void onTerminate(int sig) {
  if (asked) {
    std::signal(sig, SIG_DFL);
    std::raise(sig);
  }
  asked = 1;
}
}  // namespace

void catchTermination() {
  struct sigaction sa {};
  sa.sa_handler = onTerminate;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
}

bool terminationRequested() { return asked != 0; }

}  // namespace pf
