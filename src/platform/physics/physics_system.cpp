#include "platform/physics/physics_system.hpp"

#include <algorithm>
#include <cstring>

#include "platform/core/engine.hpp"

namespace pf {

namespace {

bool live(const Collider2D* c) { return c && c->isActiveAndEnabled(); }

// Removal passes run again while exit handlers remove more shapes. A chain of handlers
// that never settles is cut off here; what it still ends is answered at the next step.
constexpr int kMaxRemovalRounds = 8;

}  // namespace

Physics::Physics() : engine_(&Engine::current()) {}

Physics::~Physics() = default;

void Physics::add(Collider2D& c) {
  GameObject* o = c.gameObject();
  if (c.registered() || !o) return;
  Entry e;
  e.collider = &c;
  e.object = o;
  e.geometry = c.geometry();
  e.serial = nextSerial_++;
  e.id = world_.addShape({e.geometry, o->id(), nullptr});
  world_.setTransform(e.id, worldPlacement(*o));
  notePlaced(e, *o);
  if (entries_.size() <= e.id.index) entries_.resize(e.id.index + 1);
  c.shape_ = e.id;
  entries_[e.id.index] = std::move(e);
}

void Physics::remove(Collider2D& c) {
  if (!c.registered()) return;
  const ShapeId id = c.shape_;
  if (id.index < entries_.size() && entries_[id.index].id == id) {
    removeEntry(id.index);
  } else {
    c.shape_ = {};
  }
}

void Physics::removeEntry(std::uint32_t index) {
  Entry& e = entries_[index];
  world_.removeShape(e.id);
  removed_.push_back({e.id, e.serial, e.collider, e.object});
  if (Collider2D* c = e.collider.get()) c->shape_ = {};
  e = Entry{};
}

void Physics::removeDeparted() {
  // A destroyed collider hears its onDisable only at the end of the frame; it leaves now.
  for (std::uint32_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].id.generation != 0 && !live(entries_[i].collider.get())) removeEntry(i);
  }
}

void Physics::addBody(Rigidbody2D& b) {
  if (std::none_of(bodies_.begin(), bodies_.end(), [&](const Ref<Rigidbody2D>& r) { return r.get() == &b; }))
    bodies_.push_back(&b);
  syncBodies();
}

void Physics::removeBody(Rigidbody2D& b) {
  std::erase_if(bodies_, [&](const Ref<Rigidbody2D>& r) { return !r || r.get() == &b; });
  syncBodies();
}

void Physics::syncBodies() {
  std::erase_if(bodies_, [](const Ref<Rigidbody2D>& r) { return !r || !r->isActiveAndEnabled(); });
  owners_.clear();
  for (const Ref<Rigidbody2D>& r : bodies_) {
    if (r->countsAsBody()) owners_.push_back(r->gameObject()->id());
  }
  std::sort(owners_.begin(), owners_.end());
  owners_.erase(std::unique(owners_.begin(), owners_.end()), owners_.end());
  // Both lists are sorted: one merge finds the owners that gained or lost their body.
  auto was = bodyOwners_.begin();
  auto now = owners_.begin();
  while (was != bodyOwners_.end() || now != owners_.end()) {
    if (now == owners_.end() || (was != bodyOwners_.end() && *was < *now)) {
      world_.setHasBody(*was++, false);
    } else if (was == bodyOwners_.end() || *now < *was) {
      world_.setHasBody(*now++, true);
    } else {
      ++was;
      ++now;
    }
  }
  bodyOwners_.swap(owners_);
}

void Physics::sync() {
  syncBodies();
  for (std::uint32_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.id.generation == 0) continue;
    Collider2D* c = e.collider.get();
    if (!live(c)) {
      removeEntry(i);
      continue;
    }
    if (c->refresh(e.geometry)) world_.setGeometry(e.id, e.geometry);
    const GameObject& o = *c->gameObject();
    if (stillPlaced(e, o)) continue;  // nothing it hangs from moved: the world has it right
    world_.setTransform(e.id, worldPlacement(o));
    notePlaced(e, o);
  }
}

namespace {
// Bit for bit (the browser's library has no std::bit_cast yet).
inline std::uint32_t bitsOf(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}
inline bool sameBits(const Vec3& a, const Vec3& b) {
  return bitsOf(a.x) == bitsOf(b.x) && bitsOf(a.y) == bitsOf(b.y) && bitsOf(a.z) == bitsOf(b.z);
}
}  // namespace

bool Physics::stillPlaced(const Entry& e, const GameObject& o) {
  // Compared bit for bit: equal inputs give the very placement worked out before.
  size_t i = 0;
  for (const GameObject* g = &o; g; g = g->parent(), ++i) {
    if (i >= e.placedFrom.size()) return false;
    const Placed& p = e.placedFrom[i];
    if (p.object != g || !sameBits(p.position, g->localPosition()) || !sameBits(p.euler, g->localEuler()) ||
        !sameBits(p.scale, g->localScale()))
      return false;
  }
  return i == e.placedFrom.size();
}

void Physics::notePlaced(Entry& e, const GameObject& o) {
  e.placedFrom.clear();
  for (const GameObject* g = &o; g; g = g->parent())
    e.placedFrom.push_back({g, g->localPosition(), g->localEuler(), g->localScale()});
}

