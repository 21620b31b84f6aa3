#pragma once
// Pictures made from captured frames: sprites, JPEG bytes, PNG screenshots.
// RGB data is tightly packed 24-bit, rows top to bottom.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/sprite.hpp"

namespace pf {

// A sprite holding a copy of the pixels; null when the size doesn't match the data.
SpritePtr makeSprite(const std::vector<std::uint8_t>& rgb, int w, int h);

// JPEG at the given quality (1..100), full-resolution colour. Empty on failure.
std::vector<std::uint8_t> encodeJpeg(const std::vector<std::uint8_t>& rgb, int w, int h, int quality = 100);

// Writes a PNG file; false (and a log line) when it can't.
bool savePng(const std::string& path, const std::vector<std::uint8_t>& rgb, int w, int h);

}  // namespace pf
