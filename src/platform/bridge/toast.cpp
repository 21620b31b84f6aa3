#include "platform/bridge/toast.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace pf {
namespace {

// The face the renderer draws texts with, so the panel fits what is drawn.
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Sizes in pixels of a 1024-pixel-high screen; they scale with the height.
constexpr float kDesignHeight = 1024;
constexpr float kFontSize = 30;
constexpr float kPadX = 26, kPadY = 14;
constexpr float kRadius = 22;
constexpr float kWidthShare = 0.8f;  // the panel stays within this much of the width
constexpr float kBottomGap = 0.1f;   // screen height left below the panel
constexpr Color kPanelColor{0.1f, 0.1f, 0.1f, 0.82f};
constexpr int kCornerSteps = 6;

// Code points, not bytes, for the estimate.
std::size_t glyphCount(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

void roundedPanel(DrawList& list, float x, float y, float w, float h, float r, Color color) {
  r = std::max(0.0f, std::min({r, w * 0.5f, h * 0.5f}));
  // Pieces that never overlap, so a translucent colour stays even.
  list.solid(Corners::rect(x + r, y, w - 2 * r, h), color);
  if (r <= 0) return;
  list.solid(Corners::rect(x, y + r, r, h - 2 * r), color);
  list.solid(Corners::rect(x + w - r, y + r, r, h - 2 * r), color);
  const Vec2 centres[4] = {{x + r, y + r}, {x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}};
  const float starts[4] = {180, 270, 0, 90};  // degrees, y down
  constexpr float kPi = 3.14159265358979f;
  for (int c = 0; c < 4; ++c) {
    for (int i = 0; i < kCornerSteps; ++i) {
      float a0 = (starts[c] + 90.0f * static_cast<float>(i) / kCornerSteps) * kPi / 180.0f;
      float a1 = (starts[c] + 90.0f * static_cast<float>(i + 1) / kCornerSteps) * kPi / 180.0f;
      Vec2 p0{centres[c].x + r * std::cos(a0), centres[c].y + r * std::sin(a0)};
      Vec2 p1{centres[c].x + r * std::cos(a1), centres[c].y + r * std::sin(a1)};
      list.solid(Corners{centres[c], p0, p1, p1}, color);  // a triangle
    }
  }
}

}  // namespace

// Lays a text out the way the renderer will (same face, size and wrap width)
// and finds where its ink is, so the panel hugs the text. The last layout is
// kept: a toast is drawn many frames with the same text.
struct Toasts::Measure {
  struct Block {
    float w = 0, h = 0;            // the rendered block
    float inkLeft = 0, inkRight = 0;  // columns holding glyphs
  };

  ~Measure() {
    if (font) TTF_CloseFont(font);
    if (ttfUp) TTF_Quit();
  }

  const Block& get(const std::string& text, int px, int wrap) {
    if (have && text == lastText && px == lastPx && wrap == lastWrap) return block;
    have = true;
    lastText = text;
    lastPx = px;
    lastWrap = wrap;
    if (!layout(text, px, wrap)) estimate(text, px, wrap);
    return block;
  }

 private:
  TTF_Font* fontAt(int px) {
    if (font && fontPx == px) return font;
    if (font) TTF_CloseFont(font);
    font = nullptr;
    if (!ttfTried) {
      ttfTried = true;
      ttfUp = TTF_Init() == 0;
    }
    if (ttfUp) font = TTF_OpenFont(kFontFile, px);
    fontPx = px;
    if (!font && !warned) {
      warned = true;
      Log::warn(std::string("Toast: no font for measuring (") + TTF_GetError() + "), sizing by estimate");
    }
    return font;
  }

