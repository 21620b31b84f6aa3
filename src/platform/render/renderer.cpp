#include "platform/render/renderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/log.hpp"
#include "platform/render/atlas.hpp"
#include "platform/render/renderer_parts.hpp"

// Making the renderer (with its fallbacks), frames, read-back and the window.
// Drawing the ops is in renderer_draw.cpp.

namespace pf {
namespace {

using render_detail::toSdl;

int renderDriverIndex(const std::string& name) {
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && name == info.name) return i;
  }
  return -1;
}

}  // namespace

Letterbox fitLetterbox(int outputW, int outputH, int logicalW, int logicalH) {
  if (outputW <= 0 || outputH <= 0 || logicalW <= 0 || logicalH <= 0)
    return {0, 0, static_cast<float>(std::max(logicalW, 0)), static_cast<float>(std::max(logicalH, 0)), 1};
  float s = std::min(static_cast<float>(outputW) / static_cast<float>(logicalW),
                     static_cast<float>(outputH) / static_cast<float>(logicalH));
  // Whole pixels, so the bars have crisp edges and the frame isn't shifted by half a pixel.
  int w = std::min(outputW, static_cast<int>(std::lround(static_cast<float>(logicalW) * s)));
  int h = std::min(outputH, static_cast<int>(std::lround(static_cast<float>(logicalH) * s)));
  return {static_cast<float>((outputW - w) / 2), static_cast<float>((outputH - h) / 2), static_cast<float>(w),
          static_cast<float>(h), s};
}

std::unique_ptr<Renderer> Renderer::create(const RendererOptions& options, std::string* error) {
  std::unique_ptr<Renderer> r(new Renderer());
  if (!r->init(options, error)) return nullptr;
  return r;
}

Renderer::~Renderer() { destroyDevice(); }

bool Renderer::init(const RendererOptions& options, std::string* error) {
  options_ = options;
  options_.width = std::max(1, options_.width);
  options_.height = std::max(1, options_.height);
  batch_ = std::make_unique<Batch>();
  // Smooth rotated and scaled sprites; SDL may merge our draw calls (we never touch GL ourselves).
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");

  std::string driver = options_.videoDriver;
  if (driver.empty()) {
    const char* env = SDL_getenv("SDL_VIDEODRIVER");
    if (env && *env) driver = env;
    else if (options_.headless) driver = "offscreen";
  }
  std::string renderDriver = options_.renderDriver;
  if (renderDriver.empty() && options_.headless) renderDriver = "opengl";
  const bool softwareOnly = driver == "dummy" || renderDriver == "software";

  std::string why;
  bool ok = false;
  if (softwareOnly) {
    ok = tryCreate(driver, "", true, why);
  } else {
    ok = !renderDriver.empty() && tryCreate(driver, renderDriver, false, why);
    if (!ok) {
      fallbackReason_ = why;  // empty when no renderer was named
      ok = tryCreate(driver, "", false, why);
    }
    if (!ok) {
      if (fallbackReason_.empty()) fallbackReason_ = why;
      if (!options_.headless || SDL_WasInit(SDL_INIT_VIDEO)) {
        // Keep the window the player sees (or the video someone else started).
        ok = tryCreate(driver, "", true, why);
      } else {
        ok = tryCreate("dummy", "", true, why);
      }
    }
  }
  if (!ok) {
    if (error) *error = why;
    Log::error("Render: no renderer: " + why);
    return false;
  }

  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) name_ = info.name;
  const char* current = SDL_GetCurrentVideoDriver();
  videoDriver_ = current ? current : "";
  texts_ = std::make_unique<TextCache>(renderer_);
  if (name_ != "software" && options_.atlasPages > 0 && options_.atlasPageSize > 0) {
    int page = options_.atlasPageSize;
    if (info.max_texture_width > 0) page = std::min(page, info.max_texture_width);
    if (info.max_texture_height > 0) page = std::min(page, info.max_texture_height);
    atlas_ = std::make_unique<Atlas>(renderer_, page, options_.atlasPages);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  probeCustomBlend();
  warmUp();
  std::string line = "Render: " + name_ + " on " + videoDriver_ + (customBlend_ ? ", custom blending" : ", no custom blending");
  if (!fallbackReason_.empty()) line += " (fell back: " + fallbackReason_ + ")";
  Log::info(line);
  beginFrame();
  return true;
}

