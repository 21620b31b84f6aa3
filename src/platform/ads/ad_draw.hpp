#pragma once
// Drawing the simulated ads: panels, labels and the big close and skip
// buttons a child can find and hit. Top-left pixels, like the draw list.
#include <string>

#include "platform/core/math.hpp"
#include "platform/render/draw_list.hpp"

namespace pf::ads {

struct PxRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  Corners corners() const { return Corners::rect(x, y, w, h); }
  Vec2 centre() const { return {x + w / 2, y + h / 2}; }
  PxRect inset(float d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
};

// Sizes are given for a 768 x 1024 screen and scale with the smaller side.
float uiScale(int screenW, int screenH);
// Pixels per density-independent unit (160 dots per inch is one).
float pixelsPerDp();

void drawPanel(DrawList& list, PxRect r, Color fill, float radius);
void drawLabel(DrawList& list, PxRect r, const std::string& text, float size, Color color,
               HAlign h = HAlign::Center, VAlign v = VAlign::Middle, bool bold = false);
// White rounded button, dark cross and the word; darker while held.
void drawCloseButton(DrawList& list, PxRect r, bool held);
// Same look, the word and a double arrow.
void drawSkipButton(DrawList& list, PxRect r, bool held);
// A small "Test ad" tag in the top-left corner of r.
void drawTestTag(DrawList& list, PxRect r, float scale);

// Where the close or skip button of a full-screen ad sits: the top-right
// corner, at least 200 x 100 pixels of a 1024-high screen.
PxRect cornerButtonRect(int screenW, int screenH);

}  // namespace pf::ads
