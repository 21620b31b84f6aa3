#include "platform/render/graphic.hpp"

#include "platform/core/object.hpp"

namespace pf {

Corners DrawContext::corners(float x, float y, float w, float h) const {
  auto at = [&](float px, float py) {
    Vec3 p = objectToPixel.apply({px, py, 0});
    return Vec2{p.x, p.y};
  };
  return {at(x, y + h), at(x + w, y + h), at(x + w, y), at(x, y)};
}

bool quadContains(const Corners& q, Vec2 p) {
  // Inside a convex quad: the point is on the same side of all four edges.
  const Vec2 v[4] = {q.tl, q.tr, q.br, q.bl};
  int sign = 0;
  for (int i = 0; i < 4; ++i) {
    const Vec2 a = v[i], b = v[(i + 1) % 4];
    const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    const int s = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
    if (s == 0) continue;
    if (sign == 0) sign = s;
    else if (s != sign) return false;
  }
  return true;
}

}  // namespace pf
