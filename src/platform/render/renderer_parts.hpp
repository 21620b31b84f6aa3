#pragma once
// Pieces the renderer's two source files share; nothing outside the renderer uses them.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/render/renderer.hpp"

namespace pf::render_detail {

inline Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
inline SDL_Color toSdl(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

// Keeps nothing of the source but its alpha: dst *= (1 - src alpha). Group
// textures hold premultiplied colour (that is what blending onto a cleared
// target gives), so colour and alpha are scaled alike.
inline SDL_BlendMode eraseBlend() {
  return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                    SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}
// Lays a premultiplied group over the target.
inline SDL_BlendMode premultipliedOver() {
  return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                    SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

}  // namespace pf::render_detail

namespace pf {

struct Renderer::Group {
  SDL_Texture* texture = nullptr;  // null: could not be made, draws go straight through
  std::vector<MaskShape> masks;
  float x0 = std::numeric_limits<float>::max(), y0 = std::numeric_limits<float>::max();
  float x1 = std::numeric_limits<float>::lowest(), y1 = std::numeric_limits<float>::lowest();
  void add(float ax0, float ay0, float ax1, float ay1) {
    x0 = std::min(x0, ax0);
    y0 = std::min(y0, ay0);
    x1 = std::max(x1, ax1);
    y1 = std::max(y1, ay1);
  }
};

struct Renderer::Batch {
  SDL_Texture* texture = nullptr;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};

}  // namespace pf
