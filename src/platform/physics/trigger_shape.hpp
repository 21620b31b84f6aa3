#pragma once
// One trigger shape baked into world coordinates, ready for Box2D's overlap test.
// Baking on every change keeps each pair test to plain world-space geometry with
// identity transforms, and the bounds ready for the broad phase.
//
// Boxes and chain segments carry Box2D's polygon skin (0.01 units), so they touch
// a shape that comes within 0.01 of their outline; circles are exact.
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <cstddef>
#include <vector>

#include "platform/physics/shape_geometry.hpp"

namespace pf {

class TriggerShape {
 public:
  void bake(const ShapeGeometry& geometry, const Placement& placement);

  // False when the shape can touch nothing: no points, or a placement that is not finite.
  bool usable() const { return usable_; }
  const b2AABB& bounds() const { return bounds_; }

  bool overlaps(const TriggerShape& other) const;

  // What a tap hits: the area of a box or circle, the inside of a closed chain (flagged
  // closed, or ending where it began) and the line of any chain within the skin.
  bool contains(Vec2 point) const;

 private:
  enum class Kind { Box, Circle, Chain };

  std::size_t childCount() const { return kind_ == Kind::Chain ? edges_.size() : 1; }
  const b2Shape& child(std::size_t i) const;
  const b2AABB& childBounds(std::size_t i) const;
  void bakeChain(const ChainGeometry& chain, const Placement& placement);

  Kind kind_ = Kind::Box;
  bool usable_ = false;
  bool hasInside_ = false;  // a closed chain: taps inside it count
  b2AABB bounds_{};
  b2PolygonShape box_;
  b2CircleShape circle_;
  std::vector<b2Vec2> points_;  // chain points in world coordinates
  std::vector<b2EdgeShape> edges_;
  std::vector<b2AABB> edgeBounds_;
};

}  // namespace pf
