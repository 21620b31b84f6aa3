/*
 * Builds the corner sets that place pictures on screen, each point keeping its place in the tl,
 * tr, br, bl order.
 */
#include "platform/render/draw_list.hpp"

#include <algorithm>
#include <cmath>

namespace pf {

Corners Corners::rotated(Vec2 centre, float w, float h, float degrees) {
  // At 90 degrees, a 4 x 2 picture centred on the origin has its tl go from (-2, -1) to (1, -2).
  float c = std::cos(deg2rad(degrees)), s = std::sin(deg2rad(degrees));
  auto at = [&](float x, float y) { return Vec2{centre.x + x * c - y * s, centre.y + x * s + y * c}; };
  float hw = w * 0.5f, hh = h * 0.5f;
  return {at(-hw, -hh), at(hw, -hh), at(hw, hh), at(-hw, hh)};
}

Corners Corners::mapped(const Affine& m) const {
  auto at = [&](Vec2 p) { return m.apply(Vec3{p.x, p.y, 0}).xy(); };
  return {at(tl), at(tr), at(br), at(bl)};
}

void Corners::bounds(float& x0, float& y0, float& x1, float& y1) const {
  x0 = std::min({tl.x, tr.x, br.x, bl.x});
  y0 = std::min({tl.y, tr.y, br.y, bl.y});
  x1 = std::max({tl.x, tr.x, br.x, bl.x});
  y1 = std::max({tl.y, tr.y, br.y, bl.y});
}

}  // namespace pf
