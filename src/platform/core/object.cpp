/*
 * Implements the object tree: activation, lookup, reordering, reparenting, rectangle layout,
 * transforms and component attachment. Parents own children through shared pointers while children
 * point back with raw ones, so moves take the owning pointer out first and hold it until it is
 * inserted again. Each object caches whether it is active in the hierarchy; that cache is
 * refreshed before any component handler runs. World placement isn't cached but multiplied up the
 * parent chain on request, and rectangle positions depend on the parent's current size.
 */
#include "platform/core/object.hpp"

#include <algorithm>
#include <atomic>

#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scene.hpp"

namespace pf {
namespace {
// Atomic, so objects made on different threads still get distinct ids; numbering starts at 1.
std::atomic<std::uint64_t> nextId{1};
std::atomic<int> alive{0};
}

GameObject::GameObject(std::string name) : id_(nextId++), name_(std::move(name)) { ++alive; }
GameObject::~GameObject() { --alive; }
int GameObject::liveCount() { return alive; }

void GameObject::refreshActiveInHierarchy() {
  const bool now = active_ && (!parent_ || parent_->activeInHierarchy_);
  if (now == activeInHierarchy_) return;  // nothing below changes either
  activeInHierarchy_ = now;
  for (auto& ch : children_)
    if (ch->parent_ == this) ch->refreshActiveInHierarchy();
}

void GameObject::setActive(bool active) {
  if (active == active_) return;
  const bool was = activeInHierarchy();
  active_ = active;
  refreshActiveInHierarchy();
  const bool now = activeInHierarchy();
  // Handlers run only when the effective state changed and the object is in the engine's world.
  // Switching on a child of an inactive parent just stores its flag; the parent's own activation
  // reaches it later.
  if (was != now && Engine::exists() && Engine::current().inWorld(this)) propagateActivation(now);
}

void GameObject::propagateActivation(bool becameActive) {
  // Copies: handlers may add or remove components and children.
  auto comps = components_;
  for (auto& c : comps) {
    // An earlier handler in this loop may have destroyed this component; the copied pointer keeps
    // it valid enough to ask.
    if (c->destroyed()) continue;
    // The first wake comes before the enable step, so a component created under an inactive object
    // is awake when it is first enabled.
    if (becameActive && !c->awokenInternal()) c->runAwake();
    c->syncEnabledState();
    if (!becameActive) Engine::current().scheduler().stopAll(c.get());
  }
  auto kids = children_;
  // A child whose own flag is off was inactive before and stays so, hence its whole branch is
  // skipped. The parent check drops children that a handler moved away.
  for (auto& ch : kids)
    if (ch->active_ && ch->parent_ == this) ch->propagateActivation(becameActive);
}

GameObject* GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

GameObject* GameObject::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)].get();
}