bool Renderer::tryCreate(const std::string& videoDriver, const std::string& renderDriver, bool software,
                         std::string& why) {
  // Start (or join) the video subsystem with the wanted driver.
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    const char* current = SDL_GetCurrentVideoDriver();
    if (!videoDriver.empty() && current && videoDriver != current && !software) {
      why = "video already running on " + std::string(current);
      return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      why = SDL_GetError();
      return false;
    }
  } else {
    if (!videoDriver.empty()) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, videoDriver.c_str(), SDL_HINT_OVERRIDE);
    int rc = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (!videoDriver.empty()) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (rc != 0) {
      why = "video driver " + (videoDriver.empty() ? std::string("(default)") : videoDriver) + ": " + SDL_GetError();
      return false;
    }
  }
  ownsVideo_ = true;

  int ww = options_.width, wh = options_.height;
  Uint32 windowFlags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.headless) {
    windowFlags |= SDL_WINDOW_HIDDEN;
  } else {
    windowFlags |= SDL_WINDOW_RESIZABLE;
    if (options_.fullscreen) windowFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options_.windowWidth > 0 && options_.windowHeight > 0) {
      ww = options_.windowWidth;
      wh = options_.windowHeight;
    } else {
      // Portrait, as tall as the desktop comfortably allows, never above the logical size.
      SDL_Rect usable;
      if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        float s = std::min({1.0f, 0.9f * static_cast<float>(usable.h) / static_cast<float>(options_.height),
                            0.9f * static_cast<float>(usable.w) / static_cast<float>(options_.width)});
        ww = std::max(1, static_cast<int>(std::lround(static_cast<float>(options_.width) * s)));
        wh = std::max(1, static_cast<int>(std::lround(static_cast<float>(options_.height) * s)));
      }
    }
  }
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh,
                             windowFlags);
  if (!window_) {
    why = std::string("window: ") + SDL_GetError();
    destroyDevice();
    return false;
  }
  if (!options_.headless) SDL_SetWindowMinimumSize(window_, 96, 128);

  Uint32 flags = SDL_RENDERER_TARGETTEXTURE;
  if (options_.vsync && !options_.headless) flags |= SDL_RENDERER_PRESENTVSYNC;
  int index = -1;
  if (software) {
    index = renderDriverIndex("software");
    flags |= SDL_RENDERER_SOFTWARE;
  } else if (!renderDriver.empty()) {
    index = renderDriverIndex(renderDriver);
    if (index < 0) {
      why = "no render driver " + renderDriver;
      destroyDevice();
      return false;
    }
  } else {
    flags |= SDL_RENDERER_ACCELERATED;
  }
  renderer_ = SDL_CreateRenderer(window_, index, flags);
  if (!renderer_) {
    why = std::string(software ? "software" : renderDriver.empty() ? "accelerated" : renderDriver.c_str()) +
          " renderer: " + SDL_GetError();
    destroyDevice();
    return false;
  }
  if (!makeFrameTarget()) {
    why = std::string("frame target: ") + SDL_GetError();
    destroyDevice();
    return false;
  }
  return true;
}

bool Renderer::makeFrameTarget() {
  frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, options_.width,
                             options_.height);
  if (!frame_) return false;
  // The frame is opaque; copying it needs no blending.
  SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(frame_, SDL_ScaleModeLinear);
  if (!eraser_) {
    eraser_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!eraser_) return false;
    const Uint32 white = 0xffffffffu;
    SDL_UpdateTexture(eraser_, nullptr, &white, 4);
    SDL_SetTextureBlendMode(eraser_, SDL_BLENDMODE_NONE);
  }
  return true;
}

