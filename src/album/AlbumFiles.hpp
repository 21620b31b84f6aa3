#pragma once
// The album's view of the snapshot folder: which files the snapshot wrote
// (by their names, "Gingerloft" + MMddyyyyHHmmss, "_N" for a second one in
// the same second, ".png"), newest first.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kitchen::album {

struct Snapshot {
  std::string devicePath;  // as the game wrote it, "/mnt/sdcard/Gingerloft/..."
  std::string hostPath;    // where it lies on this machine
  std::int64_t stamp = 0;  // yyyyMMddHHmmss, so that a larger number is newer
  int copy = 0;            // the N of "_N"
  std::int64_t bytes = 0;
  std::int64_t modified = 0;  // the file's change time, in nanoseconds (a rewrite makes a new thumbnail)

  // What a thumbnail of this file is cached under.
  std::string cacheKey() const;
};

// The time stamp and copy number of a name the snapshot gives, else nothing.
struct NameParts {
  std::int64_t stamp;
  int copy;
};
std::optional<NameParts> parseSnapshotName(const std::string& fileName);

// Most files the album shows: the newest, should a folder hold more.
inline constexpr std::size_t kMaxSnapshots = 500;

// The snapshots in the folder the snapshot writes, newest first. Other files,
// folders and links are left out; a missing folder is an empty album.
std::vector<Snapshot> listSnapshots();

}  // namespace kitchen::album
