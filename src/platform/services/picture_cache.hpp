#pragma once
// Decoded pictures kept between runs in a folder of the data folder, so a
// picture drawn from SVG is rasterised once per version of its file rather
// than on every start: a later run reads its pixels back in a millisecond or
// two. Each entry names its source file, the source's size and modification
// time, and a checksum of the pixels; an entry that doesn't match (stale,
// cut short, damaged) is ignored and made again. The folder is bounded: past
// kMaxBytes the entries written longest ago are removed.
#include <cstdint>
#include <string>

struct SDL_Surface;

namespace pf {

class PictureCache {
 public:
  static constexpr std::uintmax_t kMaxBytes = 96u << 20;

  // The cached pixels of sourceFile (32-bit RGBA), or null. Safe on any thread.
  static SDL_Surface* load(const std::string& dir, const std::string& sourceFile);
  // Keeps the pixels for sourceFile (written atomically), then trims the
  // folder to maxBytes. Failures only mean the next run decodes again.
  static void store(const std::string& dir, const std::string& sourceFile, SDL_Surface* rgba,
                    std::uintmax_t maxBytes = kMaxBytes);
  // The entry's file for a source (for tests).
  static std::string entryFile(const std::string& dir, const std::string& sourceFile);
};

}  // namespace pf
