/*
 * Plays a JSON script against a running engine and reports the first step that fails. Text is
 * parsed whole, then its steps run in order, with targets turned into pixels, input queued and
 * frames stepped so the game sees that input. Waiting is counted in the engine's unscaled time,
 * and two deadlines bound it: a budget that a step may move and a limit fixed when the script
 * starts. Other steps write the state of the scene, a picture or a draw report into the output
 * folder. Game code can add its own sections to the state dump through an engine service.
 */
#include "platform/app/driver.hpp"
#include "platform/app/timings.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/frames.hpp"
#include "platform/ui/draw_report.hpp"
#include "platform/render/picture.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/scene_draw.hpp"
#include "platform/services/settings.hpp"
#include "platform/ui/bound_event.hpp"
#include "platform/ui/button.hpp"
#include "platform/render/graphic.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/input.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/text.hpp"

namespace pf {

using json = nlohmann::json;

namespace {
// Held as a service of the engine, so setDumpSection and Driver::dump meet here without knowing
// each other.
struct DumpSections {
  std::map<std::string, std::function<std::string()>> byKey;
};

json vec(Vec3 v) { return json::array({v.x, v.y, v.z}); }
json vec(Vec2 v) { return json::array({v.x, v.y}); }

// Fields are written flat beside "t" and "kind", so a field with one of those names replaces the
// built-in value.
json eventJson(const Event& e) {
  json j;
  j["t"] = e.t;
  j["kind"] = e.kind;
  for (auto& [k, v] : e.fields) {
    const std::string& key = k;  // older compilers cannot capture a binding
    std::visit([&](auto&& x) { j[key] = x; }, v);
  }
  return j;
}

// Appends the object and then its children to one flat array, parents first. Inactive objects are
// listed too, unlike in drawOrder, so a reader has to look at "activeInHierarchy".
void dumpObject(GameObject& o, json& out) {
  json j;
  j["path"] = o.path();
  j["name"] = o.name();
  j["tag"] = o.tag();
  j["active"] = o.activeSelf();
  j["activeInHierarchy"] = o.activeInHierarchy();
  j["localPosition"] = vec(o.localPosition());
  j["localEuler"] = vec(o.localEuler());
  j["localScale"] = vec(o.localScale());
  j["worldPosition"] = vec(o.position());
  // An object without a rect still gets both keys: the x and y of its local position, and a size
  // of 0 by 0.
  j["anchoredPosition"] = o.hasRect() ? vec(o.anchoredPosition()) : vec(o.localPosition().xy());
  j["size"] = o.hasRect() ? vec(o.size()) : json::array({0, 0});
  json sprite = nullptr;
  json color = json::array({1, 1, 1, 1});
  if (auto* img = o.getComponent<Image>()) {
    if (img->sprite && !img->sprite->path().empty()) sprite = img->sprite->path();
    color = json::array({img->color.r, img->color.g, img->color.b, img->color.a});
  } else {
    // Without an Image, the first component that offers a colour decides; if none does, the white
    // set above stays.
    for (auto& c : o.components())
      if (Color* col = c->graphicColor()) {
        color = json::array({col->r, col->g, col->b, col->a});
        break;
      }
  }
  j["sprite"] = sprite;
  j["color"] = color;
  json comps = json::array();
  for (auto& c : o.components()) comps.push_back(c->typeName().empty() ? std::string("?") : c->typeName());
  j["components"] = comps;
  out.push_back(std::move(j));
  for (auto& ch : o.children()) dumpObject(*ch, out);
}

// Draw order position of every object, so "top-most" can be decided.
std::vector<GameObject*> drawOrder() {
  // Parents come before their children and siblings keep their order, so a later entry counts as
  // drawn over an earlier one. An inactive or destroyed object drops its whole subtree.
  std::vector<GameObject*> order;
  std::function<void(GameObject&)> walk = [&](GameObject& o) {
    if (!o.activeSelf() || o.destroyed()) return;
    order.push_back(&o);
    for (auto& c : o.children()) walk(*c);
  };
  for (GameObject* r : Engine::current().roots()) walk(*r);
  return order;
}

// A null want accepts any argument. A string matches a text argument or the name of a referenced
// object, and a null reference never matches. Arrays and objects match nothing.
bool argMatches(const BoundCall& call, const json& want) {
  if (want.is_null()) return true;
  const CallArg& a = call.arg;
  if (want.is_string()) {
    if (auto* s = std::get_if<std::string>(&a)) return *s == want.get<std::string>();
    if (auto* r = std::get_if<Ref<GameObject>>(&a)) return r->get() && r->get()->name() == want.get<std::string>();
    return false;
  }
  if (want.is_number()) {
    // Numbers compare as doubles with a little slack. A wanted 2.0 matches the int 2 but 2.5 does
    // not; a float holding 0.1 differs from the double 0.1 in its last digits, so an exact test
    // would refuse it.
    if (auto* i = std::get_if<int>(&a)) return std::fabs(*i - want.get<double>()) < 1e-6;
    if (auto* f = std::get_if<float>(&a)) return std::fabs(*f - want.get<double>()) < 1e-4;
    return false;
  }
  if (want.is_boolean()) {
    if (auto* b = std::get_if<bool>(&a)) return *b == want.get<bool>();
    return false;
  }
  return false;
}

bool callsMethod(const BoundEvent& ev, const std::string& cls, const std::string& method, const json& arg) {
  for (auto& call : ev.calls())
    if (call.component == cls && call.method == method && argMatches(call, arg)) return true;
  return false;
}

// Not derived from std::exception, so the nesting failure gets its own catch and message in
// runText.
struct TooDeep {};
// A null value that stands for a missing "arg", which argMatches takes as "any argument".
const json kNoArg;

// A piece of a script for a reason: short, and never more than one line.
std::string shortText(const json& j) {
  // The replace handler keeps dump from throwing on bytes that are not UTF-8. Long text is cut to
  // 117 bytes plus three dots, 120 in all.
  std::string t = j.dump(-1, ' ', false, json::error_handler_t::replace);
  if (t.size() > 120) t = t.substr(0, 117) + "...";
  return t;
}

// Stream formatting gives "30" where std::to_string would give "30.000000".
std::string seconds(double s) {
  std::ostringstream o;
  o << s;
  return o.str();
}

// A dump or screenshot name: one plain file name, nothing that walks elsewhere.
bool plainName(const std::string& n) {
  return !n.empty() && n.size() < 200 && n.find('/') == std::string::npos && n.find('\\') == std::string::npos &&
         n != "." && n != ".." && n.find('\0') == std::string::npos;
}

}  // namespace

// The callback runs at each dump, not now, and must return valid JSON text, since dump parses it.
// Setting a key again replaces its callback. Avoid the built-in keys: a section named "scene"
// would replace that value, while one named "objects" would be overwritten.
void setDumpSection(const std::string& key, std::function<std::string()> jsonObject) {
  Engine::current().service<DumpSections>().byKey[key] = std::move(jsonObject);
}

Driver::Driver(Engine& engine, float step, std::string outDir) : engine_(engine), step_(step), out_(std::move(outDir)) {}

void Driver::frame() { timedStep(engine_, step_); }

void Driver::framesFor(double seconds) {
  // Runs whole frames until the time is reached, so with a step of 0.25 s a wait of 0.6 s takes
  // three. The tiny slack avoids an extra frame when rounding leaves the clock a hair short of the
  // end. Zero seconds run no frame.
  const double end = engine_.unscaledTime() + seconds - 1e-9;
  while (engine_.unscaledTime() < end && !engine_.quitRequested()) frame();
}

// Returns 0 when the script ran through or was ended by a quit, and 2 on failure, the same as
// runText.
int Driver::runFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    failure_ = "cannot read script " + path;
    std::fprintf(stderr, "%s\n", failure_.c_str());
    return 2;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return runText(ss.str());
}

