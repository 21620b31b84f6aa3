#pragma once
// The size a picture file says it has, read from its header before anything
// decodes it: a picture far beyond any real one (or with a negative size) is
// refused before it costs seconds and gigabytes.
#include <optional>
#include <string>

namespace pf {

// Largest width and height a picture may decode to.
constexpr int kMaxPictureSide = 4096;

// Why the file may not be decoded (PNG and JPEG by their headers, SVG by the
// size its <svg> element gives); nothing when it may.
std::optional<std::string> pictureRefusal(const std::string& file);

}  // namespace pf
