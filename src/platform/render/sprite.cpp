#include "platform/render/sprite.hpp"

#include <SDL.h>

namespace pf {

Sprite::Sprite(std::string path, SDL_Surface* surface) : path_(std::move(path)), surface_(surface) {
  if (surface_) {
    width_ = surface_->w;
    height_ = surface_->h;
  }
}

Sprite::~Sprite() {
  releaseTexture();
  if (surface_) SDL_FreeSurface(surface_);
}

SDL_Texture* Sprite::texture(SDL_Renderer* renderer) const {
  if (!renderer || !surface_) return nullptr;
  if (texture_ && textureOwner_ == renderer) return texture_;
  releaseTexture();
  texture_ = SDL_CreateTextureFromSurface(renderer, surface_);
  textureOwner_ = renderer;
  if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
  return texture_;
}

void Sprite::releaseTexture() const {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  textureOwner_ = nullptr;
}

}  // namespace pf
