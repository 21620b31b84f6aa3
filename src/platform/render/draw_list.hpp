#pragma once
// What to draw in one frame, in order (later ops on top). Whoever walks the
// scene graph fills it; the renderer only executes it.
// Coordinates are logical screen pixels: origin at the top-left, y down.
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/sprite.hpp"

struct SDL_Texture;

namespace pf {

// Where a picture lands: its top-left, top-right, bottom-right and bottom-left
// corners on screen. Any affine placement (rotation, mirroring, shear) fits.
struct Corners {
  Vec2 tl, tr, br, bl;
  constexpr bool operator==(const Corners&) const = default;

  static constexpr Corners rect(float x, float y, float w, float h) {
    return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  }
  // A w x h picture with its centre at `centre`, turned by `degrees`
  // (clockwise on screen, since y points down).
  static Corners rotated(Vec2 centre, float w, float h, float degrees);
  // Each corner through an affine transform (z ignored).
  Corners mapped(const Affine& m) const;
  // Smallest axis-aligned box holding all four corners: x0, y0, x1, y1.
  void bounds(float& x0, float& y0, float& x1, float& y1) const;
};

// Part of a picture in its own pixels; an empty one (w or h <= 0) means all of it.
struct SourceRect {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr bool whole() const { return w <= 0 || h <= 0; }
  constexpr bool operator==(const SourceRect&) const = default;
};

// A textured quad. Either a sprite or a raw texture (text, captured pictures);
// a raw texture belongs to the caller and must outlive the frame.
struct QuadOp {
  SpritePtr sprite;
  SDL_Texture* texture = nullptr;
  SourceRect source;
  Corners corners;
  Color color;  // multiplies the picture, alpha included
};

// A flat colour fill (cover panels, debug).
struct SolidOp {
  Corners corners;
  Color color;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// A text inside a rectangle. `width` x `height` is the rectangle's own size in
// the units `size` is given in; the corners place that rectangle on screen, so
// a scaled rectangle renders its text scaled (and still sharp). A width or
// height of 0 takes the on-screen size (scale 1).
struct TextOp {
  std::string text;  // UTF-8; '\n' breaks lines
  float size = 24;   // font pixel size
  bool bold = false;
  Color color;
  Corners corners;
  float width = 0, height = 0;
  HAlign hAlign = HAlign::Left;
  VAlign vAlign = VAlign::Top;
  bool wrap = true;  // break lines to fit the width
};

// One picture of a mask: where it is opaque, it cuts away what the group draws.
struct MaskShape {
  SpritePtr sprite;
  SDL_Texture* texture = nullptr;  // raw textures cut their whole quad on renderers without custom blending
  SourceRect source;
  Corners corners;
};

// Everything drawn between BeginMask and its EndMask is cut by the masks, then
// laid over what was drawn before. Groups nest.
struct BeginMaskOp {
  std::vector<MaskShape> masks;
};
struct EndMaskOp {};

// Limits drawing to a rectangle (intersected with the enclosing clip).
struct PushClipOp {
  float x = 0, y = 0, w = 0, h = 0;
};
struct PopClipOp {};

using DrawOp = std::variant<QuadOp, SolidOp, TextOp, BeginMaskOp, EndMaskOp, PushClipOp, PopClipOp>;

class DrawList {
 public:
  void quad(SpritePtr sprite, const Corners& corners, Color color = {}, SourceRect source = {}) {
    ops_.emplace_back(QuadOp{std::move(sprite), nullptr, source, corners, color});
  }
  void quad(SDL_Texture* texture, const Corners& corners, Color color = {}, SourceRect source = {}) {
    ops_.emplace_back(QuadOp{nullptr, texture, source, corners, color});
  }
  void solid(const Corners& corners, Color color) { ops_.emplace_back(SolidOp{corners, color}); }
  void text(TextOp op) { ops_.emplace_back(std::move(op)); }
  void beginMaskGroup(std::vector<MaskShape> masks) { ops_.emplace_back(BeginMaskOp{std::move(masks)}); }
  void beginMaskGroup(MaskShape mask) { beginMaskGroup(std::vector<MaskShape>{std::move(mask)}); }
  void endMaskGroup() { ops_.emplace_back(EndMaskOp{}); }
  void pushClip(float x, float y, float w, float h) { ops_.emplace_back(PushClipOp{x, y, w, h}); }
  void popClip() { ops_.emplace_back(PopClipOp{}); }

  void clear() { ops_.clear(); }
  bool empty() const { return ops_.empty(); }
  std::size_t size() const { return ops_.size(); }
  const std::vector<DrawOp>& ops() const { return ops_; }

 private:
  std::vector<DrawOp> ops_;
};

}  // namespace pf
