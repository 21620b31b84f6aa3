#pragma once
// The engine's trigger contacts: one per engine (Engine::service<Physics>()). The app
// puts it in the frame's contacts place (installPlatform), where every frame it places
// the live shapes, steps the contacts and hands the events to the TriggerHandler
// components of both objects of each pair.
//
// Delivery, in the same order in identical runs: exits of shapes that went away, then the
// contact world's exits, enters and stays, pairs by the age of their shapes:
// - a handler hears about its own object's shapes, if it is active and enabled; every
//   call is guarded, so one that throws is logged and the rest of the frame goes on;
// - nothing is said about a shape whose collider or object was destroyed, disabled or
//   switched off, nor to it, except the exits below;
// - every enter delivered is followed by one exit, also when a shape goes away: both
//   sides that can still hear get it (a side whose object is gone or switched off
//   cannot), in the next contacts phase, or in the same one when a handler removed it;
// - the exit names the other collider, so it is skipped when that collider was freed
//   before the phase: one destroyed after the contacts phase (an end-of-frame routine,
//   a scene load) is gone by the next.
#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/frame_part.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/physics/colliders.hpp"
#include "platform/physics/contact_world.hpp"

namespace pf {

class Engine;

class Physics : public FramePart {
 public:
  Physics();
  ~Physics();
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  // The contacts phase of one frame (the engine's contacts place).
  void step();
  void runFrame(Engine&) override { step(); }

  // Colliders whose shapes hold a world point, oldest first; for taps. Places the
  // shapes first, so what moved since the last frame is found where it is now.
  std::vector<Collider2D*> collidersAt(Vec2 world);

  bool hasBody(const GameObject& o) const { return world_.hasBody(o.id()); }
  std::size_t shapeCount() const { return world_.size(); }

  // Called by the components as they are enabled and disabled.
  void add(Collider2D& c);
  void remove(Collider2D& c);
  void addBody(Rigidbody2D& b);
  void removeBody(Rigidbody2D& b);

 private:
  // What an object's world placement was worked out from, itself and each
  // parent up: while none of it changes, the placement cannot either.
  struct Placed {
    const GameObject* object;
    Vec3 position, euler, scale;  // local
  };
  struct Entry {
    ShapeId id;  // generation 0: free
    std::uint64_t serial = 0;  // registration order
    Ref<Collider2D> collider;
    Ref<GameObject> object;
    ShapeGeometry geometry;  // as last handed to the world
    std::vector<Placed> placedFrom;  // empty: not placed yet
  };
  struct Removed {  // removed since the last step: its exits still name it
    ShapeId id;
    std::uint64_t serial = 0;
    Ref<Collider2D> collider;
    Ref<GameObject> object;
  };
  // One side of a contact, ordered as the world orders events: by the pair's older
  // shape, then its newer one, the older shape's side first.
  struct Side {
    std::uint64_t older = 0, newer = 0;  // serials
    bool newerHears = false;
    auto operator<=>(const Side&) const = default;
  };
  struct Heard {
    ShapeId self, other;
  };
  struct Handler {
    std::shared_ptr<Component> component;
    TriggerHandler* handler;
  };

  void sync();
  void syncBodies();
  static bool stillPlaced(const Entry& e, const GameObject& o);
  static void notePlaced(Entry& e, const GameObject& o);
  void removeEntry(std::uint32_t index);
  void removeDeparted();
  Collider2D* current(ShapeId id) const;  // registered under exactly this id
  Collider2D* named(ShapeId id) const;    // registered, or removed since the last step
  GameObject* ownerOf(ShapeId id) const;
  std::uint64_t serialOf(ShapeId id) const;
  void deliver(const ContactEvent& e);
  void exitRemoved();
  void call(GameObject* self, Collider2D& other, ContactKind kind);

  Engine* engine_;
  ContactWorld world_;
  std::vector<Entry> entries_;  // by ShapeId::index
  std::vector<Removed> removed_;
  std::vector<Ref<Rigidbody2D>> bodies_;
  std::vector<std::uint64_t> bodyOwners_;  // sorted: owners flagged in the world
  std::map<Side, Heard> seen_;  // enters delivered and not yet exited
  std::uint64_t nextSerial_ = 1;
  std::uint64_t handlerCalls_ = 0;  // trigger handler rounds so far
  // Scratch reused by every step.
  std::vector<ContactEvent> events_;
  std::vector<std::uint64_t> owners_;
  std::vector<Heard> ending_;
  std::vector<Handler> handlers_;
};

}  // namespace pf
