#pragma once
// Reading JPEG pictures back, made smaller on the way where asked. Safe on any
// thread: it touches nothing but its arguments.
#include <cstdint>
#include <vector>

namespace pf {

struct DecodedPicture {
  std::vector<std::uint8_t> rgb;  // tightly packed 24-bit, rows top to bottom
  int width = 0, height = 0;
};

// Decodes JPEG bytes into RGB no larger than maxW × maxH (keeping the aspect;
// a picture already inside is left at its size). False for anything that is
// not a whole, sane JPEG: no picture, a torn one, or one over kMaxSide.
bool decodeJpeg(const std::vector<std::uint8_t>& bytes, int maxW, int maxH, DecodedPicture& out);

inline constexpr int kMaxJpegSide = 8192;

}  // namespace pf
