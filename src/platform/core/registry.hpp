#pragma once
// One description per component type: how to make it, its fields (so scene
// files can set them) and its methods (so named calls, named messages and
// bound events can reach them by name).
#include <functional>
#include <map>
#include <typeindex>
#include <typeinfo>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/ref.hpp"

namespace pf {

class Component;
class GameObject;
class LoadContext;

// The one optional argument of a call by name.
using CallArg = std::variant<std::monostate, bool, int, float, std::string, Ref<GameObject>, Ref<Component>>;

enum class ArgKind { None, Bool, Int, Float, Text, Object, Component };
ArgKind argKindOf(const CallArg& a);
const char* argKindName(ArgKind k);

struct MethodInfo {
  std::string name;
  ArgKind kind = ArgKind::None;
  std::string componentArgType;  // for Component arguments: the expected type, when known
  std::function<void(Component&, const CallArg&)> call;
};

// Scene-file field setter. The JSON value type stays out of this header.
struct FieldInfo {
  std::string name;
  std::function<void(Component&, const void* json, LoadContext& ctx)> set;
  // Copies the value from a component of the same type (copies of live
  // objects); null for fields read by a custom function.
  std::function<void(Component& to, const Component& from)> copy;
};

struct TypeInfo {
  std::string name;
  std::function<std::shared_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  std::vector<std::string> bases;  // names of registered base types

  const FieldInfo* field(const std::string& name) const;
  // The overload of name that takes kind; falls back to a lone overload when
  // the argument can be converted (int → float, none → default).
  const MethodInfo* method(const std::string& name, ArgKind kind) const;
  bool hasMethod(const std::string& name) const;
  bool isA(const std::string& typeName) const;
};

// The types one engine knows.
struct TypeTable {
  std::map<std::string, std::unique_ptr<TypeInfo>> byName;
  std::map<std::type_index, const TypeInfo*> byType;
};

class Registry {
 public:
  static TypeInfo& add(const std::string& name);
  static const TypeInfo* find(const std::string& name);
  static std::vector<std::string> names();
  static const TypeInfo* findType(const std::type_info& t);
  static void mapType(const std::type_info& t, const TypeInfo* info);
};

// Calls method name on c with arg. Returns false when c's type has no such method.
// Exceptions from the method are caught and logged.
bool callMethod(Component& c, const std::string& name, const CallArg& arg = {});

}  // namespace pf
