#pragma once
// Things that draw themselves and can be hit by the pointer.
#include "platform/core/math.hpp"
#include "platform/render/draw_list.hpp"

namespace pf {

class GameObject;

// The mapping from an object's local units to screen pixels (top-left origin).
struct DrawContext {
  DrawList& list;
  int screenW = 0, screenH = 0;
  Affine worldToPixel;   // world units to top-left pixels
  Affine objectToPixel;  // the object being drawn: its local units to pixels
  // The local rectangle (x, y: lower-left corner) as placed on screen.
  Corners corners(float x, float y, float w, float h) const;
};

// A component that appends its look to the frame's draw list.
struct Drawable {
  virtual ~Drawable() = default;
  virtual void draw(DrawContext& ctx) = 0;
  // Its on-screen quad when it has one (for masks and the pointer).
  virtual bool screenQuad(const DrawContext& ctx, Corners& out) const {
    (void)ctx;
    (void)out;
    return false;
  }
  // Whether the pointer can hit it at all.
  virtual bool raycastable() const { return false; }
};

// Whether a top-left pixel point lies inside a quad.
bool quadContains(const Corners& q, Vec2 p);

}  // namespace pf
