/*
 * Gives the render tests headless renderers for a chosen backend, sprites painted in memory, and
 * tolerant colour checks on captured frames. A test passes a Backend to makeRenderer, draws,
 * captures the frame as packed RGB bytes and hands those to pixelIs, which reads one pixel and
 * compares it channel by channel. The sprite makers all go through paintedSprite, so no picture
 * files are needed.
 */
#pragma once
// Small helpers for the render tests: headless renderers on each backend,
// made-up pictures, pixel reads.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/sprite.hpp"

namespace pf::test {

using RGB = std::array<int, 3>;

// Which renderer a parameterised test runs on.
struct Backend {
  std::string label;
  std::string videoDriver;  // "offscreen" gives OpenGL, "dummy" software
  // Applied by makeRenderer once the renderer exists.
  bool forceGeometryMasks = false;
};
inline std::string backendName(const testing::TestParamInfo<Backend>& info) { return info.param.label; }
// GoogleTest finds this by argument type and prints the label in place of the raw bytes of the
// struct.
inline void PrintTo(const Backend& b, std::ostream* os) { *os << b.label; }

inline const Backend kOpenGL{"opengl", "offscreen"};
inline const Backend kSoftware{"software", "dummy"};

// On failure this records a non-fatal failure with the reason and returns null, so callers still
// have to assert the pointer before using it.
inline std::unique_ptr<Renderer> makeRenderer(const Backend& b, int w = 64, int h = 64) {
  Log::setQuiet(true);
  RendererOptions o;
  o.headless = true;
  o.width = w;
  o.height = h;
  o.videoDriver = b.videoDriver;
  std::string error;
  auto r = Renderer::create(o, &error);
  if (r) r->setForceGeometryMasks(b.forceGeometryMasks);
  EXPECT_TRUE(r) << error;
  return r;
}

// A picture painted pixel by pixel; `paint` returns 0xAARRGGBB.
inline SpritePtr paintedSprite(int w, int h, const std::function<std::uint32_t(int, int)>& paint) {
  // ARGB8888 is a packed 32-bit format, so a 0xAARRGGBB value can be stored whole on either byte
  // order.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y) {
    // The pitch counts bytes, so the row offset is added before the cast to 32-bit pixels.
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) row[x] = paint(x, y);
  }
  return std::make_shared<const Sprite>("", s);
}

inline SpritePtr solidSprite(std::uint32_t argb, int w = 8, int h = 8) {
  return paintedSprite(w, h, [argb](int, int) { return argb; });
}

// An opaque disc filling the square, fully transparent outside (hard edge).
inline SpritePtr discSprite(int size) {
  return paintedSprite(size, size, [size](int x, int y) {
    // Distances run from pixel centres. For size 8, r is 4: pixel (0, 0) gives 3.5² + 3.5² = 24.5
    // > 16, transparent, and (1, 1) gives 12.5, opaque.
    float r = size * 0.5f, dx = x + 0.5f - r, dy = y + 0.5f - r;
    return dx * dx + dy * dy <= r * r ? 0xff000000u : 0x00000000u;
  });
}

// w is the width of the captured area, which can be less than the frame's. Nothing is
// bounds-checked, so x and y must lie inside the capture.
inline RGB pixel(const std::vector<std::uint8_t>& rgb, int w, int x, int y) {
  std::size_t i = (static_cast<std::size_t>(y) * w + x) * 3;
  return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

inline bool near(const RGB& a, const RGB& b, int tolerance = 3) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(a[i] - b[i]) > tolerance) return false;
  return true;
}

inline std::string str(const RGB& c) {
  return "(" + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + ")";
}

// EXPECT_TRUE(pixelIs(...)) names the pixel and both colours when it fails.
inline testing::AssertionResult pixelIs(const std::vector<std::uint8_t>& rgb, int w, int x, int y, const RGB& want,
                                        int tolerance = 3) {
  RGB got = pixel(rgb, w, x, y);
  if (near(got, want, tolerance)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "pixel (" << x << "," << y << ") is " << str(got) << ", expected "
                                     << str(want);
}

inline Color toColor(const RGB& c) { return {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1}; }

}  // namespace pf::test
