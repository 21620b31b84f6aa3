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

// A length in an SVG attribute, in pixels at 96 per inch; nothing for
// percentages and what cannot be read (the picture library decides those).
std::optional<double> svgLength(const std::string& v) {
  const char* s = v.c_str();
  char* end = nullptr;
  const double n = std::strtod(s, &end);
  if (end == s) return std::nullopt;
  std::string unit(end);
  while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.pop_back();
  if (unit.empty() || unit == "px") return n;
  if (unit == "pt") return n * 96 / 72;
  if (unit == "pc") return n * 16;
  if (unit == "mm") return n * 96 / 25.4;
  if (unit == "cm") return n * 96 / 2.54;
  if (unit == "in") return n * 96;
  if (unit == "em" || unit == "ex") return n * 16;
  return std::nullopt;
}

std::optional<std::string> attribute(const std::string& tag, const char* name) {
  const std::string key = name;
  for (size_t at = tag.find(key); at != std::string::npos; at = tag.find(key, at + 1)) {
    if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
    size_t i = at + key.size();
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
    const size_t close = tag.find(tag[i], i + 1);
    if (close == std::string::npos) return std::nullopt;
    return tag.substr(i + 1, close - i - 1);
  }
  return std::nullopt;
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

std::optional<std::string> svgRefusal(const std::string& head) {
  // Anything but a whole <svg ...> tag first the library reads without a
  // size, and it leaks what it read.
  const size_t open = firstElement(head);
  if (open == std::string::npos || head.compare(open, 4, "<svg") != 0) return "no <svg> element at its start";
  const size_t close = head.find('>', open);
  if (close == std::string::npos) return "no <svg> element at its start";
  const std::string tag = head.substr(open, close - open);
  if (tag.find('<', 1) != std::string::npos || tag.find('\0') != std::string::npos)
    return "no <svg> element at its start";
  std::optional<double> w, h;
  if (auto v = attribute(tag, "viewBox")) {
    double box[4];
    const char* s = v->c_str();
    for (double& b : box) {
      char* end = nullptr;
      b = std::strtod(s, &end);
      if (end == s) return "a viewBox that is not four numbers";
      s = end;
      while (*s == ',' || std::isspace(static_cast<unsigned char>(*s))) ++s;
    }
    w = box[2];
    h = box[3];
  }
  if (auto v = attribute(tag, "width")) {
    if (auto n = svgLength(*v)) w = n;
  }
  if (auto v = attribute(tag, "height")) {
    if (auto n = svgLength(*v)) h = n;
  }
  if (!w && !h) return std::nullopt;  // the library's default size
  return sideRefusal(w.value_or(1), h.value_or(1));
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
  const std::string text(head.begin(), head.end());
  if (file.size() >= 4 && file.compare(file.size() - 4, 4, ".svg") == 0) return svgRefusal(text);
  return "not a PNG, JPEG or SVG picture";
}

}  // namespace pf
