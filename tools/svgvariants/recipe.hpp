#pragma once
// Picture-variant recipes: the one place that knows how a recipe file turns
// into a list of pictures. Used by the svgvariants tool and by the asset test.
//
// A recipe (assets/art/recipes/*.json) is a list of jobs:
//
//   { "jobs": [ {
//       "template": "templates/cookie.svg",          // relative to assets/art/
//       "output":   "GameImages/DressingScene/Cookies/{flavour}/{shape:lower}",
//       "axes":     [ "@axes/flavours.json", { "ref": "axes/shapes.json", "only": ["Circle"] },
//                     { "name": "frame", "from": 1, "to": 6,
//                       "vars": { "angle": { "start": 0, "step": 60 },
//                                 "look":  ["a", "b", "c", "d", "e", "f"] } } ],
//       "vars":     { "size": 300 },                  // constants for every variant
//       "colors":   { "#ff00ff": "#c8793a" }          // fixed colour replacements
//   } ] }
//
// Every combination of the axes' values (their cartesian product) is one
// picture. An axis is inline ({"name", "values": [...]}, or a numeric range
// with "from"/"to") or a file of its own ("@path" or {"ref": path, "only": [...]}).
// An axis value has a "name" (what {axis} in the output becomes), "vars"
// (what {{var}} in the template becomes) and "colors" (placeholder colour ->
// colour). An axis may declare "placeholders": {"role": "#ff00ff", ...}; its
// values then name colours by role, and each value must give every role.
// A var whose value starts with "@file:" is replaced by that file's text
// (relative to assets/art/), so fragments of SVG can be shared.
//
// Instantiating a template replaces {{var}} tokens (repeatedly, so a var may
// hold further tokens), then placeholder colours (6-digit hex, any case).
// Unknown tokens and leftover placeholder colours are errors.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace svgv {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct RecipeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Binding {
  std::map<std::string, std::string> vars;
  std::map<std::string, std::string> colors;  // lower-case "#rrggbb" -> replacement
};

struct Variant {
  std::string resource;  // e.g. "GameImages/SelectionScene/Plain" (no extension)
  fs::path templ;        // template file
  Binding bind;
};