// Each stage runs only while failure_ is empty, and the first failure ends the script. failure_ is
// not cleared here, so a Driver that has failed runs no further steps. An empty array succeeds.
int Driver::runText(const std::string& text) {
  json script;
  try {
    // Nesting is refused while reading, before anything walks the tree.
    script = json::parse(text, [](int depth, json::parse_event_t, json&) {
      // Throwing stops the parse at once; returning false would only drop the value and read on.
      if (depth > kMaxNesting) throw TooDeep();
      return true;
    });
  } catch (const TooDeep&) {
    failure_ = "script nests deeper than " + std::to_string(kMaxNesting) + " levels";
  } catch (const std::exception& ex) {
    failure_ = std::string("script is not valid JSON: ") + ex.what();
  }
  if (failure_.empty() && !script.is_array()) failure_ = "a script is a JSON array of steps";
  if (failure_.empty()) {
    std::error_code ec;
    // An error here does not end the script; a later step that cannot write its file fails with
    // its own reason.
    std::filesystem::create_directories(out_, ec);
    // budgetEnd_ can be moved by a "timeout" step, but limitEnd_ stays put for the whole script
    // and caps it.
    budgetSeconds_ = std::min(kDefaultTimeout, limit_);
    budgetEnd_ = engine_.unscaledTime() + budgetSeconds_;
    limitEnd_ = engine_.unscaledTime() + limit_;
    for (size_t i = 0; i < script.size() && !engine_.quitRequested(); ++i) {
      std::string why;
      // A quit from outside (a signal) in the middle of a step ends the script as a quit step does.
      if (!runStep(&script[i], why) && !engine_.quitRequested()) {
        // Steps are counted from 1 in the message, so the first entry of the array is "step 1".
        failure_ = "step " + std::to_string(i + 1) + ": " + why;
        break;
      }
    }
  }
  if (!failure_.empty()) {
    // One line, whole: no NUL or stray byte in a name cuts or garbles it.
    failure_ = printable(failure_);
    std::fprintf(stderr, "%s\n", failure_.c_str());
    return 2;
  }
  return 0;
}

