#pragma once
// External storage: the game writes to device paths under "/mnt/sdcard/"; here
// that prefix maps to a folder on this machine (setting "storage.root", default
// the user's pictures folder). Paths that try to leave that folder are refused.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/files.hpp"

namespace pf {

class Storage {
 public:
  static constexpr const char* kDevicePrefix = "/mnt/sdcard/";
  static constexpr const char* kRootKey = "storage.root";

  static bool directoryExists(const std::string& path);
  // Creates the folder and any missing parents (the mapped folder included).
  static bool createDirectory(const std::string& path);
  // Replaces the file atomically; its folder must exist. Records a "file" event.
  static bool writeAllBytes(const std::string& path, const std::vector<unsigned char>& bytes);
  // Removes the temporary files of writes whose process is gone (killed
  // half-way) from a folder; nothing else in it.
  static void removeStaleTemporaries(const std::string& folder);
  // Removes one file (not a folder, not through a link). Records a "delete" event.
  static bool deleteFile(const std::string& path);
  // The path on this machine, or nothing when the device path is refused.
  static std::optional<std::string> resolve(const std::string& path);

  // The folder the prefix maps to: the setting, else defaultRoot().
  static std::string root();
  // $XDG_PICTURES_DIR from the user's user-dirs.dirs, else ~/Pictures.
  static std::string defaultRoot();
};

}  // namespace pf
