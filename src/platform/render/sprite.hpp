#pragma once
// A picture loaded from the assets (or made at run time from a captured frame).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/field_reader.hpp"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace pf {

// An axis-aligned block of pixels inside a picture.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  constexpr bool operator==(const PixelRect&) const = default;
};

// Pixels of a picture are needed only to make its texture (and, rarely, to
// pack it again or read its shape). A picture that can be decoded again from
// its file lets go of them once it is on the GPU, so it is not held twice.
class Sprite {
 public:
  // Decodes the picture again (a new surface, or null when it can't).
  using Decoder = std::function<SDL_Surface*()>;
  // Takes ownership of surface. Without a decoder the pixels are kept for the
  // sprite's life (pictures made at run time have no file to come back to).
  Sprite(std::string path, SDL_Surface* surface, Decoder decodeAgain = {});
  ~Sprite();
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  const std::string& path() const { return path_; }  // resource path, or "" for made ones
  int width() const { return width_; }                // pixel size
  int height() const { return height_; }
  // Every pixel is fully opaque (worked out once, from the pixels it was made
  // with): drawn at full alpha it hides whatever lies under it.
  bool opaque() const { return opaque_; }
  // The pixels, decoded again when they were let go; null for an empty sprite.
  SDL_Surface* surface() const;
  // It has pixels, held or to be decoded again.
  bool hasPixels() const { return surface_ || (decodeAgain_ && width_ > 0 && height_ > 0); }
  bool holdsPixels() const { return surface_ != nullptr; }
  // The pixels are on the GPU (its own texture or a shared page): let them go
  // when they can be decoded again.
  void uploaded() const;
  // Lets the pixels go when they can be decoded again (a picture that may
  // never be drawn keeps only its size until it is).
  void releasePixels() const;
  // Bytes the picture takes in memory, on the GPU or in pixels.
  std::size_t bytes() const { return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4; }
  // The texture for a renderer, created on first use and kept.
  SDL_Texture* texture(SDL_Renderer* renderer) const;
  // Drops textures (a renderer is going away).
  void releaseTexture() const;
  // Drops the textures every live sprite holds for this renderer; the renderer
  // calls it before it is destroyed, so no sprite keeps a dangling texture.
  static void releaseTexturesOf(SDL_Renderer* renderer);
  // Own textures live now (pictures on a shared page not counted) and their bytes.
  struct TextureCount {
    std::size_t textures = 0, bytes = 0;
  };
  static TextureCount liveTextures();

  // The opaque part of the picture (alpha at least half) as non-overlapping
  // rectangles in pixel coordinates, computed on first use. Masks use it to
  // erase with hard edges where blend modes can't do it.
  const std::vector<PixelRect>& opaqueRects() const;

  // Where the picture sits in a renderer's shared texture page. The renderer
  // keeps it; a slot counts only while its generation is the atlas's own.
  struct AtlasSlot {
    std::uint64_t generation = 0;
    int page = -1;  // -1: drawn from its own texture
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  };
  AtlasSlot& atlasSlot() const { return atlasSlot_; }

 private:
  std::string path_;
  mutable SDL_Surface* surface_ = nullptr;
  Decoder decodeAgain_;
  mutable bool onGpu_ = false;
  int width_ = 0, height_ = 0;
  bool opaque_ = false;
  mutable SDL_Texture* texture_ = nullptr;
  mutable SDL_Renderer* textureOwner_ = nullptr;
  mutable std::vector<PixelRect> opaqueRects_;
  mutable bool opaqueRectsReady_ = false;
  mutable AtlasSlot atlasSlot_;
};

using SpritePtr = std::shared_ptr<const Sprite>;

// A picture field in a scene file: its resource path ("GameImages/..."), or
// null for none. Read through the resources (services/resource_fields.cpp).
template <>
struct FieldTraits<SpritePtr> {
  static void read(const nlohmann::json& j, LoadContext& ctx, SpritePtr& out);
};

}  // namespace pf