// Every texture this renderer made (sprites' included); the device keeps going.
void Renderer::releaseTextures() {
  Sprite::releaseTexturesOf(renderer_);
  for (SDL_Texture* t : groupPool_) SDL_DestroyTexture(t);
  groupPool_.clear();
  if (unpremultiplied_) SDL_DestroyTexture(unpremultiplied_);
  unpremultiplied_ = nullptr;
  if (frame_) SDL_DestroyTexture(frame_);
  frame_ = nullptr;
  if (eraser_) SDL_DestroyTexture(eraser_);
  eraser_ = nullptr;
}

void Renderer::destroyDevice() {
  groups_.clear();
  clips_.clear();
  if (batch_) {
    batch_->vertices.clear();
    batch_->indices.clear();
  }
  texts_.reset();
  atlas_.reset();
  if (renderer_) {
    releaseTextures();
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
  }
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  ownsVideo_ = false;
}

void Renderer::probeCustomBlend() {
  customBlend_ = false;
  const SDL_BlendMode erase = render_detail::eraseBlend(), over = render_detail::premultipliedOver();
  SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 4, 4);
  SDL_Texture* white = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
  SDL_Texture* halfRed = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
  bool ok = target && white && halfRed;
  if (ok) {
    Uint32 px[16];
    std::fill(std::begin(px), std::end(px), 0xffffffffu);
    ok = SDL_UpdateTexture(white, nullptr, px, 16) == 0;
    std::fill(std::begin(px), std::end(px), 0x80800000u);  // premultiplied half-transparent red
    ok = ok && SDL_UpdateTexture(halfRed, nullptr, px, 16) == 0;
    ok = ok && SDL_SetTextureBlendMode(white, erase) == 0 && SDL_SetTextureBlendMode(halfRed, over) == 0;
  }
  if (ok) {
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    Uint32 out = 0;
    SDL_Rect one{1, 1, 1, 1};
    SDL_SetRenderTarget(renderer_, target);
    // Erasing opaque red with an opaque picture leaves nothing.
    SDL_SetRenderDrawColor(renderer_, 255, 0, 0, 255);
    SDL_RenderClear(renderer_);
    ok = SDL_RenderCopy(renderer_, white, nullptr, nullptr) == 0 &&
         SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ARGB8888, &out, 4) == 0 && (out >> 24) == 0;
    // Half red laid over opaque blue gives purple.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 255, 255);
    SDL_RenderClear(renderer_);
    ok = ok && SDL_RenderCopy(renderer_, halfRed, nullptr, nullptr) == 0 &&
         SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ARGB8888, &out, 4) == 0;
    if (ok) {
      int a = static_cast<int>(out >> 24), r = static_cast<int>((out >> 16) & 0xff), b = static_cast<int>(out & 0xff);
      ok = a == 255 && std::abs(r - 128) <= 2 && std::abs(b - 127) <= 2;
    }
    SDL_SetRenderTarget(renderer_, previous);
  }
  if (halfRed) SDL_DestroyTexture(halfRed);
  if (white) SDL_DestroyTexture(white);
  if (target) SDL_DestroyTexture(target);
  SDL_ClearError();
  customBlend_ = ok;
}

