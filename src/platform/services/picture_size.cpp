#include "platform/services/picture_size.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

namespace pf {
namespace {

std::optional<std::string> sideRefusal(double w, double h) {
  if (!(w > 0) || !(h > 0)) return "a picture of no size or a negative one";
  if (w > kMaxPictureSide || h > kMaxPictureSide) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "a picture of %.0f x %.0f is over the %d x %d limit", std::min(w, 1e12),
                  std::min(h, 1e12), kMaxPictureSide, kMaxPictureSide);
    return std::string(buf);
  }
  return std::nullopt;
}

std::uint32_t be32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::optional<std::string> jpegRefusal(std::ifstream& in) {
  // Markers after the start of image, each with its length, up to a frame header.
  in.seekg(2);
  for (int n = 0; n < 10000; ++n) {
    unsigned char m[4];
    if (!in.read(reinterpret_cast<char*>(m), 2)) break;
    while (m[0] == 0xff && m[1] == 0xff) {  // fill bytes
      if (!in.read(reinterpret_cast<char*>(m + 1), 1)) return "a damaged JPEG header";
    }
    if (m[0] != 0xff) return "a damaged JPEG header";
    const unsigned char kind = m[1];
    if (kind == 0x01 || (kind >= 0xd0 && kind <= 0xd7)) continue;  // markers without a length
    if (!in.read(reinterpret_cast<char*>(m), 2)) break;
    const int len = (m[0] << 8) | m[1];
    if (len < 2) return "a damaged JPEG header";
    const bool frame = kind >= 0xc0 && kind <= 0xcf && kind != 0xc4 && kind != 0xc8 && kind != 0xcc;
    if (frame) {
      unsigned char f[5];
      if (!in.read(reinterpret_cast<char*>(f), 5)) break;
      return sideRefusal((f[3] << 8) | f[4], (f[1] << 8) | f[2]);
    }
    in.seekg(len - 2, std::ios::cur);
  }
  return "a JPEG without a frame header";
}

// Where the first element starts, past an XML declaration, comments and a
// doctype; npos when something else comes first.
size_t firstElement(const std::string& head) {
  size_t at = 0;
  for (;;) {
    while (at < head.size() && std::isspace(static_cast<unsigned char>(head[at]))) ++at;
    const char* ends = head.compare(at, 2, "<?") == 0      ? "?>"
                       : head.compare(at, 4, "<!--") == 0  ? "-->"
                       : head.compare(at, 2, "<!") == 0    ? ">"
                                                            : nullptr;
    if (!ends) return at < head.size() && head[at] == '<' ? at : std::string::npos;
    const size_t end = head.find(ends, at + 2);
    if (end == std::string::npos) return std::string::npos;
    at = end + std::strlen(ends);
  }
}

// The picture library's own reading of a number: no blanks before it, sign,
// digits, fraction, exponent (not the "e" of "em" or "ex"); what it read
// and where it stopped.
double svgNumber(const char*& s) {
  std::string buf;
  if (*s == '-' || *s == '+') buf += *s++;
  while (std::isdigit(static_cast<unsigned char>(*s))) buf += *s++;
  if (*s == '.') {
    buf += *s++;
    while (std::isdigit(static_cast<unsigned char>(*s))) buf += *s++;
  }
  if ((*s == 'e' || *s == 'E') && s[1] != 'm' && s[1] != 'x') {
    buf += *s++;
    if (*s == '-' || *s == '+') buf += *s++;
    while (std::isdigit(static_cast<unsigned char>(*s))) buf += *s++;
  }
  return std::strtod(buf.c_str(), nullptr);
}

// A width or height as the library turns it into pixels at 96 per inch: a
// percentage of the root is nothing, unknown units are plain pixels.
double svgPixels(const std::string& v) {
  const char* s = v.c_str();
  const double n = svgNumber(s);
  auto unit = [&](const char* u) { return s[0] == u[0] && s[1] == u[1]; };
  if (s[0] == '%') return 0;
  if (unit("pt")) return n * 96 / 72;
  if (unit("pc")) return n * 16;
  if (unit("mm")) return n * 96 / 25.4;
  if (unit("cm")) return n * 96 / 2.54;
  if (unit("in")) return n * 96;
  if (unit("em") || unit("ex")) return n * 24;  // counted generously: only the cap needs it
  return n;
}

bool svgSpace(char c) { return c != '\0' && std::strchr(" \t\n\v\f\r", c) != nullptr; }

