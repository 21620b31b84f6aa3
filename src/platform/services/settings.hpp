#pragma once
// The settings store: integers and texts kept across restarts in one file.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace pf {

class Settings {
 public:
  using Value = std::variant<std::int64_t, std::string>;

  // Where the file lives: DIR/settings.json. Loads it (a damaged file is moved
  // aside and logged, and the store starts empty).
  static void open(const std::string& dir);
  // The folder used when none is given: $XDG_CONFIG_HOME/NAME or ~/.config/NAME,
  // NAME being the app's (Engine::app().name).
  static std::string defaultDir();
  // The folder given to open(); "" after openInMemory().
  static const std::string& dir();

  // Reads come from memory. A key holding the other type reads as the default.
  static int getInt(const std::string& key, int def = 0);
  static std::string getString(const std::string& key, const std::string& def = "");
  // Every change rewrites the file atomically; a failed write is logged once
  // and the value is kept in memory. Keys and texts are UTF-8: others are
  // refused with a warning and change nothing.
  static void setInt(const std::string& key, int value);
  static void setString(const std::string& key, const std::string& value);
  static bool hasKey(const std::string& key);
  static void deleteKey(const std::string& key);
  static void deleteAll();
  static const std::map<std::string, Value>& all();

  // Deployment values shipped with the game (a JSON object of keys to numbers
  // or texts): reads fall back to them before the caller's default. They are
  // not stored and not listed by all().
  static bool loadDeployment(const std::string& jsonText, std::string* why = nullptr);
  static void setDeployment(const std::string& key, Value v);

  // In-memory only store (tests, or no writable folder).
  static void openInMemory();
};

}  // namespace pf
