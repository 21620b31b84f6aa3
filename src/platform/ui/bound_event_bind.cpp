/*
 * Turns scene file JSON into bound calls and text alignments, and fails the load on entries that
 * cannot be right. Each call is checked for its keys, then its type and method are looked up in
 * the registry. Target objects are filled in later by callbacks, which find their call by its
 * index and are guarded by the event's token.
 */
#include "platform/ui/bound_event_bind.hpp"

#include <set>

namespace pf {

void FieldTraits<BoundEvent, void>::read(const json& j, LoadContext& ctx, BoundEvent& out) {
  out.calls_.clear();
  // Replaced before the null check, so that a null value also cuts off lookups queued by an
  // earlier read.
  out.loadToken_ = std::make_shared<int>(0);
  if (j.is_null()) return;
  if (!j.is_array()) ctx.fail("expected a list of calls [{\"target\", \"component\", \"method\", \"arg\"}]");
  // "comment" is accepted but not read, so a scene file can carry notes; other unlisted keys fail
  // the load.
  static const std::set<std::string> keys = {"target", "component", "method", "arg", "comment"};
  const std::weak_ptr<int> token = out.loadToken_;
  BoundEvent* ev = &out;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const json& c = j[i];
    const std::string which = "call " + std::to_string(i + 1) + ": ";
    if (!c.is_object()) ctx.fail(which + "expected {\"target\", \"component\", \"method\"}");
    for (auto& [k, v] : c.items())
      if (!keys.count(k)) ctx.fail(which + "unknown key " + k);
    for (const char* k : {"target", "component", "method"})
      if (!c.contains(k) || !c[k].is_string()) ctx.fail(which + "\"" + k + "\" must be a text");

    BoundCall call;
    call.targetPath = c["target"].get<std::string>();
    call.component = c["component"].get<std::string>();
    call.method = c["method"].get<std::string>();
    // The place this call will take in the list. An index stays right when a later push_back moves
    // the elements; a pointer would not.
    const std::size_t index = out.calls_.size();
    auto apply = [ev, token, index](auto set) {
      return [ev, token, index, set](GameObject* o) {
        // The token is tested first because ev may only be touched while the event that owns it
        // lives.
        if (token.expired() || index >= ev->calls_.size()) return;
        set(ev->calls_[index], o);
      };
    };
    if (c.contains("arg"))
      call.arg = readCallArg(c["arg"], ctx, apply([](BoundCall& bc, GameObject* o) { bc.arg = Ref<GameObject>(o); }));

    // The type and the method must exist; whether the target carries the
    // component is only known when the event fires (it may be added later).
    const TypeInfo* t = Registry::find(call.component);
    if (!t) ctx.fail(which + "unknown component type " + call.component);
    if (!t->hasMethod(call.method)) ctx.fail(which + call.component + " has no method " + call.method);
    if (call.hasArg() && !t->method(call.method, argKindOf(call.arg)))
      ctx.fail(which + call.component + "." + call.method + " takes no " + argKindName(argKindOf(call.arg)) +
               " argument");

    // The lookup must finish after the push_back below: until then index equals the list's size
    // and the callback would drop the target.
    ctx.deferRef(call.targetPath, apply([](BoundCall& bc, GameObject* o) { bc.target = o; }));
    out.calls_.push_back(std::move(call));
  }
}

TextAnchor readTextAnchor(const json& j, LoadContext& ctx) {
  TextAnchor a = TextAnchor::MiddleCenter;
  // Only whole numbers count as a position: 8 is accepted, 9 fails here, and 4.0 falls through to
  // the error at the end.
  if (j.is_number_integer()) {
    const int v = j.get<int>();
    if (v < 0 || v > 8) ctx.fail("expected an alignment from 0 (UpperLeft) to 8 (LowerRight)");
    return static_cast<TextAnchor>(v);
  }
  if (j.is_string() && textAnchorFromName(j.get<std::string>().c_str(), a)) return a;
  ctx.fail("expected an alignment: UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, "
           "LowerLeft, LowerCenter or LowerRight");
}

}  // namespace pf
