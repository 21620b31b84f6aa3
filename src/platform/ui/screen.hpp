#pragma once
// The screen the game sees and the cameras that map the world onto it.
//
// The UI canvas is 768 × 1024 units, centred on the camera, one world unit to
// 100 canvas units; the main camera shows 10.24 world units from the bottom of
// the screen to the top, or more on a screen narrower than 3:4, so that the
// whole canvas is always on screen (with bars beside or above and below it).
#include <optional>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace pf {

template <class T>
class TypeBuilder;

enum class Orientation { Portrait, Landscape };

inline constexpr float kCanvasAspect = 768.0f / 1024.0f;  // width to height

struct Screen {
  static int width();
  static int height();
  static float dpi();
  static Orientation orientation();
  static void set(int width, int height, float dpi);  // start-up and tests
};

// An orthographic camera; the one on the object tagged "MainCamera" (or the
// first one found) is the main camera. Without any, a camera at the origin.
class Camera : public Component {
 public:
  float orthographicSize = 5.12f;  // half the height it shows, in world units

  static Camera* main();
  Vec3 center() const;  // its world position (origin without an object)

  // Screen pixels (y up) and world units. A screen point's z is its depth in
  // front of the camera; it only moves the result along z.
  Vec3 screenToWorld(Vec3 screen) const;
  Vec3 worldToScreen(Vec3 world) const;
  float pixelsPerUnit() const;

  static void Bind(TypeBuilder<Camera>& b);
};

// Pixels per world unit for a camera showing 2 × halfHeight units of a 3:4
// canvas, fitted inside the screen.
float fitPixelsPerUnit(float halfHeight);

// World units to top-left pixels through the main camera.
Affine worldToPixelMatrix();

// The main camera's mapping, usable without a camera object.
Vec3 screenToWorld(Vec3 screen);
Vec3 worldToScreen(Vec3 world);
// A screen point in a UI rectangle's own plane, in its local units; none when
// the rectangle's plane cannot be reached.
std::optional<Vec2> screenToRectLocal(const GameObject& rect, Vec2 screen);
// Top-left-origin pixels (pictures, the driver) to and from screen points.
inline Vec2 pixelToScreen(Vec2 px) { return {px.x, static_cast<float>(Screen::height()) - px.y}; }
inline Vec2 screenToPixel(Vec2 s) { return {s.x, static_cast<float>(Screen::height()) - s.y}; }

}  // namespace pf
