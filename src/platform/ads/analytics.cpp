/*
 * Turns each analytics event into one JSON line and stores it in a file or, failing that, in
 * memory. An event first goes into the engine's event record, then to the file if there is a
 * settings folder. The memory list and the log-once flag belong to an engine service, so logging
 * needs a current engine and both start afresh with a new one.
 */
#include "platform/ads/analytics.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/services/settings.hpp"

namespace pf::ads {
namespace {

struct AnalyticsMemory {
  std::vector<std::string> lines;
  bool failureLogged = false;
};

AnalyticsMemory& memory() { return Engine::current().service<AnalyticsMemory>(); }

bool appendLine(const std::string& path, const std::string& line, std::string& why) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  // One write call per line, so lines of two runs never interleave.
  const std::string text = line + "\n";
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    // A signal interrupted the call before it wrote anything, so the same bytes are tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      why = n < 0 ? std::strerror(errno) : "nothing written";
      ::close(fd);
      return false;
    }
    // A write may take only part of the text; the next round continues after it.
    done += static_cast<std::size_t>(n);
  }
  // Some file systems report a write error only on close, so this counts as a failed append.
  if (::close(fd) != 0) {
    why = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

std::string Analytics::filePath() {
  const std::string& dir = Settings::dir();
  return dir.empty() ? std::string() : dir + "/" + kFileName;
}

void Analytics::logEvent(const std::string& name, const Attributes& attributes) {
  nlohmann::json attrs = nlohmann::json::object();
  // A repeated key keeps its last value, since attrs is an object.
  for (auto& [k, v] : attributes) attrs[k] = v;
  nlohmann::json line;
  line["name"] = name;
  line["attributes"] = attrs;
  line["gameTime"] = Engine::current().time();
  line["unixTime"] = static_cast<long long>(std::time(nullptr));
  // Replace rather than refuse bad UTF-8: the event still counts.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

  Events::add("analytics", {{"name", name}, {"attributes", attrs.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)}});

  AnalyticsMemory& mem = memory();
  const std::string path = filePath();
  std::string why;
  // The file is tried again for each event, so after a passing failure later lines go to the file
  // while the earlier ones stay in memory.
  if (!path.empty() && appendLine(path, text, why)) return;
  if (!path.empty() && !mem.failureLogged) {
    mem.failureLogged = true;
    Log::warn("Analytics: cannot write " + path + " (" + why + "); keeping events in memory");
  }
  mem.lines.push_back(text);
}

std::vector<std::string> Analytics::memoryLines() { return memory().lines; }

}  // namespace pf::ads
