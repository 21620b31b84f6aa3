/*
 * Turns the snapshot folder into a sorted list. listSnapshots walks the folder, lets
 * parseSnapshotName judge each name and takes size and change time from the file system. The time
 * in the name sets the order, while size and change time serve the cache key.
 */
#include "album/AlbumFiles.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "decoration/ScreenShotScript.hpp"
#include "platform/services/storage.hpp"

namespace kitchen::album {
namespace {

namespace fs = std::filesystem;

// "Gingerloft", the part of the snapshot's path prefix after its folder.
std::string namePrefix() {
  // Relies on kFilePrefix beginning with kFolder; substr throws if the folder is the longer of the
  // two.
  const std::string prefix = ScreenShotScript::kFilePrefix, folder = ScreenShotScript::kFolder;
  return prefix.substr(folder.size());
}

// Reads exactly n decimal digits, with no sign or space allowed; out may hold a partial number
// when the result is false.
bool digits(const std::string& s, std::size_t from, std::size_t n, int& out) {
  if (from + n > s.size()) return false;
  out = 0;
  for (std::size_t i = from; i < from + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

}  // namespace

std::string Snapshot::cacheKey() const {
  return hostPath + "|" + std::to_string(bytes) + "|" + std::to_string(modified);
}

std::optional<NameParts> parseSnapshotName(const std::string& name) {
  static const std::string prefix = namePrefix();
  static const std::string ext = ".png";
  // The length comes first: it keeps the ending from overlapping the prefix or the 14 digits, and
  // the subtraction below from wrapping round.
  if (name.size() < prefix.size() + 14 + ext.size() || name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
    return std::nullopt;
  const std::size_t at = prefix.size();
  int month, day, year, hour, minute, second;
  if (!digits(name, at, 2, month) || !digits(name, at + 2, 2, day) || !digits(name, at + 4, 4, year) ||
      !digits(name, at + 8, 2, hour) || !digits(name, at + 10, 2, minute) || !digits(name, at + 12, 2, second))
    return std::nullopt;
  // The day is not checked against the month, so 31 February passes; second 60 leaves room for a
  // leap second.
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) return std::nullopt;
  int copy = 0;
  // For "_12" restLen is 3 and two digits are read, giving copy 12; the highest copy is 999. A
  // bare name keeps copy 0.
  const std::size_t rest = at + 14, restLen = name.size() - ext.size() - rest;
  if (restLen > 0) {
    // "_N": N from 1, no leading zero, as the snapshot numbers a second file.
    if (name[rest] != '_' || restLen < 2 || restLen > 4 || name[rest + 1] == '0' ||
        !digits(name, rest + 1, restLen - 1, copy))
      return std::nullopt;
  }
  // The name has the month first, which does not sort by time, so the year is moved to the front:
  // 03072024140509 becomes 20240307140509. That is too large for 32 bits, hence the cast before
  // the first product.
  const std::int64_t stamp = ((((static_cast<std::int64_t>(year) * 100 + month) * 100 + day) * 100 + hour) * 100 +
                              minute) * 100 + second;
  return NameParts{stamp, copy};
}

std::vector<Snapshot> listSnapshots() {
  std::vector<Snapshot> out;
  const std::string folder = ScreenShotScript::kFolder;
  const auto host = pf::Storage::resolve(folder);
  if (!host) return out;
  // Errors go into ec instead of being thrown; one met on the way ends the walk and keeps what was
  // found so far.
  std::error_code ec;
  fs::directory_iterator it(*host, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const auto parts = parseSnapshotName(name);
    if (!parts) continue;
    // Only plain files of its own: a link could lead anywhere.
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    Snapshot s;
    s.devicePath = folder + name;
    s.hostPath = it->path().string();
    s.stamp = parts->stamp;
    s.copy = parts->copy;
    s.bytes = static_cast<std::int64_t>(st.st_size);
    s.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    out.push_back(std::move(s));
  }
  // Within one second the higher copy is the newer: "_2", then "_1", then the bare name.
  std::sort(out.begin(), out.end(), [](const Snapshot& a, const Snapshot& b) {
    if (a.stamp != b.stamp) return a.stamp > b.stamp;
    return a.copy > b.copy;
  });
  // Cut after the sort, so that the oldest are the ones dropped.
  if (out.size() > kMaxSnapshots) out.resize(kMaxSnapshots);
  return out;
}

}  // namespace kitchen::album
