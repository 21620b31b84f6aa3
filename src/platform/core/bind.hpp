#pragma once
// Describing a component type for the registry. Include this only in the .cpp
// that defines a type's Bind function (it pulls in the JSON library).
//
//   void Sfx::Bind(TypeBuilder<Sfx>& b) {
//     b.field("buttonSound", &Sfx::buttonSound);
//     b.method("PlayButtonSound", &Sfx::PlayButtonSound);
//   }
//   registerType<Sfx>("Sfx");
#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/field_reader.hpp"
#include "platform/core/load_context.hpp"
#include "platform/core/math.hpp"
#include "platform/core/registry.hpp"

namespace pf {

using json = nlohmann::json;
class Prefab;

// Reading one field value of type T from a scene file (core/field_reader.hpp).
// Specialise for new types, next to the type.

template <>
struct FieldTraits<bool> {
  static void read(const json& j, LoadContext& ctx, bool& out) {
    if (!j.is_boolean()) ctx.fail("expected true or false");
    out = j.get<bool>();
  }
};
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void read(const json& j, LoadContext& ctx, T& out) {
    if (!j.is_number_integer()) ctx.fail("expected a whole number");
    out = j.get<T>();
  }
};
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void read(const json& j, LoadContext& ctx, T& out) {
    if (!j.is_number()) ctx.fail("expected a number");
    out = j.get<T>();
  }
};
// Enumerations have names: bind them with TypeBuilder::enumField.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
  static_assert(!std::is_enum_v<T>, "bind an enumeration field with enumField and its names");
  static void read(const json&, LoadContext&, T&) {}
};
template <>
struct FieldTraits<std::string> {
  static void read(const json& j, LoadContext& ctx, std::string& out) {
    if (!j.is_string()) ctx.fail("expected a text");
    out = j.get<std::string>();
  }
};

// How an enumeration may be written in a scene file.
struct EnumSpelling {
  bool names = true;     // by its names
  bool anyCase = false;  // the names in any letter case
  bool numbers = true;   // by its values 0, 1, ... in the order of the names
};
// The value (an index into names) an enumeration field holds; anything that
// is not one of them is refused with the loader's file/object/field message:
// "expected Scale, Bounce or Wave (0 to 2)", "expected 0 (Dynamic) or
// 1 (Static)", or for a text that names none "unknown loop 'x': expected ...".
int readEnumIndex(const json& j, LoadContext& ctx, const std::vector<std::string>& names, EnumSpelling how);

float readNumber(const json& j, LoadContext& ctx);
Vec2 readVec2(const json& j, LoadContext& ctx);
Vec3 readVec3(const json& j, LoadContext& ctx);
Color readColor(const json& j, LoadContext& ctx);
CallArg readCallArg(const json& j, LoadContext& ctx, const std::function<void(GameObject*)>& objectSetter);

template <>
struct FieldTraits<Vec2> {
  static void read(const json& j, LoadContext& ctx, Vec2& out) { out = readVec2(j, ctx); }
};
template <>
struct FieldTraits<Vec3> {
  static void read(const json& j, LoadContext& ctx, Vec3& out) { out = readVec3(j, ctx); }
};
template <>
struct FieldTraits<Color> {
  static void read(const json& j, LoadContext& ctx, Color& out) { out = readColor(j, ctx); }
};

// Templates by path: "Prefabs/..." (null for none). Read through the
// resources (services/resource_fields.cpp).
template <>
struct FieldTraits<std::shared_ptr<const Prefab>> {
  static void read(const json& j, LoadContext& ctx, std::shared_ptr<const Prefab>& out);
};

// Object references: a path in the scene ("Canvas/Help"), or null.
template <>
struct FieldTraits<Ref<GameObject>> {
  static void read(const json& j, LoadContext& ctx, Ref<GameObject>& out) {
    ctx.dropFixups(&out, &out + 1);
    if (j.is_null()) {
      out.reset();
      return;
    }
    if (!j.is_string()) ctx.fail("expected an object path");
    Ref<GameObject>* slot = &out;
    ctx.deferRef(j.get<std::string>(), [slot](GameObject* o) { *slot = o; }, slot);
  }
};
// Component references: the path of an object carrying a component of that type.
template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void read(const json& j, LoadContext& ctx, Ref<T>& out) {
    ctx.dropFixups(&out, &out + 1);
    if (j.is_null()) {
      out.reset();
      return;
    }
    if (!j.is_string()) ctx.fail("expected the path of an object with the component");
    Ref<T>* slot = &out;
    LoadContext* c = &ctx;
    std::string where = ctx.where();
    ctx.deferRef(j.get<std::string>(), [slot, c, where](GameObject* o) {
      T* t = o->getComponent<T>();
      if (!t) throw LoadError(where + ": object '" + o->path() + "' has no component of the expected type");
      (void)c;
      *slot = t;
    }, slot);
  }
};
template <class T>
struct FieldTraits<std::vector<T>> {
  static void read(const json& j, LoadContext& ctx, std::vector<T>& out) {
    if (!j.is_array()) ctx.fail("expected a list");
    ctx.dropFixups(out.data(), out.data() + out.size());
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) FieldTraits<T>::read(j[i], ctx, out[i]);
  }
};

