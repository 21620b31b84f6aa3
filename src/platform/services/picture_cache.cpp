/*
 * Keeps decoded pictures on disk as raw 32-bit pixels, so a later load can skip decoding. Each
 * entry file is named by a hash of the source path and holds a header, that path and the rows.
 * Loading accepts an entry only when the source's size and modification time, the path and a pixel
 * checksum all match, and otherwise returns null. Storing writes a temporary file, renames it into
 * place and then trims the folder.
 */
#include "platform/services/picture_cache.hpp"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace pf {
namespace {
namespace fs = std::filesystem;

// Goes first in each entry; a change to the layout below needs a new value, or old files would be
// read with the wrong fields.
constexpr char kMagic[8] = {'C', 'K', 'P', 'X', '0', '0', '0', '1'};

// Written and read as raw memory, in the machine's own byte order, so its field order and sizes
// are the file format.
struct Header {
  char magic[8];
  std::uint32_t width, height;
  std::uint64_t sourceSize;
  std::int64_t sourceMtimeNs;
  std::uint64_t pathLength;
  std::uint64_t checksum;
};

std::uint64_t fnv(const void* data, std::size_t n, std::uint64_t h = 1469598103934665603ull) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// Word by word: a few hundred microseconds for a full-screen picture.
std::uint64_t checksum(const std::uint8_t* data, std::size_t n) {
  // Twenty bytes make two 8-byte words here, and the last four go through fnv.
  std::uint64_t h = 0x9e3779b97f4a7c15ull;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, data + i, 8);
    h = (h ^ w) * 0xff51afd7ed558ccdull;
    h ^= h >> 29;
  }
  return fnv(data + i, n - i, h);
}

bool sourceStamp(const std::string& file, std::uint64_t& size, std::int64_t& mtimeNs) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return false;
  size = static_cast<std::uint64_t>(st.st_size);
  mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

// Deletes the entries written longest ago until the total fits. Loading doesn't renew the write
// time, so a picture in frequent use can go first, and one just stored goes too if it alone
// exceeds the limit.
void trim(const std::string& dir, std::uintmax_t maxBytes) {
  std::error_code ec;
  struct Entry {
    fs::path path;
    std::uintmax_t size;
    fs::file_time_type written;
  };
  std::vector<Entry> entries;
  std::uintmax_t total = 0;
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    // A temporary such as "x.px.tmp12-0" has the extension ".tmp12-0", so files still being
    // written are neither counted nor deleted.
    if (it->path().extension() != ".px") continue;
    std::error_code e2;
    const auto size = it->file_size(e2);
    const auto written = it->last_write_time(e2);
    if (e2) continue;
    entries.push_back({it->path(), size, written});
    total += size;
  }
  if (total <= maxBytes) return;
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.written < b.written; });
  for (const Entry& e : entries) {
    if (total <= maxBytes) break;
    if (fs::remove(e.path, ec)) total -= e.size;
  }
}
}  // namespace

std::string PictureCache::entryFile(const std::string& dir, const std::string& sourceFile) {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.px", static_cast<unsigned long long>(fnv(sourceFile.data(), sourceFile.size())));
  return dir + "/" + name;
}

SDL_Surface* PictureCache::load(const std::string& dir, const std::string& sourceFile) {
  if (dir.empty()) return nullptr;
  std::uint64_t size = 0;
  std::int64_t mtime = 0;
  if (!sourceStamp(sourceFile, size, mtime)) return nullptr;
  std::ifstream in(entryFile(dir, sourceFile), std::ios::binary);
  if (!in) return nullptr;
  Header h{};
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return nullptr;
  // The path length is compared before a string of that size is made, and the 16384 limit keeps
  // the pixels asked for by a damaged header to 1 GiB at most.
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.sourceSize != size || h.sourceMtimeNs != mtime ||
      h.pathLength != sourceFile.size() || h.width == 0 || h.height == 0 || h.width > 16384 || h.height > 16384)
    return nullptr;
  std::string path(h.pathLength, '\0');
  // Two paths can hash to one file name; the stored path tells them apart.
  if (!in.read(path.data(), static_cast<std::streamsize>(path.size())) || path != sourceFile) return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(h.width), static_cast<int>(h.height), 32,
                                                  SDL_PIXELFORMAT_ABGR8888);
  if (!s) return nullptr;
  const std::size_t row = static_cast<std::size_t>(h.width) * 4;
  auto* px = static_cast<std::uint8_t*>(s->pixels);
  bool ok = true;
  if (static_cast<std::size_t>(s->pitch) == row) {
    ok = static_cast<bool>(in.read(reinterpret_cast<char*>(px), static_cast<std::streamsize>(row * h.height)));
  } else {
    for (std::uint32_t y = 0; ok && y < h.height; ++y)
      ok = static_cast<bool>(in.read(reinterpret_cast<char*>(px + y * s->pitch), static_cast<std::streamsize>(row)));
  }
  // Nothing may follow, and the pixels must be the ones written.
  std::uint64_t sum = 0;
  if (ok) {
    // Goes row by row without the pitch's padding, by the same formula as store, so the sum
    // doesn't depend on how a surface is laid out.
    for (std::uint32_t y = 0; y < h.height; ++y) sum = sum * 31 + checksum(px + y * s->pitch, row);
    ok = sum == h.checksum && in.peek() == std::ifstream::traits_type::eof();
  }
  if (!ok) {
    SDL_FreeSurface(s);
    return nullptr;
  }
  return s;
}

void PictureCache::store(const std::string& dir, const std::string& sourceFile, SDL_Surface* rgba,
                         std::uintmax_t maxBytes) {
  // Loading builds its surfaces in this format, so other layouts are turned away rather than
  // converted.
  if (dir.empty() || !rgba || rgba->format->format != SDL_PIXELFORMAT_ABGR8888) return;
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  if (!sourceStamp(sourceFile, h.sourceSize, h.sourceMtimeNs)) return;
  h.width = static_cast<std::uint32_t>(rgba->w);
  h.height = static_cast<std::uint32_t>(rgba->h);
  h.pathLength = sourceFile.size();
  const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
  const auto* px = static_cast<const std::uint8_t*>(rgba->pixels);
  for (int y = 0; y < rgba->h; ++y) h.checksum = h.checksum * 31 + checksum(px + y * rgba->pitch, row);
  std::error_code ec;
  fs::create_directories(dir, ec);
  // A name of its own per writer: the worker thread and the main thread may
  // write at once, and a reader never sees half a file.
  static std::atomic<unsigned> serial{0};
  const std::string final = entryFile(dir, sourceFile);
  const std::string temp = final + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(sourceFile.data(), static_cast<std::streamsize>(sourceFile.size()));
    for (int y = 0; y < rgba->h; ++y)
      out.write(reinterpret_cast<const char*>(px + y * rgba->pitch), static_cast<std::streamsize>(row));
    if (!out) {
      out.close();
      fs::remove(temp, ec);
      return;
    }
  }
  // The stream is closed by the end of the block above, and both names are in one folder, so the
  // rename replaces an older entry in one step.
  fs::rename(temp, final, ec);
  if (ec) {
    fs::remove(temp, ec);
    return;
  }
  trim(dir, maxBytes);
}

}  // namespace pf