Collider2D* Physics::current(ShapeId id) const {
  if (id.index < entries_.size() && entries_[id.index].id == id) return entries_[id.index].collider.get();
  return nullptr;
}

Collider2D* Physics::named(ShapeId id) const {
  if (Collider2D* c = current(id)) return c;
  for (const Removed& r : removed_) {
    if (r.id == id) return r.collider.get();
  }
  return nullptr;
}

GameObject* Physics::ownerOf(ShapeId id) const {
  if (id.index < entries_.size() && entries_[id.index].id == id) return entries_[id.index].object.get();
  for (const Removed& r : removed_) {
    if (r.id == id) return r.object.get();
  }
  return nullptr;
}

std::uint64_t Physics::serialOf(ShapeId id) const {
  if (id.index < entries_.size() && entries_[id.index].id == id) return entries_[id.index].serial;
  for (const Removed& r : removed_) {
    if (r.id == id) return r.serial;
  }
  return 0;
}

void Physics::step() {
  sync();
  world_.step(events_);
  const std::uint64_t callsBefore = handlerCalls_;
  // Exits of shapes removed since the last step come first, as the world orders them.
  exitRemoved();
  for (const ContactEvent& e : events_) {
    if (!e.otherRemoved) deliver(e);  // exitRemoved() already answered for removed shapes
  }
  // Shapes that handlers destroyed or switched off end their contacts in this frame
  // (with no handler run since sync(), every shape is as it found them).
  if (handlerCalls_ != callsBefore) removeDeparted();
  exitRemoved();
  removed_.clear();
}

void Physics::deliver(const ContactEvent& e) {
  Collider2D* self = current(e.self.shape);
  Collider2D* other = current(e.other.shape);
  const std::uint64_t mine = serialOf(e.self.shape), theirs = serialOf(e.other.shape);
  const Side side = mine < theirs ? Side{mine, theirs, false} : Side{theirs, mine, true};
  const auto seen = seen_.find(side);
  if (e.kind != ContactKind::Exit && live(self) && live(other) && (self->isTrigger || other->isTrigger)) {
    if (seen == seen_.end()) {
      seen_.emplace(side, Heard{e.self.shape, e.other.shape});
      call(self->gameObject(), *other, ContactKind::Enter);
    } else {
      call(self->gameObject(), *other, ContactKind::Stay);
    }
    return;
  }
  // The contact ended, or one side left it during this delivery: exit what was entered.
  if (seen == seen_.end()) return;
  seen_.erase(seen);
  if (Collider2D* gone = named(e.other.shape)) call(ownerOf(e.self.shape), *gone, ContactKind::Exit);
}

void Physics::exitRemoved() {
  for (int round = 0; round < kMaxRemovalRounds; ++round) {
    ending_.clear();
    for (auto it = seen_.begin(); it != seen_.end();) {
      if (world_.contains(it->second.self) && world_.contains(it->second.other)) {
        ++it;
      } else {
        ending_.push_back(it->second);
        it = seen_.erase(it);
      }
    }
    if (ending_.empty()) return;
    // A copy, in case a handler steps the contacts itself; what handlers end now, the next round answers.
    const std::vector<Heard> ending = ending_;
    for (const Heard& h : ending) {
      if (Collider2D* other = named(h.other)) call(ownerOf(h.self), *other, ContactKind::Exit);
    }
    removeDeparted();
  }
}

void Physics::call(GameObject* self, Collider2D& other, ContactKind kind) {
  if (!self || self->destroyed()) return;
  // Taken, not shared: should a handler somehow reach here again, it gets a list of its own.
  std::vector<Handler> handlers;
  handlers.swap(handlers_);
  handlers.clear();
  // A copy of the list: handlers may add or remove components.
  for (const std::shared_ptr<Component>& c : self->components()) {
    if (auto* h = dynamic_cast<TriggerHandler*>(c.get())) handlers.push_back({c, h});
  }
  if (!handlers.empty()) {
    ++handlerCalls_;
    // Held for the calls: a handler may destroy either side, or load a scene, which frees them at once.
    const std::shared_ptr<GameObject> keepSelf = self->shared_from_this();
    const std::shared_ptr<Component> keepOther = other.shared_from_this();
    const std::shared_ptr<GameObject> keepOtherObject =
        other.gameObject() ? other.gameObject()->shared_from_this() : nullptr;
    for (const Handler& entry : handlers) {
      Component* c = entry.component.get();
      TriggerHandler* h = entry.handler;
      if (!c->isActiveAndEnabled()) continue;  // also skips what an earlier handler destroyed
      switch (kind) {
        case ContactKind::Enter:
          Engine::guarded("onTriggerEnter2D", c, [h, &other] { h->onTriggerEnter2D(other); });
          break;
        case ContactKind::Stay:
          Engine::guarded("onTriggerStay2D", c, [h, &other] { h->onTriggerStay2D(other); });
          break;
        case ContactKind::Exit:
          Engine::guarded("onTriggerExit2D", c, [h, &other] { h->onTriggerExit2D(other); });
          break;
      }
    }
  }
  handlers.clear();
  handlers_.swap(handlers);
}

std::vector<Collider2D*> Physics::collidersAt(Vec2 world) {
  sync();
  std::vector<Collider2D*> out;
  for (ShapeId id : world_.shapesAt(world)) {
    Collider2D* c = current(id);
    if (live(c)) out.push_back(c);
  }
  return out;
}

}  // namespace pf