// A GL driver builds the code for each kind of draw (texture format, filter,
// blend mode, target) the first time it sees it: on the software GL driver
// 2-5 ms each, 30-50 ms for a scene's first frame. One one-pixel draw of every
// kind this renderer makes, now, before any scene is read, moves that out of
// every scene's first frame.
void Renderer::warmUp() {
  if (name_ == "software") return;  // nothing is built there
  const auto began = SDL_GetPerformanceCounter();
  using render_detail::eraseBlend;
  using render_detail::premultipliedOver;
  // The texture kinds drawn: shared pages (a power of two on each side), texts
  // and the eraser (ARGB), a picture's own texture (ABGR, as decoded), a mask
  // group (a target of the frame's size). The driver's code differs with the
  // format and with whether each side is a power of two, so each kind comes in
  // the sizes it has.
  auto pot = [](int n) { return n > 0 && (n & (n - 1)) == 0; };
  const int groupW = pot(options_.width) ? 2 : 3, groupH = pot(options_.height) ? 2 : 3;
  SDL_Texture* argbPage = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 2, 2);
  SDL_Texture* argb = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 3, 3);
  SDL_Texture* abgr = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 3, 3);
  SDL_Texture* abgrSquare = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 2, 2);
  SDL_Texture* group = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, groupW, groupH);
  SDL_Texture* all[] = {argbPage, argb, abgr, abgrSquare, group};
  if (std::find(std::begin(all), std::end(all), nullptr) != std::end(all)) {
    for (SDL_Texture* t : all)
      if (t) SDL_DestroyTexture(t);
    SDL_ClearError();
    return;
  }
  const Uint32 clear[9] = {};
  for (SDL_Texture* t : {argbPage, argb, abgr, abgrSquare}) SDL_UpdateTexture(t, nullptr, clear, 12);
  SDL_SetTextureScaleMode(group, SDL_ScaleModeNearest);  // as groupTexture() makes them
  int draws = 0;
  auto draw = [&](SDL_Texture* t, SDL_BlendMode blend) {
    const SDL_Color none{0, 0, 0, 0};
    const SDL_Vertex v[3] = {{{0, 0}, none, {0, 0}}, {{1, 0}, none, {1, 0}}, {{0, 1}, none, {0, 1}}};
    if (t) SDL_SetTextureBlendMode(t, blend);
    else SDL_SetRenderDrawBlendMode(renderer_, blend);
    if (SDL_RenderGeometry(renderer_, t, v, 3, nullptr, 0) == 0) ++draws;
    SDL_RenderFlush(renderer_);  // each kind reaches the driver as a draw of its own
  };
  auto drawAll = [&](SDL_Texture* target) {
    SDL_SetRenderTarget(renderer_, target);
    draw(nullptr, SDL_BLENDMODE_BLEND);  // solid shapes
    for (SDL_Texture* t : {argbPage, argb, abgr, abgrSquare}) {
      draw(t, SDL_BLENDMODE_BLEND);  // pictures and texts
      if (customBlend_) draw(t, eraseBlend());  // masks cut out of a group
    }
    if (customBlend_) {
      draw(group, premultipliedOver());  // a group laid over its target
    } else {
      draw(eraser_, SDL_BLENDMODE_NONE);  // masks written as transparent shapes
      draw(argb, SDL_BLENDMODE_BLEND);
    }
  };
  drawAll(frame_);
  drawAll(group);  // groups inside groups: the same kinds into a target of their own
  if (!options_.headless) {
    // Shown in a window: the frame copied into the letterboxed window.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    SDL_Rect one{0, 0, 1, 1};
    if (SDL_RenderCopy(renderer_, frame_, &one, &one) == 0) ++draws;
    SDL_RenderFlush(renderer_);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // Reading a pixel back, as a headless frame ends, makes the driver carry the draws out now.
  SDL_SetRenderTarget(renderer_, frame_);
  SDL_Rect one{0, 0, 1, 1};
  Uint32 pixel = 0;
  SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
  for (SDL_Texture* t : all) SDL_DestroyTexture(t);
  SDL_ClearError();
  warmUpDraws_ = draws;
  warmUpMs_ = static_cast<double>(SDL_GetPerformanceCounter() - began) * 1000.0 /
              static_cast<double>(SDL_GetPerformanceFrequency());
}

// ---- frame ----

void Renderer::beginFrame() { beginFrame(options_.clearColor); }

int Renderer::atlasPages() const { return atlas_ ? atlas_->pages() : 0; }

int Renderer::frameTargets() const {
  return (frame_ ? 1 : 0) + static_cast<int>(groupPool_.size()) + (unpremultiplied_ ? 1 : 0);
}

void Renderer::beginFrame(Color clear) {
  flush();
  // SDL queues commands until something forces them out; a loop that never
  // presents (headless) would otherwise pile up frame after frame.
  SDL_RenderFlush(renderer_);
  stats_ = {};
  if (atlas_) atlas_->nextFrame();
  groups_.clear();
  clips_.clear();
  setTarget(frame_);
  SDL_Color c = toSdl(clear);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
  SDL_RenderClear(renderer_);
}