GameObject* GameObject::childByName(const std::string& name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

// Walks one name per step and gives null at the first missing one. Empty parts are skipped, so
// "A//B" and "A/B/" both find A/B, and an empty path returns this object. Among siblings of the
// same name the first wins.
GameObject* GameObject::find(const std::string& path) const {
  const GameObject* o = this;
  size_t start = 0;
  while (o && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!part.empty()) o = o->childByName(part);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<GameObject*>(o);
}

int GameObject::siblingIndex() const {
  if (parent_) {
    for (size_t i = 0; i < parent_->children_.size(); ++i)
      if (parent_->children_[i].get() == this) return static_cast<int>(i);
    return 0;
  }
  if (scene_) return scene_->rootIndex(this);
  return 0;
}

void GameObject::setSiblingIndex(int index) {
  if (parent_) {
    // Taken out before inserting, so the index counts places without this object: in A, B, C,
    // moving A to 2 leaves B, C and inserts at the end, giving B, C, A.
    auto self = parent_->removeChildInternal(this);
    auto* p = parent_;
    p->addChildInternal(std::move(self), index);
  } else if (scene_) {
    Scene* s = scene_;
    auto self = s->removeRoot(this);
    s->addRoot(std::move(self), index);
  }
}

// Larger than any real child count, so addChildInternal clamps it to the end.
void GameObject::setAsLastSibling() { setSiblingIndex(1 << 30); }
void GameObject::setAsFirstSibling() { setSiblingIndex(0); }

bool GameObject::isChildOf(const GameObject* other) const {
  for (const GameObject* o = parent_; o; o = o->parent_)
    if (o == other) return true;
  return false;
}

std::string GameObject::path() const {
  std::string p = name_;
  for (const GameObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
  return p;
}

void GameObject::addChildInternal(std::shared_ptr<GameObject> c, int index) {
  c->parent_ = this;
  // Only a root carries the scene pointer; scene() climbs to the root to read it.
  c->scene_ = nullptr;
  c->refreshActiveInHierarchy();
  if (index < 0 || index > childCount()) index = childCount();
  children_.insert(children_.begin() + index, std::move(c));
}

std::shared_ptr<GameObject> GameObject::removeChildInternal(GameObject* c) {
  for (auto it = children_.begin(); it != children_.end(); ++it) {
    if (it->get() == c) {
      // This copy keeps the child alive once the list lets go of it. The child's parent_ is left
      // as it was, for the caller to change.
      auto keep = *it;
      children_.erase(it);
      return keep;
    }
  }
  return nullptr;
}

void GameObject::setParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_ && (newParent || scene_)) return;
  if (newParent == this || (newParent && newParent->isChildOf(this))) return;  // no cycles
  const bool wasActive = activeInHierarchy();
  // World matrix, effective activity and world membership are all read before detaching, since
  // each depends on the old parent chain.
  const Affine world = localToWorld();
  const bool live = Engine::exists() && Engine::current().inWorld(this);

  std::shared_ptr<GameObject> self;
  if (parent_) {
    self = parent_->removeChildInternal(this);
  } else if (scene_) {
    self = scene_->removeRoot(this);
  } else if (persistent_ && Engine::exists()) {
    self = shared_from_this();
    auto& roots = const_cast<std::vector<std::shared_ptr<GameObject>>&>(Engine::current().persistentRoots());
    roots.erase(std::remove(roots.begin(), roots.end(), self), roots.end());
    persistent_ = false;
  } else {
    self = shared_from_this();
  }
  parent_ = nullptr;
  refreshActiveInHierarchy();
  if (newParent) {
    newParent->addChildInternal(self);
  } else if (Engine::exists() && Engine::current().activeScene()) {
    Engine::current().activeScene()->addRoot(self);
  }
  if (worldPositionStays) {
    // Under a new parent at x 10 with scale 2, an object at world x 16 gets local x (16 - 10) / 2
    // = 3.
    Affine local = newParent ? newParent->worldToLocal() * world : world;
    Vec3 p, e, s;
    local.decompose(p, e, s);
    // Goes through the setter after the new parent is in place, because a rectangle's anchored
    // position is measured from that parent's anchors.
    setLocalPosition(p);
    euler_ = e;
    scale_ = s;
  }
  const bool nowActive = activeInHierarchy();
  // Handlers run last, when tree and transform are settled, and only if the move changed the
  // effective state.
  if (live && wasActive != nowActive) propagateActivation(nowActive);
}

Vec2 GameObject::parentSize() const {
  if (parent_ && parent_->hasRect_) return parent_->size();
  return {0, 0};
}

// The point between the two anchors, picked by the pivot, from which anchoredPosition is measured.
// In a 200 by 100 parent with a centred pivot, anchors (0, 0) and (1, 0) lie at (-100, -50) and
// (100, -50); a pivot x of 0.5 gives (0, -50).
Vec2 GameObject::anchorReference() const {
  if (anchoredAtParentOrigin()) return {0, 0};
  const LocalRect pr = parent_->localRect();
  const Vec2 amin{pr.x + rect_.anchorMin.x * pr.w, pr.y + rect_.anchorMin.y * pr.h};
  const Vec2 amax{pr.x + rect_.anchorMax.x * pr.w, pr.y + rect_.anchorMax.y * pr.h};
  return {amin.x + (amax.x - amin.x) * rect_.pivot.x, amin.y + (amax.y - amin.y) * rect_.pivot.y};
}

Vec3 GameObject::rectLocalPosition() const {
  const Vec2 ref = anchorReference();
  return {ref.x + rect_.anchoredPosition.x, ref.y + rect_.anchoredPosition.y, position_.z};
}

