#include "platform/physics/contact_world.hpp"

#include <algorithm>

#include "platform/physics/trigger_shape.hpp"

namespace pf {

struct ContactWorld::Slot {
  std::uint32_t generation = 0;
  bool alive = false;
  std::uint64_t serial = 0;  // creation order; orders pairs and events
  std::uint64_t owner = 0;
  bool body = false;  // its owner has a body (kept with setHasBody)
  std::uint32_t listed = 0;  // the step that last put it in the sweep
  void* user = nullptr;
  ShapeGeometry geometry;
  Placement placement;
  TriggerShape shape;
};

ContactWorld::ContactWorld(BroadPhase broadPhase) : broadPhase_(broadPhase) {}
ContactWorld::~ContactWorld() = default;
ContactWorld::ContactWorld(ContactWorld&&) noexcept = default;
ContactWorld& ContactWorld::operator=(ContactWorld&&) noexcept = default;

const ContactWorld::Slot* ContactWorld::find(ShapeId id) const {
  if (id.generation == 0 || id.index >= slots_.size()) return nullptr;
  const Slot& s = slots_[id.index];
  return s.alive && s.generation == id.generation ? &s : nullptr;
}

ContactWorld::Slot* ContactWorld::find(ShapeId id) {
  return const_cast<Slot*>(static_cast<const ContactWorld*>(this)->find(id));
}

bool ContactWorld::contains(ShapeId id) const { return find(id) != nullptr; }

ShapeId ContactWorld::addShape(const ShapeDesc& desc) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[index];
  if (++s.generation == 0) s.generation = 1;
  s.alive = true;
  s.serial = nextSerial_++;
  s.owner = desc.owner;
  s.body = hasBody(desc.owner);
  s.user = desc.user;
  s.geometry = desc.geometry;
  s.placement = Placement{};
  s.shape.bake(s.geometry, s.placement);
  ++live_;
  return {index, s.generation};
}

bool ContactWorld::removeShape(ShapeId id) {
  Slot* s = find(id);
  if (!s) return false;
  const ContactSide removed{id, s->owner, s->user};

  // Exits still owed to this shape go with it; the other sides of its contacts get theirs.
  std::erase_if(pendingExits_, [&](const PendingExit& p) { return p.self == id; });
  std::erase_if(contacts_, [&](const Contact& c) {
    if (c.lo != s->serial && c.hi != s->serial) return false;
    const std::uint32_t other = c.lo == s->serial ? c.hiSlot : c.loSlot;
    pendingExits_.push_back({{other, slots_[other].generation}, removed});
    return true;
  });

  s->alive = false;
  s->user = nullptr;
  s->geometry = BoxGeometry{};  // frees a chain's points
  free_.push_back(id.index);
  --live_;
  return true;
}

bool ContactWorld::setTransform(ShapeId id, Vec2 position, float angleRadians, Vec2 scale) {
  return setTransform(id, Placement{position, angleRadians, scale});
}

bool ContactWorld::setTransform(ShapeId id, const Placement& placement) {
  Slot* s = find(id);
  if (!s) return false;
  if (!(s->placement == placement)) {
    s->placement = placement;
    s->shape.bake(s->geometry, s->placement);
  }
  return true;
}

bool ContactWorld::setGeometry(ShapeId id, const ShapeGeometry& geometry) {
  Slot* s = find(id);
  if (!s) return false;
  s->geometry = geometry;
  s->shape.bake(s->geometry, s->placement);
  return true;
}

bool ContactWorld::setUser(ShapeId id, void* user) {
  Slot* s = find(id);
  if (!s) return false;
  s->user = user;
  return true;
}

void ContactWorld::setHasBody(std::uint64_t owner, bool hasBody) {
  const bool changed = hasBody ? bodies_.insert(owner).second : bodies_.erase(owner) > 0;
  if (!changed) return;
  // Rare (a body comes or goes): the shapes keep the flag for the sweep.
  for (Slot& s : slots_)
    if (s.alive && s.owner == owner) s.body = hasBody;
}

bool ContactWorld::hasBody(std::uint64_t owner) const { return bodies_.contains(owner); }

ContactSide ContactWorld::sideOf(std::uint32_t slot) const {
  const Slot& s = slots_[slot];
  return {{slot, s.generation}, s.owner, s.user};
}

void ContactWorld::test(const Entry& a, const Entry& b) {
  if ((!a.body && !b.body) || a.owner == b.owner || a.maxY < b.minY || b.maxY < a.minY) return;
  const Slot& sa = slots_[a.slot];
  const Slot& sb = slots_[b.slot];
  if (!sa.shape.overlaps(sb.shape)) return;
  if (sa.serial < sb.serial) {
    current_.push_back({sa.serial, sb.serial, a.slot, b.slot});
  } else {
    current_.push_back({sb.serial, sa.serial, b.slot, a.slot});
  }
}

