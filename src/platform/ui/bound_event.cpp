/*
 * Fires events and searches for the calls bound to them. run goes through copies of the scene
 * calls and the listeners; runCall finds the component and method by name at that moment, and logs
 * and skips a call it cannot resolve, so the next ones still get their turn. findBoundCalls works
 * the other way round: it visits the engine's objects and collects the calls that name a given
 * method.
 */
#include "platform/ui/bound_event.hpp"

#include <exception>
#include <sstream>

#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace pf {
namespace {

// Texts are quoted so that the text "3" and the number 3 look different in a log. An absent
// argument gives an empty string, and a reference whose object has gone prints as (gone).
std::string argText(const CallArg& a) {
  std::ostringstream s;
  switch (argKindOf(a)) {
    case ArgKind::None: break;
    case ArgKind::Bool: s << (std::get<bool>(a) ? "true" : "false"); break;
    case ArgKind::Int: s << std::get<int>(a); break;
    case ArgKind::Float: s << std::get<float>(a); break;
    case ArgKind::Text: s << '"' << std::get<std::string>(a) << '"'; break;
    case ArgKind::Object: {
      GameObject* o = std::get<Ref<GameObject>>(a).get();
      s << (o ? o->path() : std::string("(gone)"));
      break;
    }
    case ArgKind::Component: {
      Component* c = std::get<Ref<Component>>(a).get();
      s << (c && c->gameObject() ? c->gameObject()->path() : std::string("(gone)"));
      break;
    }
  }
  return s.str();
}

// Whether type t has an overload of name taking an argument of this kind
// (a number for numbers).
bool takes(const TypeInfo& t, const std::string& name, ArgKind kind) {
  for (auto& m : t.methods) {
    if (m.name != name) continue;
    if (m.kind == kind) return true;
    // A whole number may go to a float parameter, but a float is not offered to an int one, which
    // would lose its fraction.
    if (kind == ArgKind::Int && m.kind == ArgKind::Float) return true;
  }
  return false;
}

// Numbers compare by value across the two kinds, so a search for 1 also finds a call written with
// 1.0. Otherwise the kinds must match too: the text "1" is not the number 1.
bool sameArg(const CallArg& a, const CallArg& b) {
  if (argKindOf(a) == ArgKind::Float && argKindOf(b) == ArgKind::Int)
    return std::get<float>(a) == static_cast<float>(std::get<int>(b));
  if (argKindOf(a) == ArgKind::Int && argKindOf(b) == ArgKind::Float)
    return static_cast<float>(std::get<int>(a)) == std::get<float>(b);
  return a == b;
}

}  // namespace

std::string BoundCall::describe() const {
  std::string s = component + "." + method + "(" + argText(arg) + ")";
  if (!targetPath.empty()) s += " on " + targetPath;
  return s;
}

void BoundEvent::addListener(std::function<void()> fn) {
  // Empty functions are dropped, so each listener has exactly one of its two members set, and run
  // can call the other when plain is empty.
  if (fn) listeners_.push_back({std::move(fn), nullptr});
}

void BoundEvent::addListener(std::function<void(int)> fn) {
  if (fn) listeners_.push_back({nullptr, std::move(fn)});
}

void BoundEvent::removeAllListeners() { listeners_.clear(); }

void BoundEvent::addCall(BoundCall call) { calls_.push_back(std::move(call)); }

void BoundEvent::clearCalls() {
  calls_.clear();
  // Letting go of the token makes object lookups still pending for the old list do nothing,
  // instead of writing into calls added afterwards.
  loadToken_.reset();
}

void BoundEvent::invoke() { run({}, 0); }
// The number goes in twice: as the argument offered to scene calls and as the value for listeners
// that take an int.
void BoundEvent::invoke(int arg) { run(arg, arg); }
void BoundEvent::invoke(const std::string& arg) { run(arg, 0); }

void BoundEvent::run(const CallArg& dynamic, int intArg) {
  // Copies: a call or listener may change this event while it runs.
  const auto calls = calls_;
  // A listener added during the run is first called at the next invoke, and one removed during the
  // run is still called in this one.
  const auto listeners = listeners_;
  for (auto& c : calls) runCall(c, dynamic);
  for (auto& l : listeners) {
    // Caught per listener, so one that throws does not keep the later ones from running.
    try {
      if (l.plain) l.plain();
      else l.withInt(intArg);
    } catch (const std::exception& ex) {
      Log::error(std::string("Exception in an event listener: ") + ex.what());
    } catch (...) {
      Log::error("Exception in an event listener");
    }
  }
}

void BoundEvent::runCall(const BoundCall& call, const CallArg& dynamic) {
  // An object destroyed this frame is still there until the frame ends.
  GameObject* target = call.target.get();
  if (!target) {
    Log::warn("Bound call " + call.describe() + ": the target object is gone");
    return;
  }
  Component* c = target->componentByType(call.component);
  if (!c) {
    Log::warn("Bound call " + call.describe() + ": no " + call.component + " on " + target->path());
    return;
  }
  CallArg arg = call.arg;
  const TypeInfo* t = c->typeInfo();
  // A fixed argument wins over the event's own. With invoke(5), a method that has only an overload
  // without arguments is still called, with nothing passed.
  if (!call.hasArg() && t && argKindOf(dynamic) != ArgKind::None && takes(*t, call.method, argKindOf(dynamic)))
    arg = dynamic;
  if (!callMethod(*c, call.method, arg))
    Log::warn("Bound call " + call.describe() + ": " + call.component + " has no method " + call.method +
              (argKindOf(arg) == ArgKind::None ? std::string(" without an argument")
                                               : std::string(" taking ") + argKindName(argKindOf(arg))));
}

std::vector<BoundCallSite> findBoundCalls(const std::string& component, const std::string& method, const CallArg* arg,
                                          bool includeInactive) {
  std::vector<BoundCallSite> out;
  if (!Engine::exists()) return out;
  // One buffer serves all components; it is emptied before each source fills it.
  std::vector<std::pair<std::string, const BoundEvent*>> events;
  Engine::current().visit([&](GameObject& o) {
    if (o.destroyed() || (!includeInactive && !o.activeInHierarchy())) return;
    for (auto& c : o.components()) {
      auto* src = dynamic_cast<BoundEventSource*>(c.get());
      if (!src || c->destroyed()) continue;
      events.clear();
      src->boundEvents(events);
      for (auto& [name, ev] : events)
        for (auto& call : ev->calls()) {
          if (call.method != method) continue;
          // The type as written, or a type the written one derives from.
          const TypeInfo* t = Registry::find(call.component);
          // Searching for a base type also finds calls written for a type derived from it, but not
          // the reverse.
          if (call.component != component && !(t && t->isA(component))) continue;
          // A null arg accepts any call, while a pointer to an empty argument accepts only calls
          // without a fixed one.
          if (arg && !sameArg(call.arg, *arg)) continue;
          // The result points into the event's own list, so it must not be used after those calls
          // change or the component goes away.
          out.push_back({&o, c.get(), name, &call});
        }
    }
  });
  return out;
}

}  // namespace pf
