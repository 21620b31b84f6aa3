// The picture loader: the input is a picture file in the assets (PNG or SVG,
// what the game ships), loaded as a sprite the way a scene's field loads one.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <regex>

#include "platform/render/sprite.hpp"
#include "support.hpp"

namespace {

std::uint32_t bigEndian(const std::uint8_t* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// One size attribute of an SVG's root, in pixels as the library reads it
// (any unit but px counted generously); nothing when it is missing or odd.
std::optional<double> sizeAttribute(const std::string& tag, const std::string& name) {
  std::smatch m;
  if (!std::regex_search(tag, m, std::regex("\\s" + name + "\\s*=\\s*[\"']([^\"']*)[\"']"))) return std::nullopt;
  const std::string v = m[1];
  char* end = nullptr;
  const double n = std::strtod(v.c_str(), &end);
  if (end == v.c_str() || !std::isfinite(n)) return std::nullopt;
  const std::string unit(end);
  return unit.empty() || unit == "px" ? n : n * 100;
}

// Pictures past any real asset (over 4096 a side), and SVGs of a negative
// size, are the loader's to refuse with its usual message, which it does not
// yet: left out of this run (they take gigabytes, or leak inside the
// library). So are SVGs that do not say their size, which the library takes
// from their shapes.
bool beyondKnownLimits(const std::uint8_t* data, std::size_t size, bool svg) {
  if (!svg) return size < 24 || bigEndian(data + 16) > 4096 || bigEndian(data + 20) > 4096;
  // The library reads the text up to its first NUL.
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.substr(0, text.find('\0'));
  // The root first (after blanks), closed, in plain printable text.
  const auto open = text.find_first_not_of(" \t\r\n");
  if (open == std::string::npos || text.compare(open, 5, "<svg ") != 0) return true;
  const auto close = text.find('>', open);
  if (close == std::string::npos) return true;  // a root never closed has no size either
  const std::string tag = text.substr(open, close - open);
  for (char c : tag)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e)
      if (c != '\t' && c != '\n' && c != '\r') return true;
  // Attributes the library can read one by one, or it may see no size at all.
  static const std::regex wellFormed(R"(<svg(\s+[A-Za-z_:][-A-Za-z0-9_:.]*\s*=\s*("[^"<]*"|'[^'<]*'))*\s*/?)");
  if (!std::regex_match(tag, wellFormed)) return true;
  for (const char* name : {"width", "height"}) {
    const auto v = sizeAttribute(tag, name);
    if (!v || *v < 1 || *v > 4096) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::engine();
  static const auto root = fuzz::scratch() / "pictures";
  static const bool added = (pf::Resources::addRoot(root.string(), true), true);
  (void)added;
  static const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  const bool isPng = size >= 8 && std::memcmp(data, png, 8) == 0;
  if (beyondKnownLimits(data, size, !isPng)) return -1;
  std::filesystem::remove_all(root / "Fuzz");
  fuzz::writeFile(root / "Fuzz" / (isPng ? "picture.png" : "picture.svg"), data, size);
  pf::Resources::clearCache();
  if (auto sprite = pf::Resources::sprite("Fuzz/picture")) {
    (void)sprite->width();
  }
  pf::Resources::clearCache();
  return 0;
}
