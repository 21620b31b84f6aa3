#include "platform/core/math.hpp"

#include <cmath>

namespace pf {

Affine Affine::operator*(const Affine& o) const {
  Affine r;
  for (int c = 0; c < 3; ++c)
    for (int row = 0; row < 3; ++row)
      r.m[c][row] = m[0][row] * o.m[c][0] + m[1][row] * o.m[c][1] + m[2][row] * o.m[c][2];
  r.t = apply(o.t);
  return r;
}

Affine Affine::inverse() const {
  // A flattened axis (UI objects are often given a depth scale of 0) leaves
  // the matrix singular; stand in a unit axis at right angles to the others so
  // points in the plane still map back exactly.
  float col[3][3];
  for (int i = 0; i < 3; ++i)
    for (int r = 0; r < 3; ++r) col[i][r] = m[i][r];
  auto len2 = [&](int i) { return col[i][0] * col[i][0] + col[i][1] * col[i][1] + col[i][2] * col[i][2]; };
  for (int i = 0; i < 3; ++i) {
    if (len2(i) > 1e-12f) continue;
    const int j = (i + 1) % 3, k = (i + 2) % 3;
    float n[3] = {col[j][1] * col[k][2] - col[j][2] * col[k][1], col[j][2] * col[k][0] - col[j][0] * col[k][2],
                  col[j][0] * col[k][1] - col[j][1] * col[k][0]};
    float l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (l < 1e-12f) {
      n[0] = n[1] = n[2] = 0;
      n[i] = 1;
      l = 1;
    }
    for (int r = 0; r < 3; ++r) col[i][r] = n[r] / l;
  }
  Affine fixed = *this;
  for (int i = 0; i < 3; ++i)
    for (int r = 0; r < 3; ++r) fixed.m[i][r] = col[i][r];
  return fixed.invertRegular();
}

Affine Affine::invertRegular() const {
  const float a = m[0][0], b = m[1][0], c = m[2][0];
  const float d = m[0][1], e = m[1][1], f = m[2][1];
  const float g = m[0][2], h = m[1][2], i = m[2][2];
  const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  float det = a * A + b * B + c * C;
  Affine r;
  if (std::fabs(det) < 1e-12f) {  // degenerate (a zero scale): no meaningful inverse
    r.t = -t;
    return r;
  }
  const float inv = 1.0f / det;
  // rows of the inverse
  r.m[0][0] = A * inv; r.m[1][0] = -(b * i - c * h) * inv; r.m[2][0] = (b * f - c * e) * inv;
  r.m[0][1] = B * inv; r.m[1][1] = (a * i - c * g) * inv; r.m[2][1] = -(a * f - c * d) * inv;
  r.m[0][2] = C * inv; r.m[1][2] = -(a * h - b * g) * inv; r.m[2][2] = (a * e - b * d) * inv;
  r.t = -(r.applyVector(t));
  return r;
}

// Rotation order: z first, then x, then y (R = Ry * Rx * Rz).
namespace {
// Most objects turn about z alone, or not at all: an angle of +0 skips the
// sine and cosine, with exactly the values they would give.
inline void cosSin(float degrees, float& c, float& s) {
  if (degrees == 0.0f && !std::signbit(degrees)) {
    c = 1.0f;
    s = 0.0f;
    return;
  }
  c = std::cos(deg2rad(degrees));
  s = std::sin(deg2rad(degrees));
}
}  // namespace

Affine Affine::trs(Vec3 pos, Vec3 e, Vec3 s) {
  float cx, sx, cy, sy, cz, sz;
  cosSin(e.x, cx, sx);
  cosSin(e.y, cy, sy);
  cosSin(e.z, cz, sz);
  // R = Ry * Rx * Rz, written out (row-major r[row][col])
  float r[3][3];
  r[0][0] = cy * cz + sy * sx * sz; r[0][1] = -cy * sz + sy * sx * cz; r[0][2] = sy * cx;
  r[1][0] = cx * sz;                r[1][1] = cx * cz;                 r[1][2] = -sx;
  r[2][0] = -sy * cz + cy * sx * sz; r[2][1] = sy * sz + cy * sx * cz; r[2][2] = cy * cx;
  Affine a;
  const float sc[3] = {s.x, s.y, s.z};
  for (int c = 0; c < 3; ++c)
    for (int row = 0; row < 3; ++row) a.m[c][row] = r[row][c] * sc[c];
  a.t = pos;
  return a;
}

void Affine::decompose(Vec3& pos, Vec3& euler, Vec3& scale) const {
  pos = t;
  float sc[3];
  for (int c = 0; c < 3; ++c)
    sc[c] = std::sqrt(m[c][0] * m[c][0] + m[c][1] * m[c][1] + m[c][2] * m[c][2]);
  // A mirrored matrix keeps its mirror on x.
  const float det = m[0][0] * (m[1][1] * m[2][2] - m[2][1] * m[1][2]) -
                    m[1][0] * (m[0][1] * m[2][2] - m[2][1] * m[0][2]) +
                    m[2][0] * (m[0][1] * m[1][2] - m[1][1] * m[0][2]);
  if (det < 0) sc[0] = -sc[0];
  float r[3][3];
  for (int c = 0; c < 3; ++c)
    for (int row = 0; row < 3; ++row) r[row][c] = sc[c] != 0 ? m[c][row] / sc[c] : (row == c ? 1.f : 0.f);
  // r[1][2] = -sin(x)
  const float sxv = std::clamp(-r[1][2], -1.0f, 1.0f);
  const float ex = std::asin(sxv);
  float ey, ez;
  if (std::fabs(sxv) < 0.9999f) {
    ey = std::atan2(r[0][2], r[2][2]);
    ez = std::atan2(r[1][0], r[1][1]);
  } else {
    ey = std::atan2(-r[2][0], r[0][0]);
    ez = 0;
  }
  euler = {rad2deg(ex), rad2deg(ey), rad2deg(ez)};
  auto norm = [](float d) {
    if (std::fabs(d) < 1e-4f) return 0.0f;
    while (d < 0) d += 360.0f;
    while (d >= 360.0f) d -= 360.0f;
    return d;
  };
  euler = {norm(euler.x), norm(euler.y), norm(euler.z)};
  scale = {sc[0], sc[1], sc[2]};
}

}  // namespace pf
