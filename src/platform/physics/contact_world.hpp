#pragma once
// Trigger contacts between 2D shapes (boxes, circles, edge chains).
//
// Every shape belongs to an owner (the object it sits on). Two shapes touch only when
// their owners differ and at least one of the owners has a body; shapes of owners
// without a body never touch each other, which is how resting scenery stays quiet
// until something carried by the player comes along.
//
// Once per frame the caller places the shapes (setTransform) and calls step(), which
// compares this step's overlaps with the last step's and reports Enter, Stay and Exit,
// once for each side of every touching pair. A contact also ends, with an Exit, when
// its owner's body goes away or a shape is removed while touching.
//
// Main thread only. Ids of removed shapes stay invalid: a slot reused later gets a
// new generation, so a stale id never reaches the new shape.
#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/physics/shape_geometry.hpp"

namespace pf {

struct ShapeId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0: no shape
  constexpr bool operator==(const ShapeId&) const = default;
};

struct ShapeDesc {
  ShapeGeometry geometry;
  std::uint64_t owner = 0;
  void* user = nullptr;  // handed back in events, never touched here
};

enum class ContactKind : std::uint8_t { Enter, Stay, Exit };

struct ContactSide {
  ShapeId shape;
  std::uint64_t owner = 0;
  void* user = nullptr;
};

struct ContactEvent {
  ContactKind kind = ContactKind::Enter;
  ContactSide self;   // the shape this event is addressed to
  ContactSide other;  // the shape it touches
  // Exit because `other` was removed: its id is already invalid, its owner and user are
  // as they were at removal. The removed shape itself gets no event.
  bool otherRemoved = false;
};

// AllPairs tests every pair; it exists so tests and benchmarks can check the sweep.
enum class BroadPhase : std::uint8_t { SweepX, AllPairs };

class ContactWorld {
 public:
  explicit ContactWorld(BroadPhase broadPhase = BroadPhase::SweepX);
  ~ContactWorld();
  ContactWorld(ContactWorld&&) noexcept;
  ContactWorld& operator=(ContactWorld&&) noexcept;
  ContactWorld(const ContactWorld&) = delete;
  ContactWorld& operator=(const ContactWorld&) = delete;

  // A new shape sits at the origin, unrotated and unscaled, until setTransform.
  ShapeId addShape(const ShapeDesc& desc);
  // False for an id that is not (or no longer) a shape here. Contacts it had end with
  // an Exit to the other side at the next step.
  bool removeShape(ShapeId id);
  bool contains(ShapeId id) const;
  std::size_t size() const { return live_; }

  // Setters return false, and change nothing, for an id that is not a shape here.
  bool setTransform(ShapeId id, Vec2 position, float angleRadians, Vec2 scale = {1, 1});
  bool setTransform(ShapeId id, const Placement& placement);
  // New geometry, e.g. a chain rebuilt at run time. A contact that still overlaps goes on as Stay.
  bool setGeometry(ShapeId id, const ShapeGeometry& geometry);
  bool setUser(ShapeId id, void* user);

  // The body flag belongs to the owner, not to its shapes: it may be set before the
  // owner's shapes are added and stays until cleared.
  void setHasBody(std::uint64_t owner, bool hasBody);
  bool hasBody(std::uint64_t owner) const;

  // Replaces the contents of `out` with this step's events: first every Exit, then every
  // Enter, then every Stay. Within each group pairs come in the order their shapes were
  // added (removal exits first, in removal order), and each pair reports the earlier
  // shape's side, then the later one's, so identical runs report identically.
  void step(std::vector<ContactEvent>& out);

  // Shapes under a point, in the order they were added, whatever their bodies.
  std::vector<ShapeId> shapesAt(Vec2 point) const;

 private:
  struct Slot;
  struct Contact {
    std::uint64_t lo = 0, hi = 0;  // serials, lo < hi
    std::uint32_t loSlot = 0, hiSlot = 0;
    bool operator<(const Contact& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
  };
  struct Entry {  // one usable shape in this step's sweep; enough to reject most pairs
    float minX, maxX, minY, maxY;
    std::uint64_t owner;
    std::uint32_t slot;
    bool body;
  };
  struct PendingExit {
    ShapeId self;
    ContactSide other;
  };

  const Slot* find(ShapeId id) const;
  Slot* find(ShapeId id);
  ContactSide sideOf(std::uint32_t slot) const;
  void test(const Entry& a, const Entry& b);
  void emit(ContactKind kind, const Contact& c, std::vector<ContactEvent>& out) const;

  BroadPhase broadPhase_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::size_t live_ = 0;
  std::uint64_t nextSerial_ = 1;
  std::unordered_set<std::uint64_t> bodies_;
  std::vector<Contact> contacts_;  // last step's, sorted
  std::vector<PendingExit> pendingExits_;
  // Scratch reused by every step.
  std::vector<Entry> entries_;
  std::vector<std::size_t> bodyEntries_;  // places in entries_ of shapes with a body
  std::vector<std::uint32_t> sweepOrder_;  // slots in last step's sweep order
  std::uint32_t step_ = 0;
  std::vector<Contact> current_;
  std::vector<Contact> began_, going_;
};

}  // namespace pf
