#include "platform/services/settings.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/services/files.hpp"
#include "platform/web/browser.hpp"

namespace pf {
namespace {

constexpr const char* kFileName = "settings.json";
// Far beyond any real settings file; a bigger one is not ours.
constexpr std::size_t kMaxFileBytes = 4u << 20;

struct State {
  std::map<std::string, Settings::Value> values;
  std::string dir;  // as given to open(); "" for openInMemory()
  bool persistent = false;
  bool writeFailureLogged = false;
};

// One store per engine; a new engine starts in memory with nothing in it.
struct SettingsStore {
  State state;
  // Deployment values (ad identifiers, links) shipped with the game; a stored
  // value wins over them, and they never reach the file.
  std::map<std::string, Settings::Value> deployment;
};

SettingsStore& store() { return Engine::current().service<SettingsStore>(); }
State& state() { return store().state; }
std::map<std::string, Settings::Value>& deploymentValues() { return store().deployment; }

std::string filePath(const std::string& dir) { return dir + "/" + kFileName; }

// mkdir -p; "" when the folder is there, else why not.
std::string makeTree(const std::string& dir) {
  struct stat st {};
  for (std::size_t i = 1; i <= dir.size(); ++i) {
    if (i < dir.size() && dir[i] != '/') continue;
    std::string cur = dir.substr(0, i);
    if (::mkdir(cur.c_str(), 0777) != 0 && errno != EEXIST) return std::strerror(errno);
  }
  if (::stat(dir.c_str(), &st) != 0) return std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return "it is a file, not a folder";
  return {};
}

enum class Load { Missing, Good, Damaged };

// Reads the whole file; a file that exists but cannot be read counts as damaged.
// Opened without blocking: a pipe or a device under that name is refused, not waited on.
Load readFile(const std::string& path, std::string& text, std::string& why) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return Load::Missing;
    why = std::strerror(errno);
    return Load::Damaged;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = "not a regular file";
    ::close(fd);
    return Load::Damaged;
  }
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = std::strerror(errno);
      ::close(fd);
      return Load::Damaged;
    }
    if (n == 0) break;
    text.append(buf, static_cast<std::size_t>(n));
    if (text.size() > kMaxFileBytes) {
      why = "too large";
      ::close(fd);
      return Load::Damaged;
    }
  }
  ::close(fd);
  return Load::Good;
}

bool parse(const std::string& text, std::map<std::string, Settings::Value>& out, std::string& why) {
  auto j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) {
    why = "not valid JSON";
    return false;
  }
  if (!j.is_object()) {
    why = "not a JSON object";
    return false;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    const auto& v = it.value();
    if (v.is_number_unsigned()) {
      auto u = v.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(INT64_MAX)) {
        why = "value of \"" + it.key() + "\" is out of range";
        return false;
      }
      out[it.key()] = static_cast<std::int64_t>(u);
    } else if (v.is_number_integer()) {
      out[it.key()] = v.get<std::int64_t>();
    } else if (v.is_string()) {
      out[it.key()] = v.get<std::string>();
    } else {
      why = "value of \"" + it.key() + "\" is neither an integer nor a text";
      return false;
    }
  }
  return true;
}

std::string timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Moves the damaged file to a name no earlier damaged file has; "" on failure.
std::string moveAside(const std::string& path) {
  const std::string base = path + ".damaged-" + timestamp();
  for (int n = 1; n < 1000; ++n) {
    std::string target = n == 1 ? base : base + "-" + std::to_string(n);
#if defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return target;
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS) return {};
#else
    // The browser's C library: one process owns the folder, so look, then rename.
    if (::access(target.c_str(), F_OK) == 0) continue;
    return ::rename(path.c_str(), target.c_str()) == 0 ? target : std::string{};
#endif
    // Filesystems without the no-replace rename: a hard link fails the same way when taken.
    if (::link(path.c_str(), target.c_str()) == 0) {
      ::unlink(path.c_str());
      return target;
    }
    if (errno == EEXIST) continue;
    return {};
  }
  return {};
}

