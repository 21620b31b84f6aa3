/*
 * Plain float vectors, a colour and an affine transform, passed by value and without shared state.
 * Affine carries the placement maths: trs builds a matrix from position, angles and scale, the
 * product chains a child's matrix under its parent's, inverse maps back, and decompose recovers
 * the parts. Angles are in degrees at these interfaces and become radians only around the
 * trigonometry.
 */
#pragma once
// Small value types shared by the whole engine layer.
#include <cmath>
#include <algorithm>

namespace pf {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  // Exact comparison without tolerance, so rounding can make nearly equal vectors differ.
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr Vec2 xy() const { return {x, y}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
};

inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
// t is not clamped: from 0 to 10, 1.5 gives 15.
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
};
inline Color lerp(Color a, Color b, float t) {
  return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

// Column-major affine 3D transform: p' = m * p + t.
struct Affine {
  float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // m[col][row]
  Vec3 t;
  Vec3 apply(Vec3 p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + t.x,
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + t.y,
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + t.z};
  }
  // For directions and offsets: rotation and scale apply, the translation cancels out.
  Vec3 applyVector(Vec3 p) const { return apply(p) - t; }
  // With this at x 10 and scale 2, and o at x 3, the product sits at x 10 + 2 * 3 = 16.
  Affine operator*(const Affine& o) const;  // this after o
  Affine inverse() const;
  // When the determinant is below 1e-12 in size, the result is just a shift by -t with no rotation
  // or scale.
  Affine invertRegular() const;  // inverse() without the flat-axis repair
  // Scale applies first, then the rotation about z, x and y in that order, then the position.
  static Affine trs(Vec3 pos, Vec3 eulerDeg, Vec3 scale);
  // Splits into position, Euler angles (degrees, z-x-y order) and scale; assumes no shear.
  void decompose(Vec3& pos, Vec3& eulerDeg, Vec3& scale) const;
};

constexpr float kPi = 3.14159265358979323846f;
inline float deg2rad(float d) { return d * kPi / 180.0f; }
inline float rad2deg(float r) { return r * 180.0f / kPi; }

}  // namespace pf
