/*
 * Builds the look of the ads from solid quads and text operations added to a draw list.
 * Backgrounds go in first and labels and marks after them, so the order of calls matters. Most
 * sizes are fractions of the rectangle passed in, which lets one routine serve different screens,
 * while uiScale and pixelsPerDp give callers the factors for choosing that rectangle.
 */
#include "platform/ads/ad_draw.hpp"

#include <algorithm>
#include <cmath>

#include "platform/ui/screen.hpp"

namespace pf::ads {
namespace {

constexpr int kCornerSteps = 6;
constexpr Color kButtonFace{1, 1, 1, 1};
constexpr Color kButtonHeld{0.8f, 0.8f, 0.8f, 1};
constexpr Color kButtonInk{0.16f, 0.12f, 0.12f, 1};
constexpr Color kButtonRim{0.95f, 0.35f, 0.25f, 1};

void bar(DrawList& list, Vec2 c, float len, float thick, float degrees, Color color) {
  list.solid(Corners::rotated(c, len, thick, degrees), color);
}

void buttonFace(DrawList& list, PxRect r, bool held) {
  // The face's radius is the outer one less the rim, so both curves share a centre: at height 100
  // the rim is 6 and the radii are 30 and 24.
  const float rim = std::max(3.0f, r.h * 0.06f);
  drawPanel(list, r, kButtonRim, r.h * 0.3f);
  drawPanel(list, r.inset(rim), held ? kButtonHeld : kButtonFace, r.h * 0.3f - rim);
}

}  // namespace

float uiScale(int screenW, int screenH) {
  // The tighter side decides, so a layout fits both ways: 1536 x 1024 gives min(2, 1) = 1. The
  // floor keeps text and buttons from vanishing in a tiny window.
  const float s = std::min(screenW / 768.0f, screenH / 1024.0f);
  return std::max(s, 0.35f);
}

// 320 dpi gives 2; an unknown dpi counts as 160.
float pixelsPerDp() { return Screen::dpi() > 0 ? Screen::dpi() / 160.0f : 1.0f; }

void drawPanel(DrawList& list, PxRect r, Color color, float radius) {
  if (r.w <= 0 || r.h <= 0) return;
  // No corner may pass the middle of a side: a panel 10 wide with radius 9 gets 5. A negative
  // radius becomes 0, leaving a plain rectangle.
  const float rr = std::max(0.0f, std::min({radius, r.w * 0.5f, r.h * 0.5f}));
  // Pieces that never overlap, so a translucent colour stays even.
  list.solid(Corners::rect(r.x + rr, r.y, r.w - 2 * rr, r.h), color);
  if (rr <= 0) return;
  list.solid(Corners::rect(r.x, r.y + rr, rr, r.h - 2 * rr), color);
  list.solid(Corners::rect(r.x + r.w - rr, r.y + rr, rr, r.h - 2 * rr), color);
  // Clockwise from the top left, in step with the starting angles below; changing one order alone
  // turns the corners inside out.
  const Vec2 centres[4] = {{r.x + rr, r.y + rr}, {r.x + r.w - rr, r.y + rr}, {r.x + r.w - rr, r.y + r.h - rr}, {r.x + rr, r.y + r.h - rr}};
  const float starts[4] = {180, 270, 0, 90};  // degrees, y down
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i < kCornerSteps; ++i) {
      // Six wedges of 15 degrees fill each corner, and each one ends at the angle where the next
      // begins, so no gap shows.
      const float a0 = deg2rad(starts[c] + 90.0f * static_cast<float>(i) / kCornerSteps);
      const float a1 = deg2rad(starts[c] + 90.0f * static_cast<float>(i + 1) / kCornerSteps);
      const Vec2 p0{centres[c].x + rr * std::cos(a0), centres[c].y + rr * std::sin(a0)};
      const Vec2 p1{centres[c].x + rr * std::cos(a1), centres[c].y + rr * std::sin(a1)};
      list.solid(Corners{centres[c], p0, p1, p1}, color);  // a triangle
    }
}

void drawLabel(DrawList& list, PxRect r, const std::string& text, float size, Color color, HAlign h, VAlign v, bool bold) {
  if (text.empty() || r.w <= 0 || r.h <= 0) return;
  TextOp op;
  op.text = text;
  op.size = size;
  op.bold = bold;
  op.color = color;
  op.corners = r.corners();
  op.width = r.w;
  op.height = r.h;
  op.hAlign = h;
  op.vAlign = v;
  list.text(std::move(op));
}

void drawCloseButton(DrawList& list, PxRect r, bool held) {
  buttonFace(list, r, held);
  // The cross stays within the left square of the button, and the word starts at 0.85 of the
  // height, clear of it.
  const float mark = r.h * 0.42f;
  const Vec2 c{r.x + r.h * 0.5f, r.y + r.h * 0.5f};
  bar(list, c, mark, mark * 0.22f, 45, kButtonInk);
  bar(list, c, mark, mark * 0.22f, -45, kButtonInk);
  drawLabel(list, {r.x + r.h * 0.85f, r.y, r.w - r.h * 0.95f, r.h}, "Close", r.h * 0.36f, kButtonInk, HAlign::Center,
            VAlign::Middle, true);
}

void drawSkipButton(DrawList& list, PxRect r, bool held) {
  buttonFace(list, r, held);
  drawLabel(list, {r.x + r.h * 0.2f, r.y, r.w * 0.6f, r.h}, "Skip", r.h * 0.36f, kButtonInk, HAlign::Center, VAlign::Middle,
            true);
  // Two arrow heads pointing right.
  const float s = r.h * 0.2f;
  for (int i = 0; i < 2; ++i) {
    // The second head ends 0.2 of the height from the right edge, the same margin the word has on
    // the left.
    const float x = r.x + r.w - r.h * 0.62f + i * s * 1.1f;
    const float y = r.y + r.h * 0.5f;
    list.solid(Corners{{x, y - s}, {x + s, y}, {x + s, y}, {x, y + s}}, kButtonInk);
  }
}

void drawTestTag(DrawList& list, PxRect r, float scale) {
  const PxRect tag{r.x + 8 * scale, r.y + 8 * scale, 120 * scale, 34 * scale};
  drawPanel(list, tag, {0.98f, 0.8f, 0.2f, 1}, 8 * scale);
  drawLabel(list, tag, "Test ad", 20 * scale, kButtonInk, HAlign::Center, VAlign::Middle, true);
}

PxRect cornerButtonRect(int screenW, int screenH) {
  const float s = uiScale(screenW, screenH);
  // Never smaller than a fingertip (about 9 mm) on a dense phone screen.
  const float fingertip = 9.5f / 25.4f * (Screen::dpi() > 0 ? Screen::dpi() : 160.0f);
  // At 768 x 1024 and 160 dpi the height is 104 and the width 220. At 1080 x 1920 and 480 dpi the
  // scaled 146 is less than the fingertip's 180, so the fingertip wins and the width grows with
  // it.
  const float h = std::max(104 * s, fingertip), w = h * 220 / 104, gap = 24 * s;
  return {screenW - gap - w, gap, w, h};
}

}  // namespace pf::ads
