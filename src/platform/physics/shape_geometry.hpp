#pragma once
// The local geometry of a trigger shape and where it is placed in the world.
// Local values are in the owner's units; the placement scales, rotates and moves them.
#include <variant>
#include <vector>

#include "platform/core/math.hpp"

namespace pf {

struct BoxGeometry {
  Vec2 center;                 // offset from the owner's origin
  Vec2 halfSize{0.5f, 0.5f};   // signs are ignored
};

struct CircleGeometry {
  Vec2 center;
  float radius = 0.5f;  // sign is ignored
};

// A line through the points in order. Closed adds the segment from the last point back
// to the first. The outline is hollow: a shape wholly inside a closed chain does not touch it.
struct ChainGeometry {
  std::vector<Vec2> points;
  bool closed = false;
};

using ShapeGeometry = std::variant<BoxGeometry, CircleGeometry, ChainGeometry>;

// World placement: point p of the geometry lands at position + rotate(angle) * (scale * p).
// A circle's radius grows by the larger of |scale.x| and |scale.y|; a box's half size by |scale|.
struct Placement {
  Vec2 position;
  float angle = 0;  // radians, counter-clockwise
  Vec2 scale{1, 1};
  constexpr bool operator==(const Placement&) const = default;
};

}  // namespace pf