void Renderer::finishOffscreen() {
  if (!options_.headless) return;
  flush();
  // Nothing is presented headless, so the GL driver never ends a frame and
  // keeps every frame's resources; reading one pixel back makes it end one.
  SDL_SetRenderTarget(renderer_, frame_);
  SDL_Rect one{0, 0, 1, 1};
  std::uint32_t pixel = 0;
  SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}

void Renderer::present() {
  flush();
  if (options_.headless) {
    finishOffscreen();
    return;
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_Color c = toSdl(options_.letterboxColor);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
  SDL_RenderClear(renderer_);
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  Letterbox lb = fitLetterbox(ow, oh, options_.width, options_.height);
  SDL_Rect dst{static_cast<int>(lb.x), static_cast<int>(lb.y), static_cast<int>(lb.w), static_cast<int>(lb.h)};
  SDL_RenderCopy(renderer_, frame_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
}

std::vector<std::uint8_t> Renderer::captureRGB(int x, int y, int w, int h) {
  flush();
  int x0 = std::max(0, x), y0 = std::max(0, y);
  int x1 = std::min(options_.width, x + std::max(0, w)), y1 = std::min(options_.height, y + std::max(0, h));
  if (x1 <= x0 || y1 <= y0) return {};
  SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
  std::vector<std::uint8_t> out(static_cast<std::size_t>(rect.w) * static_cast<std::size_t>(rect.h) * 3);
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, frame_);
  int rc = SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_RGB24, out.data(), rect.w * 3);
  SDL_SetRenderTarget(renderer_, previous);
  applyClip();
  if (rc != 0) {
    Log::error(std::string("Render: reading the frame failed: ") + SDL_GetError());
    return {};
  }
  return out;
}

// ---- window ----

bool Renderer::handleEvent(const SDL_Event& event) {
  if (event.type == SDL_WINDOWEVENT) {
    if (!window_ || event.window.windowID != SDL_GetWindowID(window_)) return false;
    // The letterbox is worked out from the current size whenever it is needed.
    return event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED;
  }
  if (event.type == SDL_RENDER_DEVICE_RESET) {
    // Every texture is gone: drop what refers to them and make the targets anew.
    flush();
    groups_.clear();
    texts_->clear();
    if (atlas_) atlas_ = std::make_unique<Atlas>(renderer_, atlas_->pageSize(), options_.atlasPages);
    releaseTextures();
    if (!makeFrameTarget()) Log::error(std::string("Render: frame target lost: ") + SDL_GetError());
    return true;
  }
  return event.type == SDL_RENDER_TARGETS_RESET;  // the next frame redraws everything anyway
}

void Renderer::setFullscreen(bool on) {
  if (window_ && !options_.headless) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Renderer::fullscreen() const {
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

Letterbox Renderer::letterbox() const {
  int ww = options_.width, wh = options_.height;
  if (window_ && !options_.headless) SDL_GetWindowSize(window_, &ww, &wh);
  return fitLetterbox(ww, wh, options_.width, options_.height);
}

Vec2 Renderer::windowToLogical(Vec2 p) const {
  Letterbox lb = letterbox();
  if (lb.w <= 0 || lb.h <= 0) return p;
  return {(p.x - lb.x) * static_cast<float>(options_.width) / lb.w,
          (p.y - lb.y) * static_cast<float>(options_.height) / lb.h};
}

Vec2 Renderer::touchToLogical(float nx, float ny) const {
  int ww = options_.width, wh = options_.height;
  if (window_ && !options_.headless) SDL_GetWindowSize(window_, &ww, &wh);
  return windowToLogical({nx * static_cast<float>(ww), ny * static_cast<float>(wh)});
}

bool Renderer::insideFrame(Vec2 p) const {
  return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(options_.width) && p.y < static_cast<float>(options_.height);
}

}  // namespace pf
