#pragma once
// Scene objects: a name, a tag, an active flag, ordered children, one transform
// and, for UI objects, a rectangle. Objects own their children and components.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"

namespace pf {

class Component;
template <class T>
constexpr bool overridesUpdate();  // component.hpp
class Scene;
class Engine;

// Rectangle of a UI object, relative to its parent's rectangle.
struct RectTransform {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;  // pivot relative to the anchor reference point
  Vec2 sizeDelta{100, 100};
};

// Axis-aligned rectangle in an object's own local units.
struct LocalRect {
  float x = 0, y = 0, w = 0, h = 0;  // x, y: lower-left corner
};

class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject();
  GameObject(const GameObject&) = delete;
  // Objects alive in the process (in a scene or not): a leak shows here.
  static int liveCount();
  GameObject& operator=(const GameObject&) = delete;

  std::uint64_t id() const { return id_; }
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }

  // Active flags. Changing them runs enable/disable (and a first wake) on the
  // components below.
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }  // kept up to date, read every frame
  void setActive(bool active);

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  GameObject* root();
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject* child(int index) const;
  const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
  GameObject* childByName(const std::string& name) const;  // direct child
  GameObject* find(const std::string& path) const;          // "A/B/C" below this object
  int siblingIndex() const;
  void setSiblingIndex(int index);  // clamped to the valid range
  void setAsLastSibling();
  void setAsFirstSibling();
  // Reparents. With worldPositionStays the world placement is kept.
  void setParent(GameObject* newParent, bool worldPositionStays = true);
  bool isChildOf(const GameObject* other) const;
  std::string path() const;  // "Root/Child/Leaf"

  // Transform, local.
  Vec3 localPosition() const {
    if (!hasRect_) return position_;
    if (anchoredAtParentOrigin()) return {rect_.anchoredPosition.x, rect_.anchoredPosition.y, position_.z};
    return rectLocalPosition();
  }
  void setLocalPosition(Vec3 p) {
    if (!hasRect_) {
      position_ = p;
    } else if (anchoredAtParentOrigin()) {
      rect_.anchoredPosition = {p.x, p.y};
      position_.z = p.z;
    } else {
      setRectLocalPosition(p);
    }
  }
  Vec3 localEuler() const { return euler_; }
  void setLocalEuler(Vec3 e) { euler_ = e; }
  Vec3 localScale() const { return scale_; }
  void setLocalScale(Vec3 s) { scale_ = s; }
  // Transform, world.
  Vec3 position() const;
  void setPosition(Vec3 world);
  Vec3 eulerAngles() const;
  Vec3 lossyScale() const;
  Affine localMatrix() const;
  Affine localToWorld() const;
  Affine worldToLocal() const;
  Vec3 transformPoint(Vec3 local) const { return localToWorld().apply(local); }
  Vec3 inverseTransformPoint(Vec3 world) const { return worldToLocal().apply(world); }

  // UI rectangle. Objects made with a rectangle keep one for life.
  bool hasRect() const { return hasRect_; }
  void makeRect();
  RectTransform& rectTransform() { return rect_; }
  const RectTransform& rectTransform() const { return rect_; }
  Vec2 anchoredPosition() const { return rect_.anchoredPosition; }
  void setAnchoredPosition(Vec2 p) { rect_.anchoredPosition = p; }
  // The rectangle's size in its own units (anchors apart plus sizeDelta).
  Vec2 size() const;
  // Sets sizeDelta so that size() becomes s.
  void setSize(Vec2 s);
  LocalRect localRect() const;  // the rectangle around the pivot in local units

  // Components.
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first, this object first; inactive objects only with includeInactive.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  T* getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    c->setHasUpdateInternal(overridesUpdate<T>());
    T* raw = c.get();
    attach(std::move(c));
    return raw;
  }
  Component* addComponent(const std::string& typeName);  // through the registry
  Component* componentByType(const std::string& typeName) const;
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  // Lifetime.
  bool destroyed() const { return destroyed_; }
  bool persistent() const;
  Scene* scene() const;  // the scene the root belongs to (null for persistent or loose)

  // Engine internals.
  void attach(std::shared_ptr<Component> c);
  void detachComponent(Component* c);
  void addChildInternal(std::shared_ptr<GameObject> c, int index = -1);
  std::shared_ptr<GameObject> removeChildInternal(GameObject* c);
  void markDestroyed();
  void setSceneInternal(Scene* s) { scene_ = s; }
  void setPersistentInternal(bool p) { persistent_ = p; }
  void propagateActivation(bool becameActive);

 private:
  void refreshActiveInHierarchy();  // this object and everything below
  Vec2 parentSize() const;
  Vec2 anchorReference() const;  // in the parent's local units
  // Anchored on the parent's pivot (the usual centred case), or with no parent
  // rectangle: the anchor reference is the parent's origin whatever its size,
  // so its rectangle need not be worked out.
  bool anchoredAtParentOrigin() const {
    if (!parent_ || !parent_->hasRect_) return true;
    const Vec2 pp = parent_->rect_.pivot;
    return rect_.anchorMin.x == pp.x && rect_.anchorMax.x == pp.x && rect_.anchorMin.y == pp.y &&
           rect_.anchorMax.y == pp.y;
  }
  Vec3 rectLocalPosition() const;
  void setRectLocalPosition(Vec3 p);

  std::uint64_t id_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool active_ = true;
  bool activeInHierarchy_ = true;  // active_ of this object and every parent
  bool destroyed_ = false;
  bool hasRect_ = false;
  bool persistent_ = false;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::shared_ptr<GameObject>> children_;
  std::vector<std::shared_ptr<Component>> components_;
  Vec3 position_;  // local position; for rect objects only z is used
  Vec3 euler_;
  Vec3 scale_{1, 1, 1};
  RectTransform rect_;
};

using ObjectRef = Ref<GameObject>;

}  // namespace pf
