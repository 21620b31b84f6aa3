#pragma once
// Trigger shapes and bodies as components.
//
// A collider describes one shape in its object's local units; every frame, before
// contacts, the Physics service places it in the world from the object's transform
// chain (UI objects under the 0.01-scaled canvas therefore work in canvas units).
// Shapes only touch when one of the two objects has a body (Rigidbody2D), which is
// how resting scenery stays quiet until something carried by the player comes along.
//
// Components on an object that implement TriggerHandler hear about its shapes' contacts.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/contact_world.hpp"
#include "platform/physics/shape_geometry.hpp"

namespace pf {

template <class T>
class TypeBuilder;

class Physics;

class Collider2D : public Component {
 public:
  Vec2 offset;            // from the object's origin, in its local units
  // A pair of solid shapes would collide rather than trigger, and nothing here
  // simulates collisions: a pair reports contacts when at least one side is a trigger.
  bool isTrigger = true;

  // The shape in the object's local units, offset included.
  virtual ShapeGeometry geometry() const = 0;
  // Brings `shape` up to this collider's geometry; true when it changed.
  virtual bool refresh(ShapeGeometry& shape) const;

  // Its shape is in the contacts: from onEnable to onDisable, or to the next contacts
  // phase when it is destroyed before.
  bool registered() const { return shape_.generation != 0; }

  void onEnable() override;
  void onDisable() override;

 protected:
  template <class T, class B>
  static void bindCollider(B& b) {
    b.field("offset", static_cast<Vec2 T::*>(&Collider2D::offset));
    b.field("isTrigger", static_cast<bool T::*>(&Collider2D::isTrigger));
  }

 private:
  friend class Physics;
  ShapeId shape_;
};

// A box. Left at 0 × 0 it takes the size of the object's UI rectangle, centred on the
// rectangle whatever the pivot; on an object without a rectangle, one unit square.
class BoxCollider2D : public Collider2D {
 public:
  Vec2 size;
  ShapeGeometry geometry() const override;
  bool refresh(ShapeGeometry& shape) const override;
  static void Bind(TypeBuilder<BoxCollider2D>& b);

 private:
  BoxGeometry box() const;
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;
  ShapeGeometry geometry() const override;
  bool refresh(ShapeGeometry& shape) const override;
  static void Bind(TypeBuilder<CircleCollider2D>& b);
};

// An open line through the points in order. A chain whose last point repeats its
// first is an outline: hollow for contacts, solid for taps.
class EdgeCollider2D : public Collider2D {
 public:
  void setPoints(std::vector<Vec2> points) { points_ = std::move(points); }
  const std::vector<Vec2>& points() const { return points_; }
  int pointCount() const { return static_cast<int>(points_.size()); }

  ShapeGeometry geometry() const override;
  bool refresh(ShapeGeometry& shape) const override;
  static void Bind(TypeBuilder<EdgeCollider2D>& b);

 private:
  std::vector<Vec2> points_;
};

// Bodies do not move anything: the object moves itself and the body only lets its
// shapes meet others. A static body is scenery and counts as none.
enum class BodyType2D : int { Dynamic = 0, Kinematic = 1, Static = 2 };

class Rigidbody2D : public Component {
 public:
  BodyType2D bodyType = BodyType2D::Dynamic;
  // Active, enabled, not destroyed and not static.
  bool countsAsBody() const;

  void onEnable() override;
  void onDisable() override;
  static void Bind(TypeBuilder<Rigidbody2D>& b);
};

struct TriggerHandler {
  virtual ~TriggerHandler() = default;
  virtual void onTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void onTriggerStay2D(Collider2D& /*other*/) {}
  virtual void onTriggerExit2D(Collider2D& /*other*/) {}
};

// World placement of an object's local 2D plane: origin, z rotation and signed scale
// taken from its localToWorld matrix (a mirrored object gets a negative y scale).
Placement worldPlacement(const GameObject& o);

// Registers the collider and body types with the component registry.
void registerPhysicsTypes();

}  // namespace pf