void ContactWorld::emit(ContactKind kind, const Contact& c, std::vector<ContactEvent>& out) const {
  const ContactSide lo = sideOf(c.loSlot);
  const ContactSide hi = sideOf(c.hiSlot);
  out.push_back({kind, lo, hi, false});
  out.push_back({kind, hi, lo, false});
}

void ContactWorld::step(std::vector<ContactEvent>& out) {
  out.clear();
  for (const PendingExit& p : pendingExits_) {
    out.push_back({ContactKind::Exit, sideOf(p.self.index), p.other, true});
  }
  pendingExits_.clear();

  // The shapes in last step's sweep order first, then the new ones: shapes
  // that moved little since need only a few swaps to be in order again.
  entries_.clear();
  if (++step_ == 0) {
    for (Slot& s : slots_) s.listed = 0;
    step_ = 1;
  }
  auto list = [&](std::uint32_t i) {
    Slot& s = slots_[i];
    if (!s.alive || s.listed == step_ || !s.shape.usable()) return;
    s.listed = step_;
    const b2AABB& box = s.shape.bounds();
    entries_.push_back({box.lowerBound.x, box.upperBound.x, box.lowerBound.y, box.upperBound.y, s.owner, i, s.body});
  };
  for (std::uint32_t i : sweepOrder_)
    if (i < slots_.size()) list(i);
  for (std::uint32_t i = 0; i < slots_.size(); ++i) list(i);

  current_.clear();
  if (broadPhase_ == BroadPhase::SweepX) {
    // Sort on the left edge; each shape then meets only those starting before its right edge.
    // Bounds are finite (unusable shapes are left out), so the order is well defined; which
    // pairs are tested does not depend on how ties fall. Nearly in order already, an
    // insertion sort finishes in a pass; when too much moved, the full sort takes over.
    const auto byLeft = [](const Entry& a, const Entry& b) { return a.minX < b.minX; };
    std::size_t budget = 8 * entries_.size() + 64;
    for (std::size_t i = 1; i < entries_.size() && budget > 0; ++i) {
      const Entry e = entries_[i];
      std::size_t j = i;
      for (; j > 0 && byLeft(e, entries_[j - 1]) && budget > 0; --j, --budget) entries_[j] = entries_[j - 1];
      entries_[j] = e;
    }
    if (budget == 0) std::sort(entries_.begin(), entries_.end(), byLeft);
    sweepOrder_.clear();
    for (const Entry& e : entries_) sweepOrder_.push_back(e.slot);
    // A shape without a body can only touch one with a body, so it sweeps the body list alone.
    bodyEntries_.clear();
    for (std::size_t k = 0; k < entries_.size(); ++k) {
      if (entries_[k].body) bodyEntries_.push_back(k);
    }
    std::size_t firstBodyAfter = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const Entry& e = entries_[i];
      while (firstBodyAfter < bodyEntries_.size() && bodyEntries_[firstBodyAfter] <= i) ++firstBodyAfter;
      if (e.body) {
        for (std::size_t j = i + 1; j < entries_.size() && entries_[j].minX <= e.maxX; ++j) {
          test(e, entries_[j]);
        }
      } else {
        for (std::size_t b = firstBodyAfter;
             b < bodyEntries_.size() && entries_[bodyEntries_[b]].minX <= e.maxX; ++b) {
          test(e, entries_[bodyEntries_[b]]);
        }
      }
    }
  } else {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      for (std::size_t j = i + 1; j < entries_.size(); ++j) test(entries_[i], entries_[j]);
    }
  }
  std::sort(current_.begin(), current_.end());

  // Both lists are sorted by pair: one merge tells ended, new and continuing contacts apart.
  began_.clear();
  going_.clear();
  auto prev = contacts_.begin();
  auto cur = current_.begin();
  while (prev != contacts_.end() || cur != current_.end()) {
    if (cur == current_.end() || (prev != contacts_.end() && *prev < *cur)) {
      emit(ContactKind::Exit, *prev++, out);
    } else if (prev == contacts_.end() || *cur < *prev) {
      began_.push_back(*cur++);
    } else {
      going_.push_back(*cur++);
      ++prev;
    }
  }
  for (const Contact& c : began_) emit(ContactKind::Enter, c, out);
  for (const Contact& c : going_) emit(ContactKind::Stay, c, out);
  contacts_.swap(current_);
}

std::vector<ShapeId> ContactWorld::shapesAt(Vec2 point) const {
  std::vector<std::uint32_t> hits;
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].alive && slots_[i].shape.contains(point)) hits.push_back(i);
  }
  std::sort(hits.begin(), hits.end(), [&](std::uint32_t a, std::uint32_t b) {
    return slots_[a].serial < slots_[b].serial;
  });
  std::vector<ShapeId> ids;
  ids.reserve(hits.size());
  for (std::uint32_t i : hits) ids.push_back({i, slots_[i].generation});
  return ids;
}

}  // namespace pf
