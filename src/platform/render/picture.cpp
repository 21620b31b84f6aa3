/*
 * Turns packed RGB pixels into a sprite, JPEG bytes or a PNG file. The three functions are
 * independent, but each first checks the buffer against the given size with fits(), since the
 * copying and encoding that follow rely on w * h * 3 bytes being there.
 */
#include "platform/render/picture.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstring>

#include "platform/core/log.hpp"

namespace pf {
namespace {
bool fits(const std::vector<std::uint8_t>& rgb, int w, int h) {
  // The signs are tested before the casts, as a negative size would become a huge unsigned one. A
  // 2 by 2 picture needs exactly 12 bytes.
  return w > 0 && h > 0 && rgb.size() == static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3;
}
}  // namespace

SpritePtr makeSprite(const std::vector<std::uint8_t>& rgb, int w, int h) {
  if (!fits(rgb, w, h)) return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  if (!s) {
    Log::error(std::string("Picture: no surface: ") + SDL_GetError());
    return nullptr;
  }
  // Rows are copied one at a time because SDL may pad them: pitch can be larger than w * 3.
  for (int y = 0; y < h; ++y)
    std::memcpy(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch, rgb.data() + static_cast<std::size_t>(y) * w * 3,
                static_cast<std::size_t>(w) * 3);
  return std::make_shared<const Sprite>("", s);
}

std::vector<std::uint8_t> encodeJpeg(const std::vector<std::uint8_t>& rgb, int w, int h, int quality) {
  if (!fits(rgb, w, h)) return {};
  tjhandle tj = tjInitCompress();
  if (!tj) {
    Log::error(std::string("Picture: JPEG encoder: ") + tjGetErrorStr());
    return {};
  }
  // Starting from null lets TurboJPEG allocate the buffer itself, which is why it is released with
  // tjFree.
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  int rc = tjCompress2(tj, rgb.data(), w, w * 3, h, TJPF_RGB, &jpeg, &size, TJSAMP_444, std::clamp(quality, 1, 100),
                       TJFLAG_ACCURATEDCT);
  std::vector<std::uint8_t> out;
  if (rc == 0 && jpeg) {
    out.assign(jpeg, jpeg + size);
  } else {
    // The message belongs to the handle, so it is read before tjDestroy.
    Log::error(std::string("Picture: JPEG encoding failed: ") + tjGetErrorStr2(tj));
  }
  if (jpeg) tjFree(jpeg);
  tjDestroy(tj);
  return out;
}

bool savePng(const std::string& path, const std::vector<std::uint8_t>& rgb, int w, int h) {
  if (!fits(rgb, w, h)) {
    Log::error("Picture: not saved, the picture is empty or the wrong size: " + path);
    return false;
  }
  // SDL only reads the pixels here, the cast doesn't let it write.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgb.data()), w, h, 24, w * 3,
                                                      SDL_PIXELFORMAT_RGB24);
  if (!s) {
    Log::error(std::string("Picture: no surface: ") + SDL_GetError());
    return false;
  }
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) Log::error("Picture: cannot write " + path + ": " + IMG_GetError());
  // This frees just the surface; the pixels still belong to the caller's vector.
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace pf
