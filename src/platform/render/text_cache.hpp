#pragma once
// Rendered texts kept as textures, least recently used dropped first, so a
// label drawn every frame is rasterised once and changing texts don't pile up.
#include <cstddef>
#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/render/draw_list.hpp"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace pf {

class TextCache {
 public:
  // A text rasterised in white; drawing tints it, so a colour change or fade
  // reuses the same texture.
  struct Entry {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
  };

  explicit TextCache(SDL_Renderer* renderer, std::size_t maxEntries = 256,
                     std::size_t maxBytes = 16u << 20);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The text at a pixel size, broken to `wrapWidth` pixels (0: only at '\n'),
  // lines aligned within the block. Null when the text is empty or can't be
  // rendered (missing font, logged once).
  const Entry* get(const std::string& text, int pixelSize, bool bold, int wrapWidth, HAlign align);

  std::size_t size() const { return lru_.size(); }
  std::size_t bytes() const { return bytes_; }
  std::size_t maxEntries() const { return maxEntries_; }
  void setLimits(std::size_t maxEntries, std::size_t maxBytes);
  std::size_t rasterised() const { return rasterised_; }  // texts rendered so far (cache misses)
  void clear();

  // Regular and bold font files (DejaVu Sans by default).
  void setFontFiles(std::string regular, std::string bold);

 private:
  struct Key {
    std::string text;
    int size = 0, wrap = 0, align = 0;
    bool bold = false;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  struct Item {
    Key key;
    Entry entry;
  };

  TTF_Font* font(int pixelSize, bool bold);
  void evict();
  void closeFonts();

  SDL_Renderer* renderer_;
  std::size_t maxEntries_, maxBytes_;
  std::size_t bytes_ = 0;
  std::size_t rasterised_ = 0;
  std::list<Item> lru_;  // most recent first
  std::unordered_map<Key, std::list<Item>::iterator, KeyHash> index_;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  std::string regularFile_, boldFile_;
  bool ttfReady_ = false;
  bool fontErrorLogged_ = false;
};

}  // namespace pf
