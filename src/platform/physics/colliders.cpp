/*
 * Turns collider components into local-space shapes, reads an object's world placement from its
 * matrix, and ties colliders and bodies to the Physics service while they are enabled. A shape
 * kept elsewhere is passed to refresh, which overwrites it only when the component's current
 * fields give a different one and reports whether it did. Local geometry never includes the
 * object's transform; worldPlacement supplies that separately.
 */
#include "platform/physics/colliders.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/bind.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/physics_system.hpp"

namespace pf {

namespace {

// Compares exactly, with no tolerance, so the smallest float change counts as a new shape. The
// kinds must match first, because std::get throws on the wrong alternative.
bool same(const ShapeGeometry& a, const ShapeGeometry& b) {
  if (a.index() != b.index()) return false;
  if (const auto* x = std::get_if<BoxGeometry>(&a)) {
    const auto& y = std::get<BoxGeometry>(b);
    return x->center == y.center && x->halfSize == y.halfSize;
  }
  if (const auto* x = std::get_if<CircleGeometry>(&a)) {
    const auto& y = std::get<CircleGeometry>(b);
    return x->center == y.center && x->radius == y.radius;
  }
  const auto& x = std::get<ChainGeometry>(a);
  const auto& y = std::get<ChainGeometry>(b);
  return x.closed == y.closed && x.points == y.points;
}

// Null once the engine is gone or when it has no Physics, so the onDisable methods can run during
// shutdown without calling Engine::current().
Physics* existingPhysics() {
  return Engine::exists() ? Engine::current().findService<Physics>() : nullptr;
}

}  // namespace

bool Collider2D::refresh(ShapeGeometry& shape) const {
  ShapeGeometry now = geometry();
  if (same(now, shape)) return false;
  shape = std::move(now);
  return true;
}

void Collider2D::onEnable() { Engine::current().service<Physics>().add(*this); }

void Collider2D::onDisable() {
  if (Physics* p = existingPhysics()) p->remove(*this);
}

ShapeGeometry BoxCollider2D::geometry() const { return box(); }

// Box and circle compare in place too: every shape is refreshed every frame.
bool BoxCollider2D::refresh(ShapeGeometry& shape) const {
  const BoxGeometry now = box();
  if (const auto* was = std::get_if<BoxGeometry>(&shape); was && was->center == now.center && was->halfSize == now.halfSize)
    return false;
  shape = now;
  return true;
}

bool CircleCollider2D::refresh(ShapeGeometry& shape) const {
  if (const auto* was = std::get_if<CircleGeometry>(&shape); was && was->center == offset && was->radius == radius)
    return false;
  shape = geometry();
  return true;
}

BoxGeometry BoxCollider2D::box() const {
  Vec2 s = size;
  Vec2 center = offset;
  // Only a size of zero on both axes means automatic: 0 × 5 stays as given. A rectangle with x =
  // 0, y = -20, w = 100, h = 40 gives centre (50, 0) plus offset and half size (50, 20).
  if (s.x == 0 && s.y == 0) {
    const GameObject* o = gameObject();
    if (o && o->hasRect()) {
      const LocalRect r = o->localRect();
      s = {r.w, r.h};
      center = center + Vec2{r.x + r.w / 2, r.y + r.h / 2};
    } else {
      s = {1, 1};
    }
  }
  return BoxGeometry{center, s * 0.5f};
}

ShapeGeometry CircleCollider2D::geometry() const { return CircleGeometry{offset, radius}; }

ShapeGeometry EdgeCollider2D::geometry() const {
  ChainGeometry chain;
  chain.points.reserve(points_.size());
  for (Vec2 p : points_) chain.points.push_back(p + offset);
  return chain;
}

bool EdgeCollider2D::refresh(ShapeGeometry& shape) const {
  // Compared in place: an outline rebuilt every frame with the same points costs no copy.
  const auto* chain = std::get_if<ChainGeometry>(&shape);
  // The four-iterator std::equal also compares lengths, so an added or dropped point counts as a
  // change.
  if (chain && !chain->closed &&
      std::equal(points_.begin(), points_.end(), chain->points.begin(), chain->points.end(),
                 [this](Vec2 mine, Vec2 placed) { return mine + offset == placed; })) {
    return false;
  }
  shape = geometry();
  return true;
}

bool Rigidbody2D::countsAsBody() const { return isActiveAndEnabled() && bodyType != BodyType2D::Static; }

// Static bodies are added too; countsAsBody reads bodyType at each call, so it follows later
// changes of the field.
void Rigidbody2D::onEnable() { Engine::current().service<Physics>().addBody(*this); }

void Rigidbody2D::onDisable() {
  if (Physics* p = existingPhysics()) p->removeBody(*this);
}

Placement worldPlacement(const GameObject& o) {
  const Affine m = o.localToWorld();
  const Vec2 ax{m.m[0][0], m.m[0][1]};
  const Vec2 ay{m.m[1][0], m.m[1][1]};
  Placement p;
  p.position = {m.t.x, m.t.y};
  const float sx = ax.length();
  // Guards the divisions by sx. With x axis (0, 2) and y axis (3, 0), the angle is 90 degrees, c =
  // 0, s = 1 and the scale (2, -3): mirrored.
  if (sx > 0) {
    p.angle = std::atan2(ax.y, ax.x);
    const float c = ax.x / sx, s = ax.y / sx;
    // The y axis measured across the x axis: negative when the object is mirrored.
    p.scale = {sx, -s * ay.x + c * ay.y};
  } else {
    // With the x axis collapsed, the angle comes from the y axis turned back a quarter turn. No
    // mirroring can be told here, so the y scale is never negative.
    p.angle = std::atan2(-ay.x, ay.y);
    p.scale = {0, ay.length()};
  }
  return p;
}

void BoxCollider2D::Bind(TypeBuilder<BoxCollider2D>& b) {
  bindCollider<BoxCollider2D>(b);
  b.field("size", &BoxCollider2D::size);
}

void CircleCollider2D::Bind(TypeBuilder<CircleCollider2D>& b) {
  bindCollider<CircleCollider2D>(b);
  b.field("radius", &CircleCollider2D::radius);
}

void EdgeCollider2D::Bind(TypeBuilder<EdgeCollider2D>& b) {
  bindCollider<EdgeCollider2D>(b);
  // The points are private, so the loader fills a local list and hands it over through setPoints.
  b.custom("points", [](EdgeCollider2D& c, const json& j, LoadContext& ctx) {
    std::vector<Vec2> points;
    FieldTraits<std::vector<Vec2>>::read(j, ctx, points);
    c.setPoints(std::move(points));
  });
}

void Rigidbody2D::Bind(TypeBuilder<Rigidbody2D>& b) {
  b.enumField("bodyType", &Rigidbody2D::bodyType, {"Dynamic", "Kinematic", "Static"}, {.names = false});
}

void registerPhysicsTypes() {
  registerType<BoxCollider2D>("BoxCollider2D");
  registerType<CircleCollider2D>("CircleCollider2D");
  registerType<EdgeCollider2D>("EdgeCollider2D");
  registerType<Rigidbody2D>("Rigidbody2D");
}

}  // namespace pf
