/*
 * Looks up component types by name or C++ type in the running engine's table and calls their
 * methods by name. A call starts from the component's type, turns the argument into a kind, picks
 * an overload for it and runs that under the engine's guard. Without an engine, lookups find
 * nothing, while adding a type throws. Base types are copied flat into the derived description, so
 * searches don't climb a chain of bases.
 */
#include "platform/core/registry.hpp"

#include <map>
#include <stdexcept>
#include <typeindex>

#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace pf {
namespace {
// Types live in the engine that registered them; with none, nothing is known.
TypeTable* table() { return Engine::exists() ? &Engine::current().types() : nullptr; }
}  // namespace

// The numbers are positions in the CallArg variant, so reordering its alternatives means changing
// these cases too.
ArgKind argKindOf(const CallArg& a) {
  switch (a.index()) {
    case 0: return ArgKind::None;
    case 1: return ArgKind::Bool;
    case 2: return ArgKind::Int;
    case 3: return ArgKind::Float;
    case 4: return ArgKind::Text;
    case 5: return ArgKind::Object;
    default: return ArgKind::Component;
  }
}

const char* argKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None: return "none";
    case ArgKind::Bool: return "bool";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::Text: return "text";
    case ArgKind::Object: return "object";
    case ArgKind::Component: return "component";
  }
  return "?";
}

const FieldInfo* TypeInfo::field(const std::string& n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

// An exact kind wins at once. Otherwise a lone overload may convert: one that takes Float accepts
// Int, and a call without an argument passes for any kind. With Text and Float overloads, an Int
// call finds count = 2 and gets the Float one, while a Bool call gets null.
const MethodInfo* TypeInfo::method(const std::string& n, ArgKind kind) const {
  const MethodInfo* only = nullptr;
  int count = 0;
  for (auto& m : methods) {
    if (m.name != n) continue;
    if (m.kind == kind) return &m;
    only = &m;
    ++count;
  }
  if (count != 1) {
    // Several overloads and none exact: accept numeric widening only.
    if (kind == ArgKind::Int)
      for (auto& m : methods)
        if (m.name == n && m.kind == ArgKind::Float) return &m;
    return nullptr;
  }
  const ArgKind want = only->kind;
  const bool ok = kind == ArgKind::None ||                                   // default value
                  (kind == ArgKind::Int && (want == ArgKind::Float || want == ArgKind::Bool)) ||
                  (kind == ArgKind::Float && want == ArgKind::Int) ||
                  (kind == ArgKind::Object && want == ArgKind::Component) ||
                  (kind == ArgKind::Component && want == ArgKind::Object) ||
                  want == ArgKind::None;                                     // argument dropped
  return ok ? only : nullptr;
}

bool TypeInfo::hasMethod(const std::string& n) const {
  for (auto& m : methods)
    if (m.name == n) return true;
  return false;
}

bool TypeInfo::isA(const std::string& typeName) const {
  if (name == typeName) return true;
  for (auto& b : bases)
    if (b == typeName) return true;
  return false;
}

// Adding a known name returns the existing entry, so a second registration extends it. The table
// holds each TypeInfo by unique_ptr, which keeps its address fixed as the map grows; byType stores
// plain pointers to these entries.
TypeInfo& Registry::add(const std::string& name) {
  if (!Engine::exists()) throw std::logic_error("component types are registered into an engine");
  auto& slot = table()->byName[name];
  if (!slot) {
    slot = std::make_unique<TypeInfo>();
    slot->name = name;
  }
  return *slot;
}

const TypeInfo* Registry::find(const std::string& name) {
  TypeTable* t = table();
  if (!t) return nullptr;
  auto it = t->byName.find(name);
  return it == t->byName.end() ? nullptr : it->second.get();
}

std::vector<std::string> Registry::names() {
  std::vector<std::string> out;
  if (TypeTable* t = table())
    for (auto& [k, v] : t->byName) out.push_back(k);
  return out;
}

const TypeInfo* Registry::findType(const std::type_info& type) {
  TypeTable* t = table();
  if (!t) return nullptr;
  auto it = t->byType.find(std::type_index(type));
  return it == t->byType.end() ? nullptr : it->second;
}

void Registry::mapType(const std::type_info& type, const TypeInfo* info) {
  if (TypeTable* t = table()) t->byType[std::type_index(type)] = info;
}

bool callMethod(Component& c, const std::string& name, const CallArg& arg) {
  const TypeInfo* t = c.typeInfo();
  if (!t) return false;
  const MethodInfo* m = t->method(name, argKindOf(arg));
  if (!m) return false;
  Engine::guarded(name.c_str(), &c, [&] { m->call(c, arg); });
  return true;
}

// Copies what the base holds now, so the base must be registered and filled first. Searches take
// the first match, so a field already in info hides a base field of the same name. Appending the
// base's own bases lets isA() see distant ancestors.
void copyBaseInto(TypeInfo& info, const std::string& baseName) {
  const TypeInfo* b = Registry::find(baseName);
  if (!b) {
    Log::error("Type " + info.name + " names unknown base " + baseName);
    return;
  }
  for (auto& f : b->fields) info.fields.push_back(f);
  for (auto& m : b->methods) info.methods.push_back(m);
  info.bases.push_back(b->name);
  for (auto& bb : b->bases) info.bases.push_back(bb);
}

}  // namespace pf
