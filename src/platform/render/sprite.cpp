#include "platform/render/sprite.hpp"

#include <SDL.h>

#include <unordered_set>

namespace pf {
namespace {
// Sprites that currently hold a texture. Everything renders on the main thread.
std::unordered_set<const Sprite*>& withTexture() {
  static std::unordered_set<const Sprite*> set;
  return set;
}

// No pixel lets anything through. Pictures with an alpha channel are read
// row by row and given up on at the first row with a see-through pixel
// (most pictures have one in their first row).
bool allOpaque(SDL_Surface* s) {
  const SDL_PixelFormat* f = s->format;
  if (f->palette || SDL_HasColorKey(s)) return false;
  Uint8 alphaMod = 255;
  SDL_GetSurfaceAlphaMod(s, &alphaMod);
  if (alphaMod != 255) return false;
  if (f->Amask == 0) return true;
  if (f->BytesPerPixel != 4) return false;
  const Uint32 a = f->Amask;
  const bool locked = SDL_MUSTLOCK(s) && SDL_LockSurface(s) == 0;
  bool opaque = true;
  for (int y = 0; y < s->h && opaque; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    Uint32 all = a;
    for (int x = 0; x < s->w; ++x) all &= row[x];
    opaque = all == a;
  }
  if (locked) SDL_UnlockSurface(s);
  return opaque;
}
}  // namespace

Sprite::Sprite(std::string path, SDL_Surface* surface, Decoder decodeAgain)
    : path_(std::move(path)), surface_(surface), decodeAgain_(std::move(decodeAgain)) {
  if (surface_) {
    width_ = surface_->w;
    height_ = surface_->h;
    opaque_ = width_ > 0 && height_ > 0 && surface_->pixels && allOpaque(surface_);
  }
}

Sprite::~Sprite() {
  releaseTexture();
  if (surface_) SDL_FreeSurface(surface_);
}

SDL_Surface* Sprite::surface() const {
  if (surface_ || !decodeAgain_ || width_ <= 0 || height_ <= 0) return surface_;
  SDL_Surface* s = decodeAgain_();
  // The file changed size under us: the old size is what everyone measured with.
  if (s && (s->w != width_ || s->h != height_)) {
    SDL_FreeSurface(s);
    s = nullptr;
  }
  surface_ = s;
  return surface_;
}

void Sprite::uploaded() const {
  onGpu_ = true;
  releasePixels();
}

void Sprite::releasePixels() const {
  if (surface_ && decodeAgain_) {
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
  }
}

SDL_Texture* Sprite::texture(SDL_Renderer* renderer) const {
  if (!renderer) return nullptr;
  if (texture_ && textureOwner_ == renderer) return texture_;
  releaseTexture();
  SDL_Surface* pixels = surface();
  if (!pixels) return nullptr;
  texture_ = SDL_CreateTextureFromSurface(renderer, pixels);
  if (!texture_) return nullptr;
  textureOwner_ = renderer;
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
  withTexture().insert(this);
  uploaded();
  return texture_;
}

void Sprite::releaseTexture() const {
  if (texture_) {
    SDL_DestroyTexture(texture_);
    withTexture().erase(this);
  }
  texture_ = nullptr;
  textureOwner_ = nullptr;
}

void Sprite::releaseTexturesOf(SDL_Renderer* renderer) {
  std::vector<const Sprite*> owned;
  for (const Sprite* s : withTexture())
    if (s->textureOwner_ == renderer) owned.push_back(s);
  for (const Sprite* s : owned) s->releaseTexture();
}

Sprite::TextureCount Sprite::liveTextures() {
  TextureCount c;
  for (const Sprite* s : withTexture()) {
    ++c.textures;
    c.bytes += s->bytes();
  }
  return c;
}

const std::vector<PixelRect>& Sprite::opaqueRects() const {
  if (opaqueRectsReady_) return opaqueRects_;
  opaqueRectsReady_ = true;
  SDL_Surface* pixels = width_ > 0 && height_ > 0 ? surface() : nullptr;
  if (!pixels) return opaqueRects_;
  if (!SDL_ISPIXELFORMAT_ALPHA(pixels->format->format) && pixels->format->palette == nullptr &&
      !SDL_HasColorKey(pixels)) {
    opaqueRects_.push_back({0, 0, width_, height_});
    if (onGpu_) uploaded();
    return opaqueRects_;
  }
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(pixels, SDL_PIXELFORMAT_ARGB8888, 0);
  if (onGpu_) uploaded();  // the copy is all that is read below
  if (!argb) {
    opaqueRects_.push_back({0, 0, width_, height_});
    return opaqueRects_;
  }
  // Runs of opaque pixels per row; a run that repeats exactly on the next row
  // grows its rectangle downwards instead of starting a new one.
  std::vector<PixelRect> open, next;
  SDL_LockSurface(argb);
  for (int y = 0; y < height_; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
    next.clear();
    int x = 0;
    while (x < width_) {
      while (x < width_ && (row[x] >> 24) < 128) ++x;
      if (x >= width_) break;
      int start = x;
      while (x < width_ && (row[x] >> 24) >= 128) ++x;
      PixelRect run{start, y, x - start, 1};
      bool grown = false;
      for (auto& r : open) {
        if (r.x == run.x && r.w == run.w && r.y + r.h == y) {
          ++r.h;
          next.push_back(r);
          r.w = 0;  // taken over
          grown = true;
          break;
        }
      }
      if (!grown) next.push_back(run);
    }
    for (auto& r : open)
      if (r.w > 0) opaqueRects_.push_back(r);
    std::swap(open, next);
  }
  for (auto& r : open) opaqueRects_.push_back(r);
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return opaqueRects_;
}

}  // namespace pf
