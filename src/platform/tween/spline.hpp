#pragma once
// A smooth path through points: the first and last points only steer the
// ends, the path runs from the second point to the last but one. Positions
// along it are spaced by distance, so a move along it has an even speed.
#include <vector>

#include "platform/core/math.hpp"

namespace pf {

class Spline {
 public:
  explicit Spline(std::vector<Vec3> points);  // at least four points
  bool valid() const { return pts_.size() >= 4; }
  Vec3 point(float t) const;  // t in [0, 1], by distance along the path
  float length() const { return length_; }

 private:
  Vec3 raw(float u) const;  // u in [0, segments]
  std::vector<Vec3> pts_;
  std::vector<float> table_;  // cumulative length at even steps of u
  float length_ = 0;
};

}  // namespace pf