namespace detail {
template <class A>
struct ArgOf {
  using type = std::remove_cv_t<std::remove_reference_t<A>>;
};
template <class T>
ArgKind kindOf() {
  using U = typename ArgOf<T>::type;
  if constexpr (std::is_same_v<U, bool>) return ArgKind::Bool;
  else if constexpr (std::is_integral_v<U> || std::is_enum_v<U>) return ArgKind::Int;
  else if constexpr (std::is_floating_point_v<U>) return ArgKind::Float;
  else if constexpr (std::is_same_v<U, std::string>) return ArgKind::Text;
  else if constexpr (std::is_same_v<U, GameObject*>) return ArgKind::Object;
  else if constexpr (std::is_pointer_v<U> && std::is_base_of_v<Component, std::remove_pointer_t<U>>) return ArgKind::Component;
  else static_assert(sizeof(U) == 0, "unsupported argument type for a named method");
}
GameObject* argObject(const CallArg& a);
Component* argComponent(const CallArg& a);
int argInt(const CallArg& a);
float argFloat(const CallArg& a);
bool argBool(const CallArg& a);
std::string argText(const CallArg& a);

template <class T>
typename ArgOf<T>::type convertArg(const CallArg& a) {
  using U = typename ArgOf<T>::type;
  if constexpr (std::is_same_v<U, bool>) return argBool(a);
  else if constexpr (std::is_integral_v<U>) return static_cast<U>(argInt(a));
  else if constexpr (std::is_enum_v<U>) return static_cast<U>(argInt(a));
  else if constexpr (std::is_floating_point_v<U>) return static_cast<U>(argFloat(a));
  else if constexpr (std::is_same_v<U, std::string>) return argText(a);
  else if constexpr (std::is_same_v<U, GameObject*>) return argObject(a);
  else {
    using C = std::remove_pointer_t<U>;
    Component* c = argComponent(a);
    if (!c) {
      // An object passed where a component is expected: take its component.
      if (GameObject* o = argObject(a)) return o->getComponent<C>();
      return nullptr;
    }
    return dynamic_cast<C*>(c);
  }
}
}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M>
  TypeBuilder& field(const std::string& name, M T::*member) {
    info_.fields.push_back({name,
                            [member](Component& c, const void* j, LoadContext& ctx) {
                              FieldTraits<M>::read(*static_cast<const json*>(j), ctx, static_cast<T&>(c).*member);
                            },
                            [member](Component& to, const Component& from) {
                              if constexpr (std::is_copy_assignable_v<M>)
                                static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
                            }});
    return *this;
  }
  // An enumeration field, by its names in value order (see readEnumIndex).
  template <class E>
  TypeBuilder& enumField(const std::string& name, E T::*member, std::vector<std::string> names, EnumSpelling how = {}) {
    static_assert(std::is_enum_v<E>);
    info_.fields.push_back({name, [member, names = std::move(names), how](Component& c, const void* j, LoadContext& ctx) {
                              static_cast<T&>(c).*member = static_cast<E>(readEnumIndex(*static_cast<const json*>(j), ctx, names, how));
                            }});
    return *this;
  }
  // A field read by a function of the type (for values that need work on load).
  TypeBuilder& custom(const std::string& name, std::function<void(T&, const json&, LoadContext&)> fn) {
    info_.fields.push_back({name,
                            [fn](Component& c, const void* j, LoadContext& ctx) {
                              fn(static_cast<T&>(c), *static_cast<const json*>(j), ctx);
                            },
                            nullptr});
    return *this;
  }

  template <class R>
  TypeBuilder& method(const std::string& name, R (T::*fn)()) {
    info_.methods.push_back({name, ArgKind::None, {}, [fn](Component& c, const CallArg&) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  template <class R, class A>
  TypeBuilder& method(const std::string& name, R (T::*fn)(A)) {
    std::string compType;
    info_.methods.push_back({name, detail::kindOf<A>(), compType, [fn](Component& c, const CallArg& a) {
                               (static_cast<T&>(c).*fn)(detail::convertArg<A>(a));
                             }});
    return *this;
  }
  template <class R>
  TypeBuilder& method(const std::string& name, R (T::*fn)() const) {
    info_.methods.push_back({name, ArgKind::None, {}, [fn](Component& c, const CallArg&) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  template <class R, class A>
  TypeBuilder& method(const std::string& name, R (T::*fn)(A) const) {
    info_.methods.push_back({name, detail::kindOf<A>(), {}, [fn](Component& c, const CallArg& a) {
                               (static_cast<T&>(c).*fn)(detail::convertArg<A>(a));
                             }});
    return *this;
  }
  // Everything registered for a base type (fields and methods), for subclasses.
  TypeBuilder& base(const std::string& baseName);

 private:
  TypeInfo& info_;
};

void copyBaseInto(TypeInfo& info, const std::string& baseName);
template <class T>
TypeBuilder<T>& TypeBuilder<T>::base(const std::string& baseName) {
  copyBaseInto(info_, baseName);
  return *this;
}

// Registers T under name: T must have `static void Bind(TypeBuilder<T>&)`.
// Registering the same type again changes nothing; another type under a name
// already taken is an error (scene files could not tell them apart).
template <class T>
void registerType(const std::string& name) {
  if (const TypeInfo* known = Registry::find(name)) {
    if (Registry::findType(typeid(T)) != known) throw std::logic_error("two component types under the name " + name);
    return;
  }
  TypeInfo& info = Registry::add(name);
  Registry::mapType(typeid(T), &info);
  info.create = [] {
    auto c = std::make_shared<T>();
    c->setHasUpdateInternal(overridesUpdate<T>());
    return std::static_pointer_cast<Component>(std::move(c));
  };
  TypeBuilder<T> b(info);
  T::Bind(b);
}

}  // namespace pf
