/*
 * Turns strings into white SDL textures and keeps them for reuse. A request first looks in a hash
 * index whose values point into a list ordered by last use. A hit moves its node to the front; a
 * miss finds or opens a font, rasterises, uploads and then drops entries from the back until the
 * limits hold. The list owns the textures, so the cache has to be destroyed while its renderer
 * still exists.
 */
#include "platform/render/text_cache.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <functional>

#include "platform/core/log.hpp"

namespace pf {
namespace {
constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Sizes a game uses are few; more than this means sizes are being animated.
constexpr std::size_t kMaxFonts = 24;
}  // namespace

std::size_t TextCache::KeyHash::operator()(const Key& k) const {
  std::size_t h = std::hash<std::string>{}(k.text);
  auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(static_cast<std::size_t>(k.size));
  mix(static_cast<std::size_t>(k.wrap));
  mix(static_cast<std::size_t>(k.align));
  mix(k.bold ? 1 : 0);
  return h;
}

TextCache::TextCache(SDL_Renderer* renderer, std::size_t maxEntries, std::size_t maxBytes)
    : renderer_(renderer), maxEntries_(std::max<std::size_t>(1, maxEntries)), maxBytes_(maxBytes),
      regularFile_(kRegular), boldFile_(kBold) {
  if (TTF_Init() == 0) {
    ttfReady_ = true;
  } else {
    Log::error(std::string("Text: TTF_Init failed: ") + TTF_GetError());
  }
}

TextCache::~TextCache() {
  // Fonts have to be closed before TTF_Quit, which here only balances an init that succeeded.
  clear();
  closeFonts();
  if (ttfReady_) TTF_Quit();
}

void TextCache::setLimits(std::size_t maxEntries, std::size_t maxBytes) {
  maxEntries_ = std::max<std::size_t>(1, maxEntries);
  maxBytes_ = maxBytes;
  evict();
}

void TextCache::clear() {
  for (auto& item : lru_)
    if (item.entry.texture) SDL_DestroyTexture(item.entry.texture);
  lru_.clear();
  index_.clear();
  bytes_ = 0;
}

void TextCache::setFontFiles(std::string regular, std::string bold) {
  // Keys don't name the font file, so textures drawn with the old files would otherwise still be
  // found.
  clear();
  closeFonts();
  regularFile_ = std::move(regular);
  boldFile_ = std::move(bold);
  fontErrorLogged_ = false;
}

void TextCache::closeFonts() {
  for (auto& [key, f] : fonts_) TTF_CloseFont(f);
  fonts_.clear();
}

TTF_Font* TextCache::font(int pixelSize, bool bold) {
  auto key = std::make_pair(pixelSize, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  if (!ttfReady_) return nullptr;
  // A full table is emptied in one go rather than by age; cached textures stay, since they no
  // longer need their font.
  if (fonts_.size() >= kMaxFonts) closeFonts();
  const std::string& file = bold ? boldFile_ : regularFile_;
  TTF_Font* f = TTF_OpenFont(file.c_str(), pixelSize);
  if (!f) {
    if (!fontErrorLogged_) Log::error("Text: cannot open font " + file + ": " + TTF_GetError());
    fontErrorLogged_ = true;
    return nullptr;
  }
  fonts_[key] = f;
  return f;
}

// The result points into the list and holds until that entry is evicted or the cache is cleared,
// so a later miss can end its life.
const TextCache::Entry* TextCache::get(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                       HAlign align) {
  if (text.empty() || pixelSize <= 0 || !renderer_) return nullptr;
  // Clamped before the key is built, so sizes 600 and 512 share one entry, as do wraps -5 and 0.
  pixelSize = std::min(pixelSize, 512);
  wrapWidth = std::max(0, wrapWidth);
  Key key{text, pixelSize, wrapWidth, static_cast<int>(align), bold};
  if (auto it = index_.find(key); it != index_.end()) {
    // Splicing relinks the node without copying it, so the iterators held by the index stay valid.
    lru_.splice(lru_.begin(), lru_, it->second);
    return &it->second->entry;
  }
  TTF_Font* f = font(pixelSize, bold);
  if (!f) return nullptr;
  // The font is shared by all alignments of its size and weight, so the alignment is set again
  // before each rendering.
  TTF_SetFontWrappedAlign(f, align == HAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                             : align == HAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                      : TTF_WRAPPED_ALIGN_LEFT);
  SDL_Surface* surface =
      TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrapWidth));
  if (!surface) return nullptr;  // e.g. only spaces: nothing to see
  ++rasterised_;
  Entry entry{SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h};
  SDL_FreeSurface(surface);
  if (!entry.texture) {
    Log::warn(std::string("Text: texture failed: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
  lru_.push_front(Item{key, entry});
  index_[key] = lru_.begin();
  bytes_ += static_cast<std::size_t>(entry.w) * static_cast<std::size_t>(entry.h) * 4;
  evict();
  // The newest entry is never evicted, so the front is still ours.
  return &lru_.front().entry;
}

void TextCache::evict() {
  // A text larger than the byte limit stays while it is the only one, because get returns a
  // pointer to it. A 200 by 30 text counts as 24000 bytes.
  while (lru_.size() > 1 && (lru_.size() > maxEntries_ || bytes_ > maxBytes_)) {
    Item& last = lru_.back();
    bytes_ -= static_cast<std::size_t>(last.entry.w) * static_cast<std::size_t>(last.entry.h) * 4;
    if (last.entry.texture) SDL_DestroyTexture(last.entry.texture);
    // The reference points into the list, so its key is used before pop_back destroys the node.
    index_.erase(last.key);
    lru_.pop_back();
  }
}

}  // namespace pf
