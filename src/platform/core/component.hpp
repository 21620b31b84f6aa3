#pragma once
// Everything the game does lives in components attached to objects.
//
// Lifecycle, per component:
//   awake      once, when its object is first active in the hierarchy (at
//              creation, or later when an inactive object is switched on);
//              every component of a scene or template is awake before any starts
//   onEnable   after awake, and whenever it becomes active and enabled again
//   start      once, before its first update, at the start of the next update phase
//   update     every frame while active and enabled
//   onDisable  when it stops being active and enabled (also before destruction)
//   onDestroy  at the end of the frame in which it or its object was destroyed
//   onApplicationPause(true/false)  when the app is paused or resumed
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/core/object.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/routine.hpp"

namespace pf {

struct Color;

class Component : public std::enable_shared_from_this<Component> {
 public:
  Component();
  virtual ~Component();
  // Components alive in the process, attached or not.
  static int liveCount();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // The registered type name (set when made through the registry or attached).
  const std::string& typeName() const { return typeName_; }
  const TypeInfo* typeInfo() const { return typeInfo_; }

  GameObject* gameObject() const { return object_; }
  bool enabled() const { return enabled_; }
  void setEnabled(bool e);
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }

  // Lifecycle hooks.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onApplicationPause(bool /*paused*/) {}

  // The tint of a drawn element (images, texts), for alpha and colour tweens.
  virtual Color* graphicColor() { return nullptr; }

  // Named calls: method (registered, no argument) after delay seconds of game time.
  void invoke(const std::string& method, float delay);
  // Repeats every rate seconds after the first delay.
  void invokeRepeating(const std::string& method, float delay, float rate);
  void cancelInvoke(const std::string& method);
  void cancelInvoke();  // every pending call of this component
  bool isInvoking(const std::string& method) const;

  // Timed routines; they stop with the component or when its object is switched off.
  RoutineId startRoutine(Routine r);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

  // Named message to every component of this object that has the method.
  void sendMessage(const std::string& method, const CallArg& arg = {}) const;

  // Engine internals.
  void setTypeInternal(const TypeInfo* t);
  void setObjectInternal(GameObject* o) { object_ = o; }
  bool awokenInternal() const { return awoken_; }
  bool startedInternal() const { return started_; }
  bool enabledNotifiedInternal() const { return enabledNotified_; }
  void runAwake();
  void runStart();
  void syncEnabledState();  // calls onEnable/onDisable when the effective state changed
  void markDestroyed() { destroyed_ = true; }
  // False when the type keeps the empty update(): the frame leaves it out.
  bool hasUpdateInternal() const { return hasUpdate_; }
  void setHasUpdateInternal(bool u) { hasUpdate_ = u; }

 private:
  GameObject* object_ = nullptr;
  const TypeInfo* typeInfo_ = nullptr;
  std::string typeName_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledNotified_ = false;
  bool destroyed_ = false;
  bool hasUpdate_ = true;  // unknown types are called
};

// Whether T (or a base between it and Component) overrides update(): a type
// that does not names Component's own.
template <class T>
constexpr bool overridesUpdate() {
  return !std::is_same_v<decltype(&T::update), void (Component::*)()>;
}

// Finds the first active object with this name in the loaded scenes and the
// persistent objects.
GameObject* findObject(const std::string& name);
GameObject* findWithTag(const std::string& tag);
std::vector<GameObject*> findAllWithTag(const std::string& tag);

// Destroys at the end of the frame (its children and components with it).
void destroy(GameObject* o);
void destroy(Component* c);

template <class T>
T* findComponent(const std::string& objectName) {
  GameObject* o = findObject(objectName);
  return o ? o->getComponent<T>() : nullptr;
}

}  // namespace pf
