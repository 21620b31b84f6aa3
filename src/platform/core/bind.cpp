/*
 * Turns JSON values from scene files into enum indices, numbers, vectors, colours and call
 * arguments, and converts stored call arguments to the parameter types of bound methods. The
 * readers test the shape of the JSON first and report a mismatch through ctx.fail(), which must
 * not return, since the conversions after it take the shape for granted. The arg functions serve
 * convertArg when a bound method is invoked, and they report nothing: a kind they do not convert
 * becomes null, zero, false or an empty text.
 */
#include "platform/core/bind.hpp"

#include <cctype>

#include "platform/core/prefab.hpp"

namespace pf {

namespace {

// Works byte by byte; the cast to unsigned char is needed because std::tolower is undefined for
// negative values other than EOF.
std::string lowered(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// "a, b or c"
std::string listed(const std::vector<std::string>& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += i + 1 == items.size() ? " or " : ", ";
    out += items[i];
  }
  return out;
}

std::string expectedEnum(const std::vector<std::string>& names, EnumSpelling how) {
  if (!how.names) {
    std::vector<std::string> numbered;
    for (std::size_t i = 0; i < names.size(); ++i) numbered.push_back(std::to_string(i) + " (" + names[i] + ")");
    return "expected " + listed(numbered);
  }
  std::string out = "expected " + listed(names);
  if (how.numbers) {
    // names must hold at least one entry here, as the unsigned subtraction would wrap on an empty
    // list.
    const std::size_t last = names.size() - 1;
    out += last == 1 ? " (0 or 1)" : " (0 to " + std::to_string(last) + ")";
  }
  return out;
}

}  // namespace

int readEnumIndex(const json& j, LoadContext& ctx, const std::vector<std::string>& names, EnumSpelling how) {
  const int count = static_cast<int>(names.size());
  if (how.numbers && j.is_number_integer()) {
    // Read wide so that a huge value cannot wrap into range: 4294967296 narrowed to int first
    // would pass as 0.
    const auto v = j.get<long long>();
    if (v >= 0 && v < count) return static_cast<int>(v);
  }
  if (how.names && j.is_string()) {
    const std::string text = j.get<std::string>();
    // The first match wins, so with anyCase a name differing only in case from an earlier one
    // can't be reached.
    for (int i = 0; i < count; ++i)
      if (text == names[i] || (how.anyCase && lowered(text) == lowered(names[i]))) return i;
    // The message names just the part after the last dot: "Tween.loop" becomes "loop".
    std::string field = ctx.field;
    const auto dot = field.rfind('.');
    if (dot != std::string::npos) field = field.substr(dot + 1);
    ctx.fail("unknown " + field + " '" + text + "': " + expectedEnum(names, how));
  }
  ctx.fail(expectedEnum(names, how));
  return 0;
}

float readNumber(const json& j, LoadContext& ctx) {
  if (!j.is_number()) ctx.fail("expected a number");
  return j.get<float>();
}

Vec2 readVec2(const json& j, LoadContext& ctx) {
  if (j.is_number()) return {j.get<float>(), j.get<float>()};
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) ctx.fail("expected [x, y]");
  return {j[0].get<float>(), j[1].get<float>()};
}

// A single number fills all three components, and a two-element list leaves z at 0.
Vec3 readVec3(const json& j, LoadContext& ctx) {
  if (j.is_number()) return {j.get<float>(), j.get<float>(), j.get<float>()};
  if (!j.is_array() || (j.size() != 2 && j.size() != 3)) ctx.fail("expected [x, y, z]");
  for (auto& v : j)
    if (!v.is_number()) ctx.fail("expected [x, y, z]");
  return {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : 0.0f};
}

Color readColor(const json& j, LoadContext& ctx) {
  if (j.is_string()) {
    // "#rrggbb" or "#rrggbbaa"
    std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      // Each pair of hex digits is scaled to 0..1, so "#ff0080" gives 1, 0 and about 0.502; list
      // components are taken unscaled.
      auto hex = [&](size_t i) { return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f; };
      try {
        return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
      } catch (...) {
      }
    }
    ctx.fail("expected a colour \"#rrggbb\" or [r, g, b, a]");
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) ctx.fail("expected a colour [r, g, b, a]");
  for (auto& v : j)
    if (!v.is_number()) ctx.fail("expected a colour [r, g, b, a]");
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
}

CallArg readCallArg(const json& j, LoadContext& ctx, const std::function<void(GameObject*)>& objectSetter) {
  if (j.is_null()) return {};
  if (j.is_boolean()) return j.get<bool>();
  // Must come before is_number(), which is also true for integers: 3 is kept as an int, 3.0 as a
  // float.
  if (j.is_number_integer()) return j.get<int>();
  if (j.is_number()) return j.get<float>();
  if (j.is_string()) return j.get<std::string>();
  if (j.is_object() && j.contains("object") && j["object"].is_string()) {
    // The object is looked up later, so the argument starts as an empty reference and objectSetter
    // receives the result.
    ctx.deferRef(j["object"].get<std::string>(), objectSetter);
    return Ref<GameObject>();
  }
  ctx.fail("expected an argument: a number, a text, true/false or {\"object\": path}");
}

namespace detail {
GameObject* argObject(const CallArg& a) {
  if (auto* r = std::get_if<Ref<GameObject>>(&a)) return r->get();
  if (auto* c = std::get_if<Ref<Component>>(&a)) return c->get() ? c->get()->gameObject() : nullptr;
  return nullptr;
}
// An object reference gives null here; convertArg then searches that object, since it knows the
// wanted type.
Component* argComponent(const CallArg& a) {
  if (auto* c = std::get_if<Ref<Component>>(&a)) return c->get();
  return nullptr;
}
int argInt(const CallArg& a) {
  if (auto* i = std::get_if<int>(&a)) return *i;
  // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
  if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
  if (auto* b = std::get_if<bool>(&a)) return *b ? 1 : 0;
  return 0;
}
float argFloat(const CallArg& a) {
  if (auto* f = std::get_if<float>(&a)) return *f;
  if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
  return 0;
}
// A float is not converted, so even 1.0 reads as false.
bool argBool(const CallArg& a) {
  if (auto* b = std::get_if<bool>(&a)) return *b;
  if (auto* i = std::get_if<int>(&a)) return *i != 0;
  return false;
}
std::string argText(const CallArg& a) {
  if (auto* s = std::get_if<std::string>(&a)) return *s;
  return {};
}
}  // namespace detail

}  // namespace pf