void save() {
  State& s = state();
  if (!s.persistent) return;
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : s.values) {
    if (auto* i = std::get_if<std::int64_t>(&v))
      j[k] = *i;
    else
      j[k] = std::get<std::string>(v);
  }
  // Every key and text is UTF-8 (store() refuses others), so the file holds exactly what memory does.
  std::string text = j.dump(2) + "\n";
  std::string err;
  if (writeFileAtomically(s.dir, kFileName, text.data(), text.size(), &err)) {
    s.writeFailureLogged = false;
    browser::persistFiles();
  } else if (!s.writeFailureLogged) {
    s.writeFailureLogged = true;
    Log::warn("settings: cannot save " + filePath(s.dir) + " (" + err + "); changes are kept in memory");
  }
}

void store(const std::string& key, Settings::Value v) {
  const auto* text = std::get_if<std::string>(&v);
  if (!isUtf8(key) || (text && !isUtf8(*text))) {
    Log::warn("settings: refused \"" + printable(key) + "\"" + (text ? " = \"" + printable(*text) + "\"" : "") +
              ": not UTF-8 text");
    return;
  }
  auto& values = state().values;
  auto it = values.find(key);
  if (it != values.end() && it->second == v) return;  // nothing new to write
  values[key] = std::move(v);
  save();
}

}  // namespace

void Settings::open(const std::string& dir) {
  State& s = state();
  s = State{};
  if (dir.empty()) {
    Log::warn("settings: no folder to keep settings in; they are kept in memory");
    return;
  }
  s.dir = dir;
  if (const std::string why = makeTree(dir); !why.empty()) {
    Log::warn("settings: cannot use folder " + printable(dir) + " (" + why + "); settings are kept in memory");
    return;
  }
  removeStaleTemporaries(dir, kFileName);
  const std::string path = filePath(dir);
  std::string text, why;
  Load load = readFile(path, text, why);
  if (load == Load::Good && !parse(text, s.values, why)) load = Load::Damaged;
  if (load != Load::Damaged) {
    s.persistent = true;
    return;
  }
  s.values.clear();
  std::string aside = moveAside(path);
  const int err = errno;
  if (aside.empty()) {
    // Writing now would overwrite the only copy of the player's settings.
    Log::warn("settings: " + path + " is damaged (" + why + ") and cannot be moved aside (" +
              std::strerror(err) + "); using defaults in memory");
    return;
  }
  Log::warn("settings: " + path + " is damaged (" + why + "); moved aside to " + aside + "; using defaults");
  s.persistent = true;
}

void Settings::openInMemory() { state() = State{}; }

std::string Settings::defaultDir() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // Relative values are invalid by the XDG rules and are ignored.
  const std::string folder = Engine::current().app().name;
  if (xdg && *xdg == '/') return std::string(xdg) + "/" + folder;
  std::string home = homeDir();
  if (home.empty()) return {};
  return home + "/.config/" + folder;
}

const std::string& Settings::dir() { return state().dir; }

int Settings::getInt(const std::string& key, int def) {
  auto& values = state().values;
  auto it = values.find(key);
  if (it == values.end()) {
    it = deploymentValues().find(key);
    if (it == deploymentValues().end()) return def;
  }
  auto* v = std::get_if<std::int64_t>(&it->second);
  if (!v || *v < INT_MIN || *v > INT_MAX) return def;
  return static_cast<int>(*v);
}

std::string Settings::getString(const std::string& key, const std::string& def) {
  auto& values = state().values;
  auto it = values.find(key);
  if (it == values.end()) {
    it = deploymentValues().find(key);
    if (it == deploymentValues().end()) return def;
  }
  auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : def;
}

void Settings::setInt(const std::string& key, int value) { store(key, static_cast<std::int64_t>(value)); }

void Settings::setString(const std::string& key, const std::string& value) { store(key, value); }

bool Settings::hasKey(const std::string& key) { return state().values.count(key) != 0; }

void Settings::deleteKey(const std::string& key) {
  if (state().values.erase(key) != 0) save();
}

void Settings::deleteAll() {
  if (state().values.empty()) return;
  state().values.clear();
  save();
}

const std::map<std::string, Settings::Value>& Settings::all() { return state().values; }

}  // namespace pf

namespace pf {

bool Settings::loadDeployment(const std::string& jsonText, std::string* why) {
  std::map<std::string, Value> parsed;
  std::string err;
  if (!parse(jsonText, parsed, err)) {
    if (why) *why = err;
    return false;
  }
  deploymentValues() = std::move(parsed);
  return true;
}

void Settings::setDeployment(const std::string& key, Value v) { deploymentValues()[key] = std::move(v); }

}  // namespace pf