// The size the picture library gives an SVG, read the way it reads one:
// every tag runs from '<' to the next '>', every <svg> start tag in the file
// sets its width, height and view box again, and attributes are name, then
// anything up to a quote, then the quoted value. Without a size (neither a
// width nor a view box) it would measure the shapes; that stays unknown.
struct SvgSize {
  double width = 0, height = 0, boxW = 0, boxH = 0;
};
SvgSize svgSize(const std::string& text) {
  SvgSize z;
  for (size_t open = text.find('<'); open != std::string::npos; open = text.find('<', open + 1)) {
    const size_t close = text.find('>', open + 1);
    if (close == std::string::npos) break;
    const std::string tag = text.substr(open + 1, close - open - 1);
    open = close;
    const char* s = tag.c_str();
    while (svgSpace(*s)) ++s;
    if (*s == '/' || *s == '?' || *s == '!' || !*s) continue;
    const char* name = s;
    while (*s && !svgSpace(*s)) ++s;
    if (std::string(name, s) != "svg") continue;
    for (int attrs = 0; *s && attrs < 126; ++attrs) {
      while (svgSpace(*s)) ++s;
      if (!*s || *s == '/') break;
      const char* key = s;
      while (*s && !svgSpace(*s) && *s != '=') ++s;
      const std::string k(key, s);
      if (*s) ++s;
      while (*s && *s != '"' && *s != '\'') ++s;
      if (!*s) break;
      const char quote = *s++;
      const char* val = s;
      while (*s && *s != quote) ++s;
      const std::string v(val, s);
      if (*s) ++s;
      if (k == "width") z.width = svgPixels(v);
      else if (k == "height") z.height = svgPixels(v);
      else if (k == "viewBox") {
        // Four numbers; the library stops reading this tag where they run out.
        const char* b = v.c_str();
        double box[4] = {};
        int got = 0;
        for (; got < 4; ++got) {
          box[got] = svgNumber(b);
          while (*b && (svgSpace(*b) || *b == '%' || *b == ',')) ++b;
          if (!*b && got < 3) break;
        }
        if (got < 3) {
          if (got >= 2) z.boxW = box[2];
          break;
        }
        z.boxW = box[2];
        z.boxH = box[3];
      }
    }
  }
  return z;
}

std::optional<std::string> svgRefusal(std::string text) {
  // The library reads the text up to its first NUL.
  text = text.substr(0, text.find('\0'));
  // Anything but a whole <svg ...> tag first the library reads without a
  // size, and it leaks what it read.
  const size_t open = firstElement(text);
  if (open == std::string::npos || text.compare(open, 4, "<svg") != 0) return "no <svg> element at its start";
  const size_t close = text.find('>', open);
  if (close == std::string::npos || text.find('<', open + 1) < close) return "no <svg> element at its start";
  // Where the library finds no size, or one of nothing or below, it gives up
  // and keeps what it read: refused here first.
  const SvgSize z = svgSize(text);
  const double w = z.width != 0 ? z.width : z.boxW, h = z.height != 0 ? z.height : z.boxH;
  if (w == 0 && h == 0) return "an SVG that does not say its size";
  if (w == 0 || h == 0) return "an SVG that says only one of its sides";
  return sideRefusal(w, h);
}

}  // namespace

std::optional<std::string> pictureRefusal(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return "cannot be opened";
  std::vector<char> head(64 * 1024);
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(in.gcount()));
  in.clear();
  const auto* u = reinterpret_cast<const unsigned char*>(head.data());
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (head.size() >= 8 && std::memcmp(u, kPng, 8) == 0) {
    if (head.size() < 24 || std::memcmp(u + 12, "IHDR", 4) != 0) return "a damaged PNG header";
    const std::uint32_t w = be32(u + 16), h = be32(u + 20);
    return sideRefusal(w, h);
  }
  if (head.size() >= 3 && u[0] == 0xff && u[1] == 0xd8 && u[2] == 0xff) return jpegRefusal(in);
  if (file.size() >= 4 && file.compare(file.size() - 4, 4, ".svg") == 0) {
    // Every <svg> tag in it counts, so all of it is read (far more than any
    // of ours holds is refused).
    constexpr std::size_t kMaxSvgBytes = 8u << 20;
    std::string text(head.begin(), head.end());
    if (head.size() == 64 * 1024) {
      std::string rest(kMaxSvgBytes, '\0');
      in.read(rest.data(), static_cast<std::streamsize>(rest.size()));
      rest.resize(static_cast<size_t>(in.gcount()));
      if (text.size() + rest.size() > kMaxSvgBytes) return "an SVG over 8 MB";
      text += rest;
    }
    return svgRefusal(text);
  }
  return "not a PNG, JPEG or SVG picture";
}

}  // namespace pf
