/*
 * Turns engine requests into lifecycle hooks, each run at most once or only on a real change, and
 * hands timed calls, routines, lookups and destruction to the current engine. When a component
 * goes live under an active object, the engine calls runAwake and then syncEnabledState; runStart
 * follows in an update phase. Hooks run through Engine::guarded, which logs what they throw.
 * Forwarding needs an engine, since Engine::current() throws std::logic_error without one.
 */
#include "platform/core/component.hpp"

#include <atomic>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace pf {

namespace {
std::atomic<int> alive{0};
}

Component::Component() { ++alive; }
Component::~Component() { --alive; }
int Component::liveCount() { return alive; }

void Component::setTypeInternal(const TypeInfo* t) {
  typeInfo_ = t;
  typeName_ = t ? t->name : std::string();
}

void Component::setEnabled(bool e) {
  if (e == enabled_) return;
  enabled_ = e;
  // Before awake only the flag changes; the sync that follows runAwake picks it up.
  if (object_ && Engine::exists() && Engine::current().inWorld(object_) && awoken_) syncEnabledState();
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

void Component::runAwake() {
  if (awoken_) return;
  // Set before the hook, so awake() is not repeated if it throws or re-enters here.
  awoken_ = true;
  Engine::guarded("awake", this, [this] { awake(); });
}

void Component::runStart() {
  if (started_) return;
  started_ = true;
  Engine::guarded("start", this, [this] { start(); });
}

void Component::syncEnabledState() {
  const bool want = awoken_ && isActiveAndEnabled();
  if (want == enabledNotified_) return;
  // Stored before the hook: if onEnable() calls setEnabled(false), the nested sync sees true
  // against false and runs onDisable() at once.
  enabledNotified_ = want;
  if (want)
    Engine::guarded("onEnable", this, [this] { onEnable(); });
  else
    Engine::guarded("onDisable", this, [this] { onDisable(); });
}

void Component::invoke(const std::string& method, float delay) {
  Engine::current().scheduler().invoke(this, method, delay);
}

void Component::invokeRepeating(const std::string& method, float delay, float rate) {
  Engine::current().scheduler().invoke(this, method, delay, rate);
}

void Component::cancelInvoke(const std::string& method) { Engine::current().scheduler().cancel(this, method); }
void Component::cancelInvoke() { Engine::current().scheduler().cancelAll(this); }
bool Component::isInvoking(const std::string& method) const {
  return Engine::current().scheduler().isInvoking(this, method);
}

RoutineId Component::startRoutine(Routine r) {
  if (!object_ || !object_->activeInHierarchy()) {
    Log::warn("Routine not started: " + (object_ ? object_->path() : std::string("?")) + " is inactive");
    return 0;
  }
  return Engine::current().scheduler().start(this, std::move(r));
}
void Component::stopRoutine(RoutineId id) { Engine::current().scheduler().stop(id); }
void Component::stopAllRoutines() { Engine::current().scheduler().stopAll(this); }

void Component::sendMessage(const std::string& method, const CallArg& arg) const {
  if (!object_) return;
  // A copy, so handlers may add or detach components during the loop.
  auto comps = object_->components();
  for (auto& c : comps)
    if (!c->destroyed()) callMethod(*c, method, arg);
}

GameObject* findObject(const std::string& name) { return Engine::current().find(name); }
GameObject* findWithTag(const std::string& tag) { return Engine::current().findWithTag(tag); }
std::vector<GameObject*> findAllWithTag(const std::string& tag) { return Engine::current().findAllWithTag(tag); }
// Marks the object now; processDestroyed removes it later, after rendering in a normal step.
void destroy(GameObject* o) { Engine::current().destroy(o); }
void destroy(Component* c) { Engine::current().destroy(c); }

}  // namespace pf