// tp must point to a json value, as the cast is unchecked. A target is a pixel pair, a path,
// {"name": ...} or {"bound": "Class.Method"}. On true px is set; on false why holds the reason.
// Objects are looked up afresh on each call, so the pixel fits the scene as it is now.
bool Driver::resolveTarget(const void* tp, Vec2& px, std::string& why) const {
  const json& t = *static_cast<const json*>(tp);
  if (t.is_array() && t.size() == 2 && t[0].is_number() && t[1].is_number()) {
    px = {t[0].get<float>(), t[1].get<float>()};
    return true;
  }
  GameObject* target = nullptr;
  if (t.is_string()) {
    const std::string path = t.get<std::string>();
    const size_t slash = path.find('/');
    // "Canvas/Menu/Play" looks for a root named "Canvas" and asks it for "Menu/Play". Several
    // roots may share a name, so the search goes on when one of them has no such active object.
    // Here the first match wins, while names and bound calls take the last drawn.
    const std::string first = path.substr(0, slash);
    for (GameObject* r : engine_.roots()) {
      if (r->name() != first || r->destroyed()) continue;
      GameObject* f = slash == std::string::npos ? r : r->find(path.substr(slash + 1));
      if (f && f->activeInHierarchy()) {
        target = f;
        break;
      }
    }
    if (!target) {
      why = "unknown target " + printable(path);
      return false;
    }
  } else if (t.is_object() && t.contains("name") && t["name"].is_string()) {
    const std::string name = t["name"].get<std::string>();
    for (GameObject* o : drawOrder())
      if (o->name() == name && o->activeInHierarchy()) target = o;  // the last drawn is top-most
    if (!target) {
      why = "no active object named " + printable(name);
      return false;
    }
  } else if (t.is_object() && t.contains("bound") && t["bound"].is_string()) {
    const std::string bound = t["bound"].get<std::string>();
    // Splits at the first dot, so "A.B.C" means class "A" and method "B.C".
    const size_t dot = bound.find('.');
    if (dot == std::string::npos) {
      why = "a bound target is \"Class.Method\"";
      return false;
    }
    const std::string cls = bound.substr(0, dot), method = bound.substr(dot + 1);
    const json& arg = t.contains("arg") ? t["arg"] : kNoArg;
    for (GameObject* o : drawOrder()) {
      if (!o->activeInHierarchy()) continue;
      for (auto& c : o->components()) {
        // Disabled components and buttons that are not interactable are passed over, so the step
        // fails with a reason instead of picking one of them.
        if (!c->isActiveAndEnabled()) continue;
        auto* src = dynamic_cast<BoundEventSource*>(c.get());
        if (!src) continue;
        if (auto* b = dynamic_cast<Button*>(c.get()); b && !b->isInteractable()) continue;
        std::vector<std::pair<std::string, const BoundEvent*>> events;
        src->boundEvents(events);
        for (auto& [field, ev] : events)
          if (callsMethod(*ev, cls, method, arg)) target = o;  // the last drawn is top-most
      }
    }
    if (!target) {
      why = "no control calls " + printable(bound) + (arg.is_null() ? "" : " with " + shortText(arg));
      return false;
    }
  } else {
    why = "bad target " + shortText(t);
    return false;
  }
  px = screenCentre(*target);
  return true;
}

