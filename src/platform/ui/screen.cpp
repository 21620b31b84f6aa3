#include "platform/ui/screen.hpp"

#include "platform/core/bind.hpp"
#include "platform/core/engine.hpp"

namespace pf {
namespace {
// The engine's screen; a new engine starts at the design size.
struct ScreenSize {
  int w = 768, h = 1024;
  float dpi = 160;
};
ScreenSize& screen() { return Engine::current().service<ScreenSize>(); }
}  // namespace

int Screen::width() { return screen().w; }
int Screen::height() { return screen().h; }
float Screen::dpi() { return screen().dpi; }
Orientation Screen::orientation() { return width() > height() ? Orientation::Landscape : Orientation::Portrait; }
void Screen::set(int w, int h, float dpi) {
  ScreenSize& s = screen();
  s.w = w > 0 ? w : 1;
  s.h = h > 0 ? h : 1;
  s.dpi = dpi;
}

void Camera::Bind(TypeBuilder<Camera>& b) {
  b.field("orthographicSize", &Camera::orthographicSize);
}

Camera* Camera::main() {
  if (!Engine::exists()) return nullptr;
  Engine& e = Engine::current();
  if (GameObject* o = e.findWithTag("MainCamera"))
    if (auto* c = o->getComponent<Camera>()) return c;
  Camera* found = nullptr;
  e.visit([&](GameObject& g) {
    if (!found && g.activeInHierarchy())
      if (auto* c = g.getComponent<Camera>()) found = c;
  });
  return found;
}

Vec3 Camera::center() const { return gameObject() ? gameObject()->position() : Vec3{}; }

float fitPixelsPerUnit(float halfHeight) {
  const float size = halfHeight > 0 ? halfHeight : 5.12f;
  // The whole 3:4 canvas stays on screen: on a narrower screen the width
  // decides, and bars show above and below instead of the sides being cut.
  const float byHeight = static_cast<float>(Screen::height()) / (2 * size);
  const float byWidth = static_cast<float>(Screen::width()) / (2 * size * kCanvasAspect);
  return byHeight < byWidth ? byHeight : byWidth;
}

float Camera::pixelsPerUnit() const { return fitPixelsPerUnit(orthographicSize); }

Vec3 Camera::screenToWorld(Vec3 s) const {
  const Vec3 c = center();
  const float ppu = pixelsPerUnit();
  return {c.x + (s.x - Screen::width() * 0.5f) / ppu, c.y + (s.y - Screen::height() * 0.5f) / ppu, c.z + s.z};
}

Vec3 Camera::worldToScreen(Vec3 w) const {
  const Vec3 c = center();
  const float ppu = pixelsPerUnit();
  return {Screen::width() * 0.5f + (w.x - c.x) * ppu, Screen::height() * 0.5f + (w.y - c.y) * ppu, w.z - c.z};
}

namespace {
// Without a camera object: the default camera at the origin, looking down -z... +z.
Vec3 defaultToWorld(Vec3 s) {
  const float ppu = fitPixelsPerUnit(5.12f);
  return {(s.x - Screen::width() * 0.5f) / ppu, (s.y - Screen::height() * 0.5f) / ppu, s.z};
}
Vec3 defaultToScreen(Vec3 w) {
  const float ppu = fitPixelsPerUnit(5.12f);
  return {Screen::width() * 0.5f + w.x * ppu, Screen::height() * 0.5f + w.y * ppu, w.z};
}
}  // namespace

Vec3 screenToWorld(Vec3 s) {
  if (Camera* c = Camera::main()) return c->screenToWorld(s);
  return defaultToWorld(s);
}

Vec3 worldToScreen(Vec3 w) {
  if (Camera* c = Camera::main()) return c->worldToScreen(w);
  return defaultToScreen(w);
}

std::optional<Vec2> screenToRectLocal(const GameObject& rect, Vec2 screen) {
  // The camera looks straight along z, so every plane z = const is reached.
  const Vec3 world = screenToWorld({screen.x, screen.y, 0});
  const Affine inv = rect.worldToLocal();
  const Vec3 local = inv.apply({world.x, world.y, rect.position().z});
  return Vec2{local.x, local.y};
}

Affine worldToPixelMatrix() {
  Vec3 c;
  float ppu = fitPixelsPerUnit(5.12f);
  if (Camera* cam = Camera::main()) {
    c = cam->center();
    ppu = cam->pixelsPerUnit();
  }
  Affine m;
  m.m[0][0] = ppu;
  m.m[1][1] = -ppu;
  m.m[2][2] = 1;
  m.t = {Screen::width() * 0.5f - c.x * ppu, Screen::height() * 0.5f + c.y * ppu, 0};
  return m;
}

}  // namespace pf
