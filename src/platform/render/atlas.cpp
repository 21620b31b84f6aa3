#include "platform/render/atlas.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace pf {
namespace {
// Unique across every atlas of the run, so a slot never matches a newer atlas
// that happens to live at the same address.
std::uint64_t newGeneration() {
  static std::uint64_t next = 1;
  return next++;
}
// Emptying full pages every frame would upload every picture every frame;
// until this many frames have passed, pictures that don't fit draw on their own.
constexpr std::int64_t kFramesBetweenResets = 120;
}  // namespace

Atlas::Atlas(SDL_Renderer* renderer, int pageSize, int maxPages)
    : renderer_(renderer), pageSize_(std::max(0, pageSize)), maxPages_(std::max(0, maxPages)),
      generation_(newGeneration()) {}

Atlas::~Atlas() {
  for (Page& p : pages_)
    if (p.texture) SDL_DestroyTexture(p.texture);
}

void Atlas::reset() {
  generation_ = newGeneration();
  for (Page& p : pages_) p.x = p.shelfY = p.shelfH = 0;
  current_ = 0;
  resetFrame_ = frame_;
}

bool Atlas::place(const Sprite& sprite, Place& out, const std::function<void()>& beforeReset) {
  Sprite::AtlasSlot& slot = sprite.atlasSlot();
  if (slot.generation != generation_) {
    slot = {};
    slot.generation = generation_;
    const int w = sprite.width(), h = sprite.height();
    // Large pictures (backgrounds) would crowd out the many small ones.
    const int limit = pageSize_ / 4;
    if (!sprite.hasPixels() || maxPages_ == 0 || w <= 0 || h <= 0 || w + 2 > limit || h + 2 > limit) return false;
    int page = -1, x = 0, y = 0;
    if (!pack(w + 2, h + 2, page, x, y)) {
      // No room: ask again next time (cheap, full pages are skipped at once).
      slot.generation = 0;
      if (frame_ - resetFrame_ < kFramesBetweenResets) return false;
      beforeReset();
      reset();
      slot.generation = generation_;
      if (!pack(w + 2, h + 2, page, x, y)) return false;
    }
    // A fresh spot: quads waiting to be drawn never sample it.
    if (!upload(sprite, page, x, y)) return false;
    const float size = static_cast<float>(pageSize_);
    slot.page = page;
    slot.u0 = static_cast<float>(x + 1) / size;
    slot.v0 = static_cast<float>(y + 1) / size;
    slot.u1 = static_cast<float>(x + 1 + w) / size;
    slot.v1 = static_cast<float>(y + 1 + h) / size;
  }
  if (slot.page < 0) return false;
  out = {pages_[static_cast<std::size_t>(slot.page)].texture, slot.u0, slot.v0, slot.u1, slot.v1};
  return true;
}

bool Atlas::pack(int w, int h, int& page, int& x, int& y) {
  // Shelves, filled left to right and top to bottom, one page after another.
  for (;;) {
    if (current_ < pages_.size()) {
      Page& p = pages_[current_];
      if (p.x + w > pageSize_) {
        p.shelfY += p.shelfH;
        p.x = 0;
        p.shelfH = 0;
      }
      if (p.shelfY + h <= pageSize_) {
        page = static_cast<int>(current_);
        x = p.x;
        y = p.shelfY;
        p.x += w;
        p.shelfH = std::max(p.shelfH, h);
        return true;
      }
      ++current_;  // full
      continue;
    }
    if (static_cast<int>(pages_.size()) >= maxPages_) return false;
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, pageSize_, pageSize_);
    if (!t) {
      maxPages_ = static_cast<int>(pages_.size());  // the device is out of room: stop asking
      return false;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    std::vector<Uint32> clear(static_cast<std::size_t>(pageSize_) * static_cast<std::size_t>(pageSize_), 0);
    SDL_UpdateTexture(t, nullptr, clear.data(), pageSize_ * 4);
    pages_.push_back({t, 0, 0, 0});
  }
}

bool Atlas::upload(const Sprite& sprite, int page, int x, int y) {
  SDL_Surface* pixels = sprite.surface();
  if (!pixels) return false;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(pixels, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return false;
  const int w = argb->w, h = argb->h, bw = w + 2, bh = h + 2;
  std::vector<Uint32> px(static_cast<std::size_t>(bw) * static_cast<std::size_t>(bh));
  SDL_LockSurface(argb);
  for (int by = 0; by < bh; ++by) {
    const int sy = std::clamp(by - 1, 0, h - 1);
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + sy * argb->pitch);
    Uint32* out = px.data() + static_cast<std::size_t>(by) * bw;
    out[0] = row[0];
    std::memcpy(out + 1, row, static_cast<std::size_t>(w) * 4);
    out[bw - 1] = row[w - 1];
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  SDL_Rect rect{x, y, bw, bh};
  if (SDL_UpdateTexture(pages_[static_cast<std::size_t>(page)].texture, &rect, px.data(), bw * 4) != 0) return false;
  sprite.uploaded();
  return true;
}

}  // namespace pf
