/*
 * Maps a fraction of a path's length to a point on a Catmull-Rom curve. The constructor samples
 * the curve with raw() and sums the chords into a table, which point() searches to turn distance
 * back into the curve's own parameter.
 */
#include "platform/tween/spline.hpp"

#include <algorithm>

namespace pf {
namespace {
constexpr int kStepsPerSegment = 32;
}

Spline::Spline(std::vector<Vec3> points) : pts_(std::move(points)) {
  if (!valid()) return;
  // Six points give 3 segments, 96 steps and 97 table entries.
  const int segments = static_cast<int>(pts_.size()) - 3;
  const int n = segments * kStepsPerSegment;
  table_.resize(static_cast<size_t>(n) + 1);
  table_[0] = 0;
  Vec3 prev = raw(0);
  for (int i = 1; i <= n; ++i) {
    Vec3 p = raw(static_cast<float>(i) / kStepsPerSegment);
    table_[static_cast<size_t>(i)] = table_[static_cast<size_t>(i) - 1] + distance(prev, p);
    prev = p;
  }
  length_ = table_.back();
}

Vec3 Spline::raw(float u) const {
  const int segments = static_cast<int>(pts_.size()) - 3;
  // At u = segments this picks the last segment with s = 1, not one past it.
  int seg = std::clamp(static_cast<int>(u), 0, segments - 1);
  const float s = u - static_cast<float>(seg);
  const Vec3 &p0 = pts_[static_cast<size_t>(seg)], &p1 = pts_[static_cast<size_t>(seg) + 1],
             &p2 = pts_[static_cast<size_t>(seg) + 2], &p3 = pts_[static_cast<size_t>(seg) + 3];
  const float s2 = s * s, s3 = s2 * s;
  // Catmull-Rom
  return (p1 * 2 + (p2 - p0) * s + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * s2 + (p1 * 3 - p0 - p2 * 3 + p3) * s3) * 0.5f;
}

Vec3 Spline::point(float t) const {
  if (!valid()) return pts_.empty() ? Vec3{} : pts_.front();
  // Eases that overshoot are held at the path's ends.
  t = std::clamp(t, 0.0f, 1.0f);
  if (t >= 1) return pts_[pts_.size() - 2];
  if (length_ <= 0) return pts_[1];
  const float want = t * length_;
  auto it = std::lower_bound(table_.begin(), table_.end(), want);
  // A distance of 0 finds entry 0, which has no predecessor.
  size_t i = static_cast<size_t>(std::max<std::ptrdiff_t>(1, it - table_.begin()));
  const float a = table_[i - 1], b = table_[i];
  const float f = b > a ? (want - a) / (b - a) : 0;
  return raw((static_cast<float>(i - 1) + f) / kStepsPerSegment);
}

}  // namespace pf