namespace detail {

inline std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

inline std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw RecipeError("cannot read " + p.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline Json readJson(const fs::path& p) {
  try {
    return Json::parse(readFile(p));
  } catch (const Json::exception& e) {
    throw RecipeError(p.string() + ": " + e.what());
  }
}

inline std::string formatNumber(double v) {
  if (std::fabs(v - std::round(v)) < 1e-9) return std::to_string(static_cast<long long>(std::llround(v)));
  std::ostringstream s;
  s.setf(std::ios::fixed);
  s.precision(4);
  s << v;
  std::string r = s.str();
  while (!r.empty() && r.back() == '0') r.pop_back();
  if (!r.empty() && r.back() == '.') r.pop_back();
  return r;
}

inline std::string scalar(const Json& j, const std::string& where) {
  if (j.is_string()) return j.get<std::string>();
  if (j.is_number()) return formatNumber(j.get<double>());
  if (j.is_boolean()) return j.get<bool>() ? "1" : "0";
  throw RecipeError(where + ": expected a text or a number");
}

inline bool isHexColor(const std::string& s) {
  if (s.size() != 7 || s[0] != '#') return false;
  return std::all_of(s.begin() + 1, s.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

struct Context {
  fs::path artDir;
  std::set<fs::path>* inputs = nullptr;
  fs::path use(const std::string& rel) const {
    fs::path p = artDir / rel;
    if (!fs::exists(p)) throw RecipeError("missing file " + p.string());
    if (inputs) inputs->insert(fs::weakly_canonical(p));
    return p;
  }
  std::string varValue(const Json& j, const std::string& where) const {
    std::string v = scalar(j, where);
    if (v.rfind("@file:", 0) == 0) return readFile(use(v.substr(6)));
    return v;
  }
};

struct AxisValue {
  std::string name;
  Binding bind;
};
struct Axis {
  std::string name;
  std::vector<AxisValue> values;
};

inline void readColors(const Json& j, const std::map<std::string, std::string>& roles, Binding& b,
                       const std::string& where) {
  if (!j.is_object()) throw RecipeError(where + ": \"colors\" must be an object");
  for (auto& [k, v] : j.items()) {
    std::string key = k;
    if (!isHexColor(key)) {
      auto it = roles.find(k);
      if (it == roles.end()) throw RecipeError(where + ": unknown colour role \"" + k + "\"");
      key = it->second;
    }
    std::string val = scalar(v, where);
    if (!isHexColor(val)) throw RecipeError(where + ": colour \"" + val + "\" is not #rrggbb");
    b.colors[lower(key)] = val;
  }
}

inline Axis rangeAxis(const Json& j, const Context& cx, const std::string& where) {
  Axis a;
  a.name = j.at("name").get<std::string>();
  int from = j.at("from").get<int>(), to = j.at("to").get<int>();
  if (to < from) throw RecipeError(where + ": empty range");
  for (int i = from; i <= to; ++i) {
    AxisValue v;
    v.name = std::to_string(i);
    v.bind.vars[a.name] = v.name;
    int k = i - from;
    if (j.contains("vars")) {
      for (auto& [var, rule] : j["vars"].items()) {
        if (rule.is_object()) {
          double start = rule.value("start", 0.0), step = rule.value("step", 0.0);
          v.bind.vars[var] = formatNumber(start + step * k);
        } else if (rule.is_array()) {
          if (static_cast<int>(rule.size()) != to - from + 1)
            throw RecipeError(where + ": var \"" + var + "\" needs one value per frame");
          v.bind.vars[var] = cx.varValue(rule[static_cast<size_t>(k)], where);
        } else {
          v.bind.vars[var] = cx.varValue(rule, where);
        }
      }
    }
    a.values.push_back(std::move(v));
  }
  return a;
}

inline Axis listAxis(const Json& j, const Context& cx, const std::string& where) {
  Axis a;
  a.name = j.at("name").get<std::string>();
  std::map<std::string, std::string> roles;
  if (j.contains("placeholders")) {
    for (auto& [role, hex] : j["placeholders"].items()) {
      std::string h = hex.get<std::string>();
      if (!isHexColor(h)) throw RecipeError(where + ": placeholder \"" + h + "\" is not #rrggbb");
      roles[role] = lower(h);
    }
  }
  for (const Json& vj : j.at("values")) {
    AxisValue v;
    v.name = vj.at("name").get<std::string>();
    std::string w = where + " value \"" + v.name + "\"";
    v.bind.vars[a.name] = v.name;
    if (vj.contains("vars"))
      for (auto& [var, val] : vj["vars"].items()) v.bind.vars[var] = cx.varValue(val, w);
    if (vj.contains("colors")) readColors(vj["colors"], roles, v.bind, w);
    for (auto& [role, hex] : roles)
      if (!v.bind.colors.count(hex)) throw RecipeError(w + ": no colour for role \"" + role + "\"");
    a.values.push_back(std::move(v));
  }
  if (a.values.empty()) throw RecipeError(where + ": axis \"" + a.name + "\" has no values");
  return a;
}

inline Axis readAxis(const Json& j, const Context& cx, const std::string& where) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (s.empty() || s[0] != '@') throw RecipeError(where + ": axis reference must start with @");
    return readAxis(Json{{"ref", s.substr(1)}}, cx, where);
  }
  if (!j.is_object()) throw RecipeError(where + ": an axis is a reference or an object");
  if (j.contains("ref")) {
    std::string rel = j["ref"].get<std::string>();
    Json file = readJson(cx.use(rel));
    Axis a = readAxis(file, cx, rel);
    if (j.contains("as")) {
      std::string as = j["as"].get<std::string>();
      for (auto& v : a.values) v.bind.vars[as] = v.name;
      a.name = as;
    }
    if (j.contains("only")) {
      std::vector<AxisValue> kept;
      for (const Json& o : j["only"]) {
        std::string want = o.get<std::string>();
        auto it = std::find_if(a.values.begin(), a.values.end(), [&](const AxisValue& v) { return v.name == want; });
        if (it == a.values.end()) throw RecipeError(where + ": \"" + want + "\" is not a value of " + rel);
        kept.push_back(*it);
      }
      a.values = std::move(kept);
    }
    return a;
  }
  if (j.contains("from")) return rangeAxis(j, cx, where);
  return listAxis(j, cx, where);
}

inline std::string expandOutput(const std::string& pattern, const std::map<std::string, std::string>& names,
                                const std::string& where) {
  std::string out;
  for (size_t i = 0; i < pattern.size();) {
    if (pattern[i] != '{') {
      out += pattern[i++];
      continue;
    }
    size_t end = pattern.find('}', i);
    if (end == std::string::npos) throw RecipeError(where + ": unclosed { in output");
    std::string key = pattern.substr(i + 1, end - i - 1);
    bool low = false;
    if (auto c = key.find(':'); c != std::string::npos) {
      if (key.substr(c + 1) != "lower") throw RecipeError(where + ": unknown output modifier in " + key);
      low = true;
      key = key.substr(0, c);
    }
    auto it = names.find(key);
    if (it == names.end()) throw RecipeError(where + ": output names unknown axis \"" + key + "\"");
    out += low ? lower(it->second) : it->second;
    i = end + 1;
  }
  return out;
}

}  // namespace detail

// Expands one recipe file into its variants. Every file read is added to
// *inputs (when given), so a build can depend on them.
inline std::vector<Variant> expand(const fs::path& artDir, const fs::path& recipeFile,
                                   std::set<fs::path>* inputs = nullptr) {
  using namespace detail;
  Context cx{artDir, inputs};
  if (inputs) inputs->insert(fs::weakly_canonical(recipeFile));
  Json r = readJson(recipeFile);
  std::vector<Json> jobs;
  if (r.contains("jobs"))
    for (const Json& j : r["jobs"]) jobs.push_back(j);
  else
    jobs.push_back(r);
  std::vector<Variant> out;
  std::set<std::string> seen;
  int jobNo = 0;
  for (const Json& job : jobs) {
    std::string where = recipeFile.filename().string() + " job " + std::to_string(++jobNo);
    try {
      Variant base;
      base.templ = cx.use(job.at("template").get<std::string>());
      std::string pattern = job.at("output").get<std::string>();
      if (job.contains("vars"))
        for (auto& [k, v] : job["vars"].items()) base.bind.vars[k] = cx.varValue(v, where);
      if (job.contains("colors")) readColors(job["colors"], {}, base.bind, where);
      std::vector<Axis> axes;
      if (job.contains("axes"))
        for (const Json& a : job["axes"]) axes.push_back(readAxis(a, cx, where));
      // Cartesian product, first axis outermost.
      std::vector<size_t> idx(axes.size(), 0);
      for (bool done = false; !done;) {
        Variant v = base;
        std::map<std::string, std::string> names;
        for (size_t a = 0; a < axes.size(); ++a) {
          const AxisValue& av = axes[a].values[idx[a]];
          names[axes[a].name] = av.name;
          for (auto& [k, val] : av.bind.vars) v.bind.vars[k] = val;
          for (auto& [k, val] : av.bind.colors) v.bind.colors[k] = val;
        }
        v.resource = expandOutput(pattern, names, where);
        if (!seen.insert(v.resource).second) throw RecipeError(where + ": output " + v.resource + " made twice");
        out.push_back(std::move(v));
        done = true;  // odometer step: the last axis turns fastest
        for (size_t a = axes.size(); a-- > 0;) {
          if (++idx[a] < axes[a].values.size()) {
            done = false;
            break;
          }
          idx[a] = 0;
        }
      }
    } catch (const Json::exception& e) {
      throw RecipeError(where + ": " + e.what());
    }
  }
  return out;
}

// The template text with the variant's tokens and colours filled in.
inline std::string instantiate(const std::string& text, const Binding& b, const std::string& where) {
  using namespace detail;
  std::string s = text;
  for (int pass = 0;; ++pass) {
    if (s.find("{{") == std::string::npos) break;
    if (pass == 8) throw RecipeError(where + ": tokens nest too deep");
    std::string o;
    for (size_t i = 0; i < s.size();) {
      if (s.compare(i, 2, "{{") != 0) {
        o += s[i++];
        continue;
      }
      size_t end = s.find("}}", i + 2);
      if (end == std::string::npos) throw RecipeError(where + ": unclosed {{");
      std::string key = s.substr(i + 2, end - i - 2);
      key.erase(0, key.find_first_not_of(' '));
      key.erase(key.find_last_not_of(' ') + 1);
      auto it = b.vars.find(key);
      if (it == b.vars.end()) throw RecipeError(where + ": unknown token {{" + key + "}}");
      o += it->second;
      i = end + 2;
    }
    s = std::move(o);
  }
  if (!b.colors.empty()) {
    std::string o;
    o.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
      if (s[i] == '#' && i + 7 <= s.size() && isHexColor(s.substr(i, 7))) {
        auto it = b.colors.find(lower(s.substr(i, 7)));
        if (it != b.colors.end()) {
          o += it->second;
          i += 7;
          continue;
        }
      }
      o += s[i++];
    }
    s = std::move(o);
  }
  if (s.find("<text") != std::string::npos) throw RecipeError(where + ": <text> is not drawn by the game");
  // Placeholder colours are the magenta family #ff00xx, never used as real art colours.
  const std::string low = lower(s);
  for (size_t p = low.find("#ff00"); p != std::string::npos; p = low.find("#ff00", p + 1))
    if (isHexColor(s.substr(p, 7))) throw RecipeError(where + ": placeholder colour " + s.substr(p, 7) + " left over");
  return s;
}

}  // namespace svgv
