#pragma once
// A picture loaded from the assets (or made at run time from a captured frame).
#include <memory>
#include <string>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace pf {

class Sprite {
 public:
  Sprite(std::string path, SDL_Surface* surface);  // takes ownership of surface
  ~Sprite();
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  const std::string& path() const { return path_; }  // resource path, or "" for made ones
  int width() const { return width_; }                // pixel size
  int height() const { return height_; }
  SDL_Surface* surface() const { return surface_; }
  // The texture for a renderer, created on first use and kept.
  SDL_Texture* texture(SDL_Renderer* renderer) const;
  // Drops textures (a renderer is going away).
  void releaseTexture() const;

 private:
  std::string path_;
  SDL_Surface* surface_ = nullptr;
  int width_ = 0, height_ = 0;
  mutable SDL_Texture* texture_ = nullptr;
  mutable SDL_Renderer* textureOwner_ = nullptr;
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace pf
