/*
 * Turns a shape's local geometry and placement into Box2D shapes in world coordinates, then
 * answers overlap and point queries from them. bake() must run first, and again after either input
 * changes, since queries read only the baked results. Box and circle bake to one child shape, a
 * chain to one per segment, so overlaps() can treat the kinds alike. Bounds that are not finite
 * leave the shape unusable, and both queries then answer false.
 */
#include "platform/physics/trigger_shape.hpp"

#include <algorithm>
#include <cmath>

namespace pf {

namespace {

// b2Transform's default constructor leaves its fields unset, hence the explicit call.
b2Transform identity() {
  b2Transform xf;
  xf.SetIdentity();
  return xf;
}

// The placement as a ready matrix: one sine and cosine per bake, not per point.
struct Placer {
  explicit Placer(const Placement& p)
      : at(p), c(std::cos(p.angle)), s(std::sin(p.angle)) {}
  // Scale, then rotate, then move: local (1, 0) with scale (2, 1), a quarter turn and position (5,
  // 5) becomes (2, 0), then (0, 2), then (5, 7).
  b2Vec2 operator()(Vec2 local) const {
    const float x = local.x * at.scale.x;
    const float y = local.y * at.scale.y;
    return {at.position.x + c * x - s * y, at.position.y + s * x + c * y};
  }
  // Held by reference, so the placement must outlive the Placer.
  const Placement& at;
  float c, s;
};

bool finite(const b2AABB& box) {
  return std::isfinite(box.lowerBound.x) && std::isfinite(box.lowerBound.y) &&
         std::isfinite(box.upperBound.x) && std::isfinite(box.upperBound.y);
}

float distanceToSegment(b2Vec2 p, b2Vec2 a, b2Vec2 b) {
  const b2Vec2 ab = b - a;
  const float len2 = b2Dot(ab, ab);
  // A zero-length segment, as a one-point chain bakes to, gives t = 0: the distance to that point,
  // with no division by zero.
  float t = len2 > 0 ? b2Dot(p - a, ab) / len2 : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  return b2Distance(p, a + t * ab);
}

// Even-odd rule over the ring of points (the last one joins the first).
bool insideRing(const std::vector<b2Vec2>& ring, b2Vec2 p) {
  bool inside = false;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const b2Vec2& a = ring[i];
    const b2Vec2& b = ring[j];
    // The first test passes only when the y values differ, so the division is by a nonzero number.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
      inside = !inside;
    }
  }
  return inside;
}

// Shorter segments add nothing to the outline but a test.
constexpr float kMinSegment = 1e-6f;

}  // namespace

void TriggerShape::bake(const ShapeGeometry& geometry, const Placement& placement) {
  const b2Transform xf = identity();
  points_.clear();
  edges_.clear();
  edgeBounds_.clear();
  hasInside_ = false;

  if (const auto* box = std::get_if<BoxGeometry>(&geometry)) {
    kind_ = Kind::Box;
    const b2Vec2 c = Placer(placement)(box->center);
    // Only the centre is placed by hand; SetAsBox turns the corners about it. Mirroring leaves a
    // centred box unchanged, so the sign of the scale can be dropped.
    box_.SetAsBox(std::abs(box->halfSize.x * placement.scale.x),
                  std::abs(box->halfSize.y * placement.scale.y), c, placement.angle);
    box_.ComputeAABB(&bounds_, xf, 0);
    usable_ = finite(bounds_);
  } else if (const auto* circle = std::get_if<CircleGeometry>(&geometry)) {
    kind_ = Kind::Circle;
    circle_.m_p = Placer(placement)(circle->center);
    circle_.m_radius = std::abs(circle->radius) *
                       std::max(std::abs(placement.scale.x), std::abs(placement.scale.y));
    circle_.ComputeAABB(&bounds_, xf, 0);
    usable_ = finite(bounds_);
  } else {
    kind_ = Kind::Chain;
    bakeChain(std::get<ChainGeometry>(geometry), placement);
  }
}

void TriggerShape::bakeChain(const ChainGeometry& chain, const Placement& placement) {
  // An empty chain stops here with its old bounds_; the queries check usable_ before reading them.
  usable_ = false;
  if (chain.points.empty()) return;

  const Placer place(placement);
  for (Vec2 p : chain.points) points_.push_back(place(p));
  auto addEdge = [&](b2Vec2 a, b2Vec2 b) {
    b2EdgeShape& edge = edges_.emplace_back();
    edge.SetTwoSided(a, b);
    // Without the edge's radius, a level segment's box would have no height and could reject
    // contacts the exact test accepts.
    const b2Vec2 skin(edge.m_radius, edge.m_radius);
    edgeBounds_.push_back({b2Min(a, b) - skin, b2Max(a, b) + skin});
  };
  for (std::size_t i = 1; i < points_.size(); ++i) {
    if (b2Distance(points_[i - 1], points_[i]) >= kMinSegment) addEdge(points_[i - 1], points_[i]);
  }
  // With two points the closing segment would only repeat the first.
  if (chain.closed && points_.size() >= 3 &&
      b2Distance(points_.back(), points_.front()) >= kMinSegment) {
    addEdge(points_.back(), points_.front());
  }
  // A single point, or points all in one place, still touch as a dot.
  if (edges_.empty()) addEdge(points_.front(), points_.front());

  bounds_ = edgeBounds_.front();
  for (const b2AABB& box : edgeBounds_) bounds_.Combine(box);
  usable_ = finite(bounds_);
  // An open chain whose ends nearly meet also counts as a ring, but only for contains().
  hasInside_ = points_.size() >= 3 &&
               (chain.closed || b2Distance(points_.back(), points_.front()) <= b2_linearSlop);
}

const b2Shape& TriggerShape::child(std::size_t i) const {
  switch (kind_) {
    case Kind::Box: return box_;
    case Kind::Circle: return circle_;
    case Kind::Chain: break;
  }
  return edges_[i];
}

const b2AABB& TriggerShape::childBounds(std::size_t i) const {
  return kind_ == Kind::Chain ? edgeBounds_[i] : bounds_;
}

// Cheap to costly: whole bounds, then each child's bounds, then the exact test for pairs that
// remain.
bool TriggerShape::overlaps(const TriggerShape& other) const {
  if (!usable_ || !other.usable_ || !b2TestOverlap(bounds_, other.bounds_)) return false;
  const b2Transform xf = identity();
  for (std::size_t i = 0; i < childCount(); ++i) {
    const b2AABB& mine = childBounds(i);
    if (!b2TestOverlap(mine, other.bounds_)) continue;
    for (std::size_t j = 0; j < other.childCount(); ++j) {
      if (b2TestOverlap(mine, other.childBounds(j)) &&
          b2TestOverlap(&child(i), 0, &other.child(j), 0, xf, xf)) {
        return true;
      }
    }
  }
  return false;
}

bool TriggerShape::contains(Vec2 point) const {
  if (!usable_) return false;
  const b2Vec2 p(point.x, point.y);
  switch (kind_) {
    case Kind::Box: return box_.TestPoint(identity(), p);
    case Kind::Circle: return circle_.TestPoint(identity(), p);
    case Kind::Chain: break;
  }
  // Unlike overlaps(), a point query counts a ring's interior as a hit.
  if (hasInside_ && insideRing(points_, p)) return true;
  for (const b2EdgeShape& e : edges_) {
    if (distanceToSegment(p, e.m_vertex1, e.m_vertex2) <= e.m_radius) return true;
  }
  return false;
}

}  // namespace pf
