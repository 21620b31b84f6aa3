#pragma once
// Small pictures packed into a few large texture pages, so quads of different
// pictures can go to the GPU in one draw call. Each picture gets a one-pixel
// border copied from its edge, so smoothing at its edges samples only itself.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/render/sprite.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace pf {

class Atlas {
 public:
  struct Place {
    SDL_Texture* texture = nullptr;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  };

  // pageSize 0 or maxPages 0: nothing is packed.
  Atlas(SDL_Renderer* renderer, int pageSize, int maxPages);
  ~Atlas();
  Atlas(const Atlas&) = delete;
  Atlas& operator=(const Atlas&) = delete;

  // The sprite's page and texture coordinates, packing it on first use.
  // False: it is too big or there is no room, draw it from its own texture.
  // `beforeReset` runs before full pages are emptied for reuse (quads still
  // waiting to be drawn from them must go first).
  bool place(const Sprite& sprite, Place& out, const std::function<void()>& beforeReset);

  void nextFrame() { ++frame_; }
  int pages() const { return static_cast<int>(pages_.size()); }
  int pageSize() const { return pageSize_; }
  // Forgets every placement (the pages stay and are refilled on demand).
  void reset();

 private:
  struct Page {
    SDL_Texture* texture = nullptr;
    int x = 0, shelfY = 0, shelfH = 0;
  };
  bool pack(int w, int h, int& page, int& x, int& y);
  bool upload(const Sprite& sprite, int page, int x, int y);

  SDL_Renderer* renderer_;
  int pageSize_, maxPages_;
  std::vector<Page> pages_;
  std::size_t current_ = 0;  // the page being filled; later ones are empty
  std::uint64_t generation_;
  std::int64_t frame_ = 0, resetFrame_ = 0;
};

}  // namespace pf