  bool layout(const std::string& text, int px, int wrap) {
    if (text.empty()) return false;
    TTF_Font* f = fontAt(px);
    if (!f) return false;
    TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                    static_cast<Uint32>(wrap));
    if (!s) return false;
    block.w = static_cast<float>(s->w);
    block.h = static_cast<float>(s->h);
    block.inkLeft = 0;
    block.inkRight = block.w;
    const Uint32 amask = s->format->Amask;
    if (s->format->BytesPerPixel == 4 && amask != 0 && SDL_LockSurface(s) == 0) {
      int lo = s->w, hi = -1;
      for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
          if (row[x] & amask) {
            lo = std::min(lo, x);
            hi = std::max(hi, x);
          }
      }
      SDL_UnlockSurface(s);
      if (hi >= lo) {
        block.inkLeft = static_cast<float>(lo);
        block.inkRight = static_cast<float>(hi + 1);
      } else {  // only spaces: a narrow panel around the middle
        block.inkLeft = block.inkRight = block.w * 0.5f;
      }
    }
    SDL_FreeSurface(s);
    return true;
  }

  void estimate(const std::string& text, int px, int wrap) {
    const float size = static_cast<float>(px);
    const float lineH = std::ceil(size * 1.17f);
    const float full = 0.55f * size * static_cast<float>(glyphCount(text));
    const float lines = std::max(1.0f, std::ceil(full / static_cast<float>(wrap)));
    block.w = std::min(full, static_cast<float>(wrap));
    block.h = lineH * lines;
    block.inkLeft = 0;
    block.inkRight = block.w;
  }

  bool ttfTried = false, ttfUp = false, warned = false;
  TTF_Font* font = nullptr;
  int fontPx = 0;
  bool have = false;
  std::string lastText;
  int lastPx = 0, lastWrap = 0;
  Block block;
};

Toasts::Toasts() : measure_(std::make_unique<Measure>()) { Engine::current().service<Overlays>().add(this); }

Toasts::~Toasts() = default;

void Toasts::show(const std::string& text) {
  if (!current_) {
    start(text);
    return;
  }
  if (queue_.size() >= kMaxWaiting) {
    Log::warn("Toast dropped, too many waiting: " + text);
    return;
  }
  queue_.push_back(text);
}

void Toasts::start(std::string text) {
  current_ = Shown{std::move(text), 0};
  Events::add("toast", {{"text", current_->text}});
  Log::info("Toast: " + current_->text);
}

void Toasts::clear() {
  current_.reset();
  queue_.clear();
}

const std::string& Toasts::text() const {
  static const std::string none;
  return current_ ? current_->text : none;
}

float Toasts::opacity() const {
  if (!current_) return 0;
  const float age = current_->age;
  float a = 1;
  if (age < kFadeIn) a = age / kFadeIn;
  if (age > kDuration - kFadeOut) a = std::min(a, (kDuration - age) / kFadeOut);
  return std::clamp(a, 0.0f, 1.0f);
}

void Toasts::update(float unscaledDt) {
  if (!current_ || !(unscaledDt > 0)) return;
  current_->age += unscaledDt;
  // A long frame may finish one toast and start into the next.
  while (current_ && current_->age >= kDuration) {
    const float over = current_->age - kDuration;
    current_.reset();
    if (queue_.empty()) break;
    std::string next = std::move(queue_.front());
    queue_.pop_front();
    start(std::move(next));
    current_->age = over;
  }
}

void Toasts::draw(DrawList& list, int screenW, int screenH) {
  if (!current_ || screenW <= 0 || screenH <= 0) return;
  const float alpha = opacity();
  const float w = static_cast<float>(screenW), h = static_cast<float>(screenH);
  const float s = h / kDesignHeight;
  const float size = kFontSize * s;
  const int px = std::max(1, static_cast<int>(std::lround(size)));
  const float padX = kPadX * s, padY = kPadY * s;
  const float textW = std::max(1.0f, kWidthShare * w - 2 * padX);
  // The renderer wraps at the text rectangle's whole-pixel width.
  const int wrap = std::max(1, static_cast<int>(std::floor(textW + 0.01f)));
  const Measure::Block& b = measure_->get(current_->text, px, wrap);

  // The renderer centres the block in the text rectangle; centre the panel on its ink.
  const float cx = w * 0.5f;
  const float blockLeft = cx - b.w * 0.5f;
  const float inkL = blockLeft + b.inkLeft, inkR = blockLeft + b.inkRight;
  const float panelW = (inkR - inkL) + 2 * padX;
  const float panelH = b.h + 2 * padY;
  const float panelX = (inkL + inkR) * 0.5f - panelW * 0.5f;
  const float panelY = h * (1 - kBottomGap) - panelH;

  Color panel = kPanelColor;
  panel.a *= alpha;
  roundedPanel(list, panelX, panelY, panelW, panelH, kRadius * s, panel);

  TextOp t;
  t.text = current_->text;
  t.size = size;
  t.color = Color{1, 1, 1, alpha};
  t.corners = Corners::rect(cx - textW * 0.5f, panelY + padY, textW, b.h);
  t.hAlign = HAlign::Center;
  t.vAlign = VAlign::Middle;
  t.wrap = true;
  list.text(std::move(t));
}

}  // namespace pf