Vec2 screenCentre(const GameObject& target) {
  // The centre of what it shows on screen, else of its shape, else its position.
  DrawList scratch;
  // The draw list is never drawn; it is there because a context needs one. The object's own
  // transform has to be added before corners is called, which is given nothing but a local
  // rectangle.
  DrawContext ctx{scratch, Screen::width(), Screen::height(), worldToPixelMatrix(), {}};
  ctx.objectToPixel = ctx.worldToPixel * target.localToWorld();
  if (target.hasRect()) {
    LocalRect r = target.localRect();
    Corners q = ctx.corners(r.x, r.y, r.w, r.h);
    // The midpoint of two opposite corners stays the centre when the object is rotated: (100, 200)
    // and (300, 260) give (200, 230).
    return {(q.tl.x + q.br.x) / 2, (q.tl.y + q.br.y) / 2};
  }
  for (auto& c : target.components())
    if (auto* d = dynamic_cast<Drawable*>(c.get())) {
      Corners q;
      if (d->screenQuad(ctx, q)) return {(q.tl.x + q.br.x) / 2, (q.tl.y + q.br.y) / 2};
    }
  Vec3 p = ctx.worldToPixel.apply(target.position());
  return {p.x, p.y};
}

// The first known key in the chain below picks the step, so their order matters when an object
// holds several. Returns false with a reason in why; a quit during a wait is not a failure, and
// runText's loop then stops.
bool Driver::runStep(const void* sp, std::string& why) {
  const json& s = *static_cast<const json*>(sp);
  if (!s.is_object()) {
    why = "a step is a JSON object";
    return false;
  }
  Input& input = engine_.service<Input>();
  // Refuses a missing, non-numeric or negative value and leaves out untouched; zero passes.
  auto number = [&](const char* key, double& out) {
    if (!s.contains(key) || !s[key].is_number() || s[key].get<double>() < 0) {
      why = std::string("\"") + key + "\" needs a number of seconds";
      return false;
    }
    out = s[key].get<double>();
    return true;
  };
  // Frames never run past the script's timeout, however long a step asks for.
  auto left = [&] { return std::max(0.0, budgetEnd_ - engine_.unscaledTime()); };
  // Returns false so that a caller can set the reason and leave the step in one statement.
  auto ranOut = [&] {
    why = "the script's timeout of " + seconds(budgetSeconds_) + " s ran out";
    return false;
  };
  Vec2 px;
  if (s.contains("wait")) {
    double secs;
    if (!number("wait", secs)) return false;
    // A wait that is too long still uses up the budget before failing: with 10 s left, a wait of
    // 15 s runs 10 s of frames and then reports the timeout.
    if (secs > left()) {
      framesFor(left());
      return ranOut();
    }
    framesFor(secs);
  } else if (s.contains("until")) {
    const json& u = s["until"];
    if (!u.is_object() || !u.contains("scene") || !u["scene"].is_string()) {
      why = "\"until\" needs {\"scene\": NAME}";
      return false;
    }
    double timeout = 30;
    if (s.contains("timeout") && !number("timeout", timeout)) return false;
    const std::string name = u["scene"].get<std::string>();
    // Remembers which deadline comes first, so the reason names the right one. With a step timeout
    // of 30 s and 12 s left, the loop ends after 12 s and blames the script's timeout.
    const bool cut = timeout > left();
    const double end = engine_.unscaledTime() + std::min(timeout, left());
    // Started: loaded, and its first frame has run.
    while (!(engine_.scenes().activeName() == name && !engine_.scenes().loadPending() &&
             engine_.scenes().loadedFrame() < engine_.frameCount())) {
      // Tested after the scene condition, so a scene that starts on the very last frame still
      // counts. One that has already started needs no frame at all.
      if (engine_.unscaledTime() >= end || engine_.quitRequested()) {
        if (cut && !engine_.quitRequested()) return ranOut();
        why = "timeout waiting for scene " + printable(name);
        return false;
      }
      frame();
    }
  } else if (s.contains("tap")) {
    if (!resolveTarget(&s["tap"], px, why)) return false;
    // Press and release go into separate frames, so the game sees the pointer held in between.
    // Both use the pixel found before the press, even if the target moves meanwhile.
    input.queueDown(px);
    frame();
    input.queueUp(px);
    frame();
  } else if (s.contains("down") || s.contains("move") || s.contains("up")) {
    // Each of these queues one event and runs one frame. A "down" is not released here, so the
    // script must send its own "up".
    const char* key = s.contains("down") ? "down" : (s.contains("move") ? "move" : "up");
    if (!resolveTarget(&s[key], px, why)) return false;
    if (key[0] == 'd') input.queueDown(px);
    else if (key[0] == 'm') input.queueMove(px);
    else input.queueUp(px);
    frame();
  } else if (s.contains("drag")) {
    Vec2 to;
    if (!resolveTarget(&s["drag"], px, why)) return false;
    if (!s.contains("to")) {
      why = "\"drag\" needs \"to\"";
      return false;
    }
    // Both ends and the duration are checked before the press, so a bad step never leaves the
    // pointer held down.
    if (!resolveTarget(&s["to"], to, why)) return false;
    double secs = 0.5;
    if (s.contains("seconds") && !number("seconds", secs)) return false;
    // Unlike a wait, a drag that does not fit the budget is refused whole rather than stopped
    // halfway.
    if (secs > left()) return ranOut();
    // The pointer is released unless "release" is exactly false; a value that is not a boolean
    // counts as true.
    const bool release = !s.contains("release") || !s["release"].is_boolean() || s["release"].get<bool>();
    input.queueDown(px);
    frame();
    // One move per frame: 0.5 s at a step of 0.02 s gives 25. At least one is made, so a drag of
    // zero seconds still reaches its end, where f is exactly 1.
    const int n = std::max(1, static_cast<int>(std::lround(secs / step_)));
    for (int i = 1; i <= n; ++i) {
      const float f = static_cast<float>(i) / static_cast<float>(n);
      input.queueMove(px + (to - px) * f);
      frame();
    }
    if (release) {
      input.queueUp(to);
      frame();
    }
  } else if (s.contains("key")) {
    if (!s["key"].is_string()) {
      why = "\"key\" needs a key name";
      return false;
    }
    input.queueKey(s["key"].get<std::string>());
    frame();
  } else if (s.contains("dump")) {
    if (!s["dump"].is_string() || !plainName(s["dump"].get<std::string>())) {
      why = "\"dump\" needs a plain file name";
      return false;
    }
    std::ofstream f(std::filesystem::path(out_) / (s["dump"].get<std::string>() + ".json"));
    f << dump();
    // A file that could not be opened leaves the stream failed as well, so this one test covers
    // that case too.
    if (!f) {
      why = "cannot write the dump";
      return false;
    }
  } else if (s.contains("screenshot")) {
    if (!s["screenshot"].is_string() || !plainName(s["screenshot"].get<std::string>())) {
      why = "\"screenshot\" needs a plain file name";
      return false;
    }
    Frames& frames = engine_.service<Frames>();
    if (!frames.renderer) {
      why = "no renderer for a screenshot";
      return false;
    }
    auto rgb = frames.captureRGB(0, 0, Screen::width(), Screen::height());
    std::string name = s["screenshot"].get<std::string>();
    // "menu" becomes "menu.png" and "menu.png" stays as it is. The length test comes first because
    // size() - 4 would wrap around on a shorter name and make substr throw.
    if (name.size() < 4 || name.substr(name.size() - 4) != ".png") name += ".png";
    if (!savePng((std::filesystem::path(out_) / name).string(), rgb, Screen::width(), Screen::height())) {
      why = "cannot write the screenshot";
      return false;
    }
  } else if (s.contains("drawReport")) {
    if (!s["drawReport"].is_string() || !plainName(s["drawReport"].get<std::string>()) || !engine_.service<Frames>().renderer) {
      why = "\"drawReport\" needs a plain file name and a renderer";
      return false;
    }
    std::ofstream f(std::filesystem::path(out_) / (s["drawReport"].get<std::string>() + ".json"));
    // A missing or non-integer "rounds" means 5; other values are held within 1 to 50.
    const int rounds = s.contains("rounds") && s["rounds"].is_number_integer() ? s["rounds"].get<int>() : 5;
    f << drawReport(*engine_.service<Frames>().renderer, std::clamp(rounds, 1, 50)) << "\n";
    if (!f) {
      why = "cannot write the draw report";
      return false;
    }
  } else if (s.contains("timeout") && s.size() == 1) {
    double secs;
    if (!number("timeout", secs)) return false;
    // The new budget counts from now, not from the start of the script. With the limit 100 s away,
    // a timeout of 200 s is cut to 100 s, and budgetSeconds_ takes the cut value so that the
    // message tells the truth.
    budgetEnd_ = std::min(engine_.unscaledTime() + secs, limitEnd_);
    budgetSeconds_ = budgetEnd_ - engine_.unscaledTime();
  } else if (s.contains("quit")) {
    if (!s["quit"].is_boolean()) {
      why = "\"quit\" needs true or false";
      return false;
    }
    // false is accepted and does nothing. After true, the loop in runText starts no further step.
    if (s["quit"].get<bool>()) engine_.quit();
  } else {
    why = "unknown step " + shortText(s);
    return false;
  }
  return true;
}

std::string Driver::dump() const {
  json d;
  d["time"] = engine_.time();
  d["unscaledTime"] = engine_.unscaledTime();
  d["frame"] = engine_.frameCount();
  d["scene"] = engine_.scenes().activeName();
  d["timeScale"] = engine_.timeScale();
  if (auto* sections = engine_.findService<DumpSections>())
    for (auto& [key, section] : sections->byKey) d[key] = json::parse(section());
  // Starting from an explicit object or array makes an empty set come out as {} or [] rather than
  // null.
  json settings = json::object();
  for (auto& [k, v] : Settings::all()) {
    const std::string& key = k;  // older compilers cannot capture a binding
    std::visit([&](auto&& x) { settings[key] = x; }, v);
  }
  d["settings"] = settings;
  json objects = json::array();
  for (GameObject* r : engine_.roots()) dumpObject(*r, objects);
  d["objects"] = objects;
  json events = json::array();
  for (auto& e : Events::all()) events.push_back(eventJson(e));
  d["events"] = events;
  d["eventsDropped"] = Events::dropped();
  // Every text the game keeps is UTF-8; should one slip through, the dump
  // still gets written rather than thrown away.
  return d.dump(1, ' ', false, json::error_handler_t::replace);
}

}  // namespace pf