void GameObject::setRectLocalPosition(Vec3 p) {
  const Vec2 ref = anchorReference();
  rect_.anchoredPosition = {p.x - ref.x, p.y - ref.y};
  position_.z = p.z;
}

void GameObject::makeRect() {
  if (hasRect_) return;
  const Vec3 p = position_;
  // Set before the setter runs, so the saved position is written into the rectangle and the object
  // stays where it was.
  hasRect_ = true;
  setLocalPosition(p);
}

// Anchor spread times parent size, plus sizeDelta: a 200 wide parent, anchors 0 to 1 and a delta
// of -20 give 180. Without a parent rectangle sizeDelta alone is the size. Asks the parent in
// turn, so a resize above shows at once.
Vec2 GameObject::size() const {
  const Vec2 ps = parentSize();
  return {ps.x * (rect_.anchorMax.x - rect_.anchorMin.x) + rect_.sizeDelta.x,
          ps.y * (rect_.anchorMax.y - rect_.anchorMin.y) + rect_.sizeDelta.y};
}

void GameObject::setSize(Vec2 s) {
  const Vec2 ps = parentSize();
  rect_.sizeDelta = {s.x - ps.x * (rect_.anchorMax.x - rect_.anchorMin.x),
                     s.y - ps.y * (rect_.anchorMax.y - rect_.anchorMin.y)};
}

LocalRect GameObject::localRect() const {
  const Vec2 s = hasRect_ ? size() : Vec2{0, 0};
  return {-rect_.pivot.x * s.x, -rect_.pivot.y * s.y, s.x, s.y};
}

Affine GameObject::localMatrix() const { return Affine::trs(localPosition(), euler_, scale_); }

Affine GameObject::localToWorld() const {
  Affine m = localMatrix();
  // Each parent multiplies from the left, so the innermost transform applies to a point first.
  for (const GameObject* o = parent_; o; o = o->parent_) m = o->localMatrix() * m;
  return m;
}

Affine GameObject::worldToLocal() const { return localToWorld().inverse(); }

Vec3 GameObject::position() const { return localToWorld().t; }

void GameObject::setPosition(Vec3 world) {
  setLocalPosition(parent_ ? parent_->worldToLocal().apply(world) : world);
}

Vec3 GameObject::eulerAngles() const {
  Vec3 p, e, s;
  localToWorld().decompose(p, e, s);
  return e;
}

Vec3 GameObject::lossyScale() const {
  Vec3 p, e, s;
  localToWorld().decompose(p, e, s);
  return s;
}

Component* GameObject::addComponent(const std::string& typeName) {
  const TypeInfo* t = Registry::find(typeName);
  if (!t || !t->create) return nullptr;
  auto c = t->create();
  Component* raw = c.get();
  // Set before attach, which otherwise looks the type up from the C++ class.
  c->setTypeInternal(t);
  attach(std::move(c));
  return raw;
}

Component* GameObject::componentByType(const std::string& typeName) const {
  for (auto& c : components_)
    if (c->typeInfo() && c->typeInfo()->isA(typeName)) return c.get();
  return nullptr;
}

void GameObject::attach(std::shared_ptr<Component> c) {
  if (!c->typeInfo()) c->setTypeInternal(Registry::findType(typeid(*c)));
  c->setObjectInternal(this);
  Component* raw = c.get();
  components_.push_back(std::move(c));
  // Told last, once the component has its type, its owner and its place in the list. Outside the
  // world nothing runs yet.
  if (Engine::exists() && Engine::current().inWorld(this)) Engine::current().onComponentLive(raw);
}

void GameObject::detachComponent(Component* c) {
  components_.erase(std::remove_if(components_.begin(), components_.end(),
                                   [c](const std::shared_ptr<Component>& p) { return p.get() == c; }),
                    components_.end());
}

// Only flags the whole subtree; nothing is removed or freed here, so pointers held by a running
// loop stay usable.
void GameObject::markDestroyed() {
  destroyed_ = true;
  for (auto& c : components_) c->markDestroyed();
  for (auto& ch : children_) ch->markDestroyed();
}

bool GameObject::persistent() const {
  const GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->persistent_;
}

Scene* GameObject::scene() const {
  const GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->scene_;
}

}  // namespace pf
