/*
 * Samples a circle into points for the edge collider on the same object. The start call builds it,
 * and each update rebuilds it when the stored point count or radius no longer matches the fields.
 */
#include "interaction/CircleEdgeCollider2D.hpp"

#include <cmath>
#include <vector>

#include "platform/core/bind.hpp"
#include "platform/core/log.hpp"

namespace kitchen {

void CircleEdgeCollider2D::Bind(pf::TypeBuilder<CircleEdgeCollider2D>& b) {
  b.field("Radius", &CircleEdgeCollider2D::Radius);
  b.field("NumPoints", &CircleEdgeCollider2D::NumPoints);
}

void CircleEdgeCollider2D::start() { build(); }

void CircleEdgeCollider2D::update() {
  pf::EdgeCollider2D* edge = EdgeCollider.get();
  if (!edge) return;
  // An outline of N segments holds N + 1 points, as the last one repeats the first to close it: 32
  // segments give 33 points.
  if (edge->pointCount() != NumPoints + 1 || CurrentRadius != Radius) build();
}

void CircleEdgeCollider2D::build() {
  EdgeCollider = gameObject()->getComponent<pf::EdgeCollider2D>();
  pf::EdgeCollider2D* edge = EdgeCollider.get();
  if (!edge) {
    if (!warned_) pf::Log::warn("CircleEdgeCollider2D on " + gameObject()->path() + " needs an EdgeCollider2D");
    warned_ = true;
    return;
  }
  constexpr float kTwoPi = 2.0f * pf::kPi;  // single precision, like the angles
  std::vector<pf::Vec2> points;
  for (int i = 0; i <= NumPoints; ++i) {
    // With NumPoints 4 the angles are 0, 90, 180, 270 and 360 degrees, starting at the top, (0,
    // Radius). NumPoints 0 takes angle 0 instead of dividing by zero and yields a single point.
    const float a = NumPoints > 0 ? static_cast<float>(i) * kTwoPi / static_cast<float>(NumPoints) : 0.0f;
    points.push_back(pf::Vec2{std::sin(a), std::cos(a)} * Radius);
  }
  edge->setPoints(std::move(points));
  CurrentRadius = Radius;
}

}  // namespace kitchen
