/*
 * Records each request to open an address, checks its scheme, and when the setting is on hands it
 * to the browser in a web build or to xdg-open elsewhere. On the desktop the process forks twice:
 * the middle child exits at once and is reaped, the grandchild becomes the opener, and a pipe
 * brings back the errno if exec fails.
 */
#include "platform/services/open_url.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/core/log.hpp"
#include "platform/services/settings.hpp"
#include "platform/web/browser.hpp"

namespace pf {
namespace {


#if defined(__EMSCRIPTEN__)
// In a page: a new tab, the browser's own way.
bool launch(const std::string& url) { return browser::openInNewTab(url); }
#else
// Runs in the detached grandchild, between fork and exec.
[[noreturn]] void execOpener(const char* const argv[], int reportFd) {
  ::setsid();
  // The signal mask and ignored signals survive exec, so the opener would inherit the game's
  // settings without this reset.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  signal(SIGPIPE, SIG_DFL);
  signal(SIGCHLD, SIG_DFL);
  int devnull = ::open("/dev/null", O_RDONLY);
  if (devnull >= 0) ::dup2(devnull, 0);
  // The browser must not inherit the game's files, sockets or audio devices.
  if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
    long maxFd = std::min(sysconf(_SC_OPEN_MAX), 65536L);
    for (int fd = 3; fd < maxFd; ++fd) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  ::execvp(argv[0], const_cast<char* const*>(argv));
  // Reached only when execvp failed; a successful exec never returns and closes the pipe instead.
  int err = errno;
  ssize_t ignored = ::write(reportFd, &err, sizeof err);
  (void)ignored;
  ::_exit(127);
}

// Starts the opener detached (double fork, so nothing is left to reap) and
// learns through a close-on-exec pipe whether the exec itself worked.
bool launch(const std::string& url) {
  const char* const argv[] = {"xdg-open", url.c_str(), nullptr};
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    Log::warn(std::string("openURL: cannot start xdg-open: ") + std::strerror(errno));
    return false;
  }
  pid_t child = ::fork();
  if (child < 0) {
    int err = errno;
    ::close(report[0]);
    ::close(report[1]);
    Log::warn(std::string("openURL: cannot start xdg-open: ") + std::strerror(err));
    return false;
  }
  if (child == 0) {
    ::close(report[0]);
    pid_t grandchild = ::fork();
    if (grandchild == 0) execOpener(argv, report[1]);
    ::_exit(grandchild < 0 ? 1 : 0);
  }
  ::close(report[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int execErr = 0;
  ssize_t n;
  // Ends when the last write end closes or a report arrives. A successful exec closes the pipe
  // with nothing written, so n is 0; a failed one sends a whole int first.
  do {
    n = ::read(report[0], &execErr, sizeof execErr);
  } while (n < 0 && errno == EINTR);
  ::close(report[0]);
  // Checked before n, because a failed second fork also closes the pipe with nothing written and
  // would look like success.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    Log::warn("openURL: cannot start xdg-open: fork failed");
    return false;
  }
  if (n == static_cast<ssize_t>(sizeof execErr)) {
    Log::warn(std::string("openURL: cannot start xdg-open: ") + std::strerror(execErr));
    return false;
  }
  return true;
}
#endif

}  // namespace

bool Platform::isAllowedAddress(const std::string& url) {
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f) return false;
  std::size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0])))
    return false;
  std::string scheme;
  for (std::size_t i = 0; i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(url[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    scheme += static_cast<char>(std::tolower(c));
  }
  std::string rest = url.substr(colon + 1);
  if (scheme == "http" || scheme == "https") return rest.size() > 2 && rest.compare(0, 2, "//") == 0;
  if (scheme == "market" || scheme == "mailto") return !rest.empty();
  return false;
}

bool Platform::openURL(const std::string& url) {
  // Recorded before either check, so refused and disabled requests show up too.
  Events::add("url", {{"address", url}});
  if (!isAllowedAddress(url)) {
    Log::warn("openURL: refused \"" + printable(url) +
              "\": only http, https, market and mailto addresses are opened");
    return false;
  }
  if (Settings::getInt(kEnabledKey, 0) != 1) return false;
  return launch(url);
}

}  // namespace pf
