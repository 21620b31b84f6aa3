/*
 * Builds trees of game objects from JSON or from live objects and swaps the active scene. Scene
 * files and templates share one path: a description is applied to an object and recurses into its
 * children, with a LoadContext carrying the current file, object path and field for error
 * messages. References queued as fixups are resolved once the whole tree exists, and only then is
 * the tree placed and woken, so a failed load leaves the world as it was. Scene requests wait in a
 * single pending slot until they are processed.
 */
#include "platform/core/scene.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/load_context.hpp"
#include "platform/core/log.hpp"
#include "platform/core/prefab.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/bind.hpp"

namespace pf {

namespace {
// The content hooks are optional: with none set, the result is the same as for a missing file.
std::optional<std::string> contentText(const std::string& path) {
  auto& c = Engine::current().content();
  return c.text ? c.text(path) : std::nullopt;
}
std::shared_ptr<const Prefab> contentPrefab(const std::string& path) {
  auto& c = Engine::current().content();
  return c.prefab ? c.prefab(path) : nullptr;
}
}  // namespace

// ---- Scene ----

void Scene::addRoot(std::shared_ptr<GameObject> o, int index) {
  // A negative index, or one past the end, appends: with three roots, -1 and 5 both become 3,
  // while 1 inserts after the first root.
  o->setSceneInternal(this);
  if (index < 0 || index > static_cast<int>(roots_.size())) index = static_cast<int>(roots_.size());
  roots_.insert(roots_.begin() + index, std::move(o));
}

std::shared_ptr<GameObject> Scene::removeRoot(GameObject* o) {
  for (auto it = roots_.begin(); it != roots_.end(); ++it)
    if (it->get() == o) {
      // Takes a share before the erase, since the list may hold the last one and the object is
      // still used below and returned.
      auto keep = *it;
      roots_.erase(it);
      keep->setSceneInternal(nullptr);
      return keep;
    }
  return nullptr;
}

int Scene::rootIndex(const GameObject* o) const {
  for (size_t i = 0; i < roots_.size(); ++i)
    if (roots_[i].get() == o) return static_cast<int>(i);
  return -1;
}

const char* loadHowName(LoadHow h) {
  switch (h) {
    case LoadHow::Direct: return "direct";
    case LoadHow::Loading: return "loading";
    case LoadHow::Reload: return "reload";
  }
  return "direct";
}

// ---- Load context ----

std::string LoadContext::where() const {
  // Empty parts are left out; a full result reads like "Scenes/a.json: object 'Menu/Title': field
  // 'rect.pos'".
  std::string w = file;
  if (!objectPath.empty()) w += ": object '" + objectPath + "'";
  if (!field.empty()) w += ": field '" + field + "'";
  return w;
}

// Never returns, so callers go on without a check. The message uses the context as it stands now,
// which is why callers set field and objectPath before they read a value.
void LoadContext::fail(const std::string& what) const { throw LoadError(where() + ": " + what); }

// Looks below b first, then from the roots. With b set, "" and "." mean b itself and "./X" means
// "X". Otherwise "A/B/C" picks a root named "A" and searches it for "B/C"; if that fails, the next
// root of the same name is tried.
GameObject* LoadContext::resolve(const std::string& path, GameObject* b) const {
  if (b) {
    if (path.empty() || path == ".") return b;
    std::string p = path.rfind("./", 0) == 0 ? path.substr(2) : path;
    if (GameObject* f = b->find(p)) return f != b || p.empty() ? f : nullptr;
  }
  const size_t slash = path.find('/');
  const std::string first = path.substr(0, slash);
  for (GameObject* r : roots) {
    if (r->name() != first) continue;
    if (slash == std::string::npos) return r;
    if (GameObject* f = r->find(path.substr(slash + 1))) return f;
  }
  return nullptr;
}

// ---- Reading files ----

namespace {
// Far deeper than the deepest objects allowed (two levels each, and their
// fields): a file nested deeper is refused while it is read, before anything
// copies or walks it.
constexpr int kMaxJsonDepth = 4 * LoadContext::kMaxDepth;
// Thrown out of the parse callback to stop reading at once, and turned into a message in readJson.
struct TooDeep {};

// The file's JSON, or why not ("not valid JSON: ...").
std::optional<json> readJson(const std::string& text, std::string& why) {
  try {
    return json::parse(text, [](int depth, json::parse_event_t, json&) {
      if (depth > kMaxJsonDepth) throw TooDeep();
      return true;
    });
  } catch (const TooDeep&) {
    why = "nested more than " + std::to_string(kMaxJsonDepth) + " levels deep";
  } catch (const std::exception& ex) {
    why = std::string("not valid JSON: ") + ex.what();
  }
  return std::nullopt;
}
}  // namespace

// ---- Prefab ----

std::shared_ptr<const Prefab> Prefab::fromText(const std::string& name, const std::string& text, std::string* error) {
  auto j = std::make_shared<json>();
  std::string why;
  auto parsed = readJson(text, why);
  if (!parsed) {
    if (error) *error = name + ": " + why;
    return nullptr;
  }
  *j = std::move(*parsed);
  if (!j->is_object()) {
    if (error) *error = name + ": a template is one object description";
    return nullptr;
  }
  auto p = std::shared_ptr<Prefab>(new Prefab());
  p->path_ = name;
  // The untyped pointer keeps the deleter of the json it came from, so the value is still
  // destroyed properly. Readers of description() must cast back to exactly this type.
  p->json_ = j;
  return p;
}

// A file that can't be opened yields empty text, which is refused as invalid JSON, so it is logged
// the same way. The resource path plus ".json" becomes the template's path(), which error messages
// and the check for self-placing templates use.
std::shared_ptr<const Prefab> Prefab::parse(const std::string& resourcePath, const std::string& filePath) {
  std::ifstream in(filePath, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string err;
  auto p = fromText(resourcePath + ".json", ss.str(), &err);
  if (!p) Log::error(err);
  return p;
}

// ---- Building objects from descriptions ----

namespace {

// applyDescription refuses keys that aren't listed here, so a new key has to be added in both
// places. "comment" is accepted and has no effect.
const std::set<std::string> kObjectKeys = {"name", "tag", "active", "rect", "position", "rotation", "scale",
                                           "components", "children", "template", "overrides", "comment"};

// The k-th entry of a type patches the k-th component of that type the object
// already has (from its template); beyond those, entries add components.
void applyComponents(GameObject& o, const json& list, LoadContext& ctx) {
  if (!list.is_array()) ctx.fail("\"components\" must be a list");
  std::map<const TypeInfo*, int> seen;
  for (auto& entry : list) {
    ctx.field.clear();
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
      ctx.fail("a component needs a \"type\"");
    const std::string type = entry["type"].get<std::string>();
    const TypeInfo* info = Registry::find(type);
    if (!info) ctx.fail("unknown component type " + type);
    Component* c = nullptr;
    // k counts the earlier entries of this type, and the loop passes over that many matching
    // components. If the template gave one such component and the list has two entries, the first
    // has k = 0 and patches it; the second has k = 1, finds no further match and adds a new one.
    int k = seen[info]++;
    for (auto& existing : o.components())
      if (existing->typeInfo() == info && k-- == 0) {
        c = existing.get();
        break;
      }
    if (!c) {
      auto made = info->create();
      // The type is set here because the matching loop above compares typeInfo() when later
      // entries come. c is taken before the move; from then on the object owns the component.
      made->setTypeInternal(info);
      c = made.get();
      o.attach(std::move(made));
    }
    for (auto& [key, value] : entry.items()) {
      if (key == "type" || key == "comment") continue;
      ctx.field = type + "." + key;
      // Handled before the field lookup, so a registered field with this name is not reached from
      // a description.
      if (key == "enabled") {
        if (!value.is_boolean()) ctx.fail("expected true or false");
        c->setEnabled(value.get<bool>());
        continue;
      }
      const FieldInfo* f = info->field(key);
      if (!f) ctx.fail("unknown field");
      f->set(*c, &value, ctx);
    }
    ctx.field.clear();
  }
}

std::shared_ptr<GameObject> buildObject(const json& d, LoadContext& ctx, GameObject* parent);

// One more level of objects (or one more template) while it lives.
class Nesting {
 public:
  // At the limit this throws before the object exists, so the destructor doesn't take the step
  // back. The context is dropped with the failed load, so the count no longer matters.
  explicit Nesting(LoadContext& ctx) : ctx_(ctx) {
    if (++ctx_.depth > LoadContext::kMaxDepth)
      ctx_.fail("objects nested more than " + std::to_string(LoadContext::kMaxDepth) + " deep");
  }
  ~Nesting() { --ctx_.depth; }
  Nesting(const Nesting&) = delete;
  Nesting& operator=(const Nesting&) = delete;

 private:
  LoadContext& ctx_;
};

// Keeps the stack of template files being built and refuses one that is already on it, which would
// recurse without end. If A places B and B places A, the message shows "A > B > A". Using one
// template for several siblings is fine, since each leaves the stack when it is done.
class Building {
 public:
  Building(LoadContext& ctx, const std::string& templateFile) : ctx_(ctx) {
    if (std::find(ctx.building.begin(), ctx.building.end(), templateFile) != ctx.building.end()) {
      std::string chain;
      for (auto& f : ctx.building) chain += f + " > ";
      ctx.fail("the template places itself (" + chain + templateFile + ")");
    }
    ctx.building.push_back(templateFile);
  }
  ~Building() { ctx_.building.pop_back(); }
  Building(const Building&) = delete;
  Building& operator=(const Building&) = delete;

 private:
  LoadContext& ctx_;
};

// Sets what a description says on an existing object (new objects and template patches).
void applyDescription(GameObject& o, const json& d, LoadContext& ctx) {
  if (!d.is_object()) ctx.fail("an object description must be a JSON object");
  // Checks every key before applying any, so a misspelled key fails the load before this
  // description has changed the object.
  for (auto& [key, v] : d.items())
    if (!kObjectKeys.count(key)) {
      ctx.field = key;
      ctx.fail("unknown key");
    }
  auto field = [&](const char* k) { ctx.field = k; };
  if (d.contains("name")) {
    field("name");
    if (!d["name"].is_string()) ctx.fail("expected a text");
    o.setName(d["name"].get<std::string>());
  }
  if (d.contains("tag")) {
    field("tag");
    if (!d["tag"].is_string()) ctx.fail("expected a text");
    o.setTag(d["tag"].get<std::string>());
  }
  if (d.contains("rect")) {
    field("rect");
    const json& r = d["rect"];
    if (!r.is_object()) ctx.fail("expected {anchorMin, anchorMax, pivot, pos, size}");
    // A new rectangle starts on its anchors; what a template placed stays.
    const bool fresh = !o.hasRect();
    // makeRect() comes after hasRect() has been read, or a new rectangle could not be told from
    // one the template placed.
    o.makeRect();
    RectTransform& rt = o.rectTransform();
    if (fresh) rt.anchoredPosition = {0, 0};
    // The JSON object yields its keys in sorted order, so "anchor" sets both corners first and
    // "anchorMax" or "anchorMin" can then change one of them.
    for (auto& [k, v] : r.items()) {
      ctx.field = "rect." + k;
      if (k == "anchorMin") rt.anchorMin = readVec2(v, ctx);
      else if (k == "anchorMax") rt.anchorMax = readVec2(v, ctx);
      else if (k == "anchor") rt.anchorMin = rt.anchorMax = readVec2(v, ctx);
      else if (k == "pivot") rt.pivot = readVec2(v, ctx);
      else if (k == "pos") rt.anchoredPosition = readVec2(v, ctx);
      else if (k == "size") rt.sizeDelta = readVec2(v, ctx);
      else if (k == "z") {
        // Depth is kept in the local position, not in the rectangle; the position is read back
        // first so that x and y stay as they are.
        Vec3 p = o.localPosition();
        p.z = readNumber(v, ctx);
        o.setLocalPosition(p);
      } else ctx.fail("unknown key");
    }
  }
  if (d.contains("position")) {
    field("position");
    o.setLocalPosition(readVec3(d["position"], ctx));
  }
  if (d.contains("rotation")) {
    field("rotation");
    const json& r = d["rotation"];
    // A plain number turns the object about z: 90 becomes {0, 0, 90}.
    o.setLocalEuler(r.is_number() ? Vec3{0, 0, r.get<float>()} : readVec3(r, ctx));
  }
  if (d.contains("scale")) {
    field("scale");
    o.setLocalScale(readVec3(d["scale"], ctx));
  }
  if (d.contains("active")) {
    field("active");
    if (!d["active"].is_boolean()) ctx.fail("expected true or false");
    o.setActive(d["active"].get<bool>());
  }
  ctx.field.clear();
  if (d.contains("components")) applyComponents(o, d["components"], ctx);
  if (d.contains("children")) {
    ctx.field = "children";
    if (!d["children"].is_array()) ctx.fail("expected a list");
    ctx.field.clear();
    const std::string here = ctx.objectPath;
    for (auto& ch : d["children"]) {
      // The child is attached to o before it is filled in, so o owns it and the returned pointer
      // can be dropped.
      buildObject(ch, ctx, &o);
      ctx.objectPath = here;
    }
  }
}

// Builds a template's tree below parent (or loose), then applies the placing
// description's keys and overrides.
std::shared_ptr<GameObject> buildFromTemplate(const json& d, LoadContext& ctx, GameObject* parent) {
  ctx.field = "template";
  if (!d["template"].is_string()) ctx.fail("expected a template path");
  const std::string path = d["template"].get<std::string>();
  auto prefab = contentPrefab(path);
  if (!prefab) ctx.fail("no template at " + path);
  Building building(ctx, prefab->path());
  ctx.field.clear();

  // While the template's own description is applied, errors must name its file and references must
  // start at its root. The outer values come back before the placing keys are read, because those
  // belong to the outer file. After an error nothing is put back: the message has already been
  // composed and the load ends.
  const std::string outerFile = ctx.file, outerPath = ctx.objectPath;
  GameObject* outerBase = ctx.base;
  ctx.file = prefab->path();
  ctx.objectPath.clear();
  const json& td = *static_cast<const json*>(prefab->description());
  // The template's own references resolve below its root.
  auto root = std::make_shared<GameObject>(td.contains("name") && td["name"].is_string() ? td["name"].get<std::string>() : "Object");
  if (parent) parent->addChildInternal(root);
  ctx.base = root.get();
  ctx.objectPath = root->name();
  applyDescription(*root, td, ctx);
  ctx.base = outerBase;
  ctx.file = outerFile;
  ctx.objectPath = outerPath;

  // Works on a copy, since d is const and may be part of a shared template. The two keys handled
  // in this function are taken out; the rest is applied after the template's description, so the
  // placing values win.
  json placing = d;
  placing.erase("template");
  json overrides;
  if (placing.contains("overrides")) {
    overrides = placing["overrides"];
    placing.erase("overrides");
  }
  applyDescription(*root, placing, ctx);
  // The placing keys may have renamed the root, so the path for error messages is worked out
  // again.
  ctx.objectPath = parent ? parent->path() + "/" + root->name() : root->name();
  if (!overrides.is_null()) {
    if (!overrides.is_object()) ctx.fail("\"overrides\" maps child paths to descriptions");
    const std::string here = ctx.objectPath;
    for (auto& [childPath, patch] : overrides.items()) {
      // An empty key means the template's root. With {"Label": {"active": false}} the child
      // "Label" below the root is switched off. The search runs after the placing keys, so it also
      // finds children they added.
      GameObject* target = childPath.empty() ? root.get() : root->find(childPath);
      ctx.objectPath = here + "/" + childPath;
      if (!target) ctx.fail("the template has no child at this path");
      applyDescription(*target, patch, ctx);
    }
    ctx.objectPath = here;
  }
  return root;
}

// Roots and children both come through here, so the nesting depth is counted once per object
// level. With "Menu" as the outer path and "Title" as the name, errors inside read "Menu/Title".
// The object joins its parent before its keys are applied; without a parent, the returned pointer
// is its only owner.
std::shared_ptr<GameObject> buildObject(const json& d, LoadContext& ctx, GameObject* parent) {
  if (!d.is_object()) ctx.fail("an object description must be a JSON object");
  const std::string name = d.contains("name") && d["name"].is_string() ? d["name"].get<std::string>() : "Object";
  const std::string outer = ctx.objectPath;
  ctx.objectPath = outer.empty() ? name : outer + "/" + name;
  Nesting level(ctx);
  std::shared_ptr<GameObject> o;
  if (d.contains("template")) {
    o = buildFromTemplate(d, ctx, parent);
  } else {
    o = std::make_shared<GameObject>(name);
    if (parent) parent->addChildInternal(o);
    applyDescription(*o, d, ctx);
  }
  ctx.objectPath = outer;
  return o;
}

// Must run after the trees are built, as a reference may point to an object that comes later in
// the file. Each fixup carries its own base, file, path and field, because the context has moved
// on since it was queued. One without an apply function still requires its path to exist.
void resolveFixups(LoadContext& ctx) {
  for (size_t i = 0; i < ctx.fixups.size(); ++i) {
    auto& f = ctx.fixups[i];
    GameObject* o = ctx.resolve(f.path, f.base);
    ctx.file = f.file;
    ctx.objectPath = f.objectPath;
    ctx.field = f.field;
    if (!o) ctx.fail("no object at path '" + f.path + "'");
    if (f.apply) f.apply(o);
  }
}

// Builds a list of root descriptions; all or nothing.
std::vector<std::shared_ptr<GameObject>> buildRoots(const json& list, LoadContext& ctx) {
  std::vector<std::shared_ptr<GameObject>> roots;
  for (auto& d : list) {
    auto r = buildObject(d, ctx, nullptr);
    roots.push_back(r);
    // The context gets plain pointers for resolving paths from the roots; ownership stays in the
    // local list, which frees the objects if a later one fails.
    ctx.roots.push_back(r.get());
  }
  resolveFixups(ctx);
  return roots;
}

}  // namespace

// ---- Templates at run time ----

namespace {

// A new tree joins the world: under parent, else in the active scene, else
// with the persistent objects; it wakes when it is live.
GameObject* placeNew(Engine& e, std::shared_ptr<GameObject> root, GameObject* parent) {
  GameObject* raw = root.get();
  if (parent) {
    parent->addChildInternal(std::move(root));
  } else if (Scene* s = e.activeScene()) {
    s->addRoot(std::move(root));
  } else {
    raw->setPersistentInternal(true);
    const_cast<std::vector<std::shared_ptr<GameObject>>&>(e.persistentRoots()).push_back(std::move(root));
  }
  // Under a parent that isn't in the world itself, the new tree is left asleep here.
  if (e.inWorld(raw)) e.wakeTree(raw);
  return raw;
}

}  // namespace

// Returns null quietly for a null prefab, and logs the reason when the description can't be
// applied. Nothing is added to ctx.roots, so references resolve below the new root and not to
// objects already in the scene. The prefab's own file goes on the building stack first, so a
// template that places itself is caught at the first repeat.
GameObject* instantiate(const PrefabPtr& prefab, GameObject* parent) {
  if (!prefab) return nullptr;
  Engine& e = Engine::current();
  LoadContext ctx;
  ctx.file = prefab->path();
  const json& d = *static_cast<const json*>(prefab->description());
  std::shared_ptr<GameObject> root;
  try {
    const std::string name = d.contains("name") && d["name"].is_string() ? d["name"].get<std::string>() : "Object";
    root = std::make_shared<GameObject>(name);
    ctx.base = root.get();
    ctx.objectPath = name;
    Building building(ctx, prefab->path());
    applyDescription(*root, d, ctx);
    resolveFixups(ctx);
  } catch (const LoadError& err) {
    Log::error(err.what());
    return nullptr;
  }
  return placeNew(e, std::move(root), parent);
}

GameObject* instantiate(const std::string& path, GameObject* parent) { return instantiate(contentPrefab(path), parent); }

namespace {

std::shared_ptr<GameObject> copyTree(const GameObject& from) {
  auto o = std::make_shared<GameObject>(from.name());
  o->setTag(from.tag());
  if (from.hasRect()) {
    // The rectangle places it once it has its parent; only depth is kept apart.
    o->makeRect();
    o->rectTransform() = from.rectTransform();
    Vec3 p = o->localPosition();
    p.z = from.localPosition().z;
    o->setLocalPosition(p);
  } else {
    o->setLocalPosition(from.localPosition());
  }
  o->setLocalEuler(from.localEuler());
  o->setLocalScale(from.localScale());
  o->setActive(from.activeSelf());
  for (auto& c : from.components()) {
    const TypeInfo* info = c->typeInfo();
    if (!info || c->destroyed()) continue;  // unregistered parts can't be made again
    auto made = info->create();
    made->setTypeInternal(info);
    // Fields without a copy function keep the value that create() gave them.
    for (const FieldInfo& f : info->fields)
      if (f.copy) f.copy(*made, *c);
    made->setEnabled(c->enabled());
    o->attach(std::move(made));
  }
  // Children waiting for destruction are left out, like destroyed components above.
  for (auto& ch : from.children())
    if (!ch->destroyed()) o->addChildInternal(copyTree(*ch));
  return o;
}

}  // namespace

// The copy is complete before it is placed, so parent may be the original or lie inside it without
// the copy including itself.
GameObject* instantiate(const GameObject& original, GameObject* parent) {
  return placeNew(Engine::current(), copyTree(original), parent);
}

// ---- Scene manager ----

bool SceneManager::readBuildList() {
  auto text = contentText("Scenes/index.json");
  if (!text) {
    Log::error("Missing Scenes/index.json");
    return false;
  }
  try {
    json j = json::parse(*text);
    // Filled on the side, so an entry that isn't text leaves the earlier build list untouched. A
    // name's position in the file becomes its build index.
    std::vector<std::string> names;
    for (auto& n : j) names.push_back(n.get<std::string>());
    build_ = std::move(names);
    return true;
  } catch (const std::exception& ex) {
    Log::error(std::string("Scenes/index.json: ") + ex.what());
    return false;
  }
}

// Gives -1 for a scene outside the list; such a scene can still be loaded by name and then carries
// that index.
int SceneManager::buildIndexOf(const std::string& name) const {
  for (size_t i = 0; i < build_.size(); ++i)
    if (build_[i] == name) return static_cast<int>(i);
  return -1;
}

// Only notes the request, so the running scene stays until processPending(). If load is called
// several times before that, the last request wins.
void SceneManager::load(const std::string& name, LoadHow how) { pending_ = Request{name, how}; }

void SceneManager::load(int index, LoadHow how) {
  // With three scenes, 0 to 2 are accepted. A bad index leaves an earlier request in place.
  if (index < 0 || index >= static_cast<int>(build_.size())) {
    Log::error("No scene at build index " + std::to_string(index));
    return;
  }
  pending_ = Request{build_[static_cast<size_t>(index)], how};
}

void SceneManager::reload() {
  if (active_) pending_ = Request{active_->name(), LoadHow::Reload};
}

void SceneManager::processPending() {
  if (!pending_) return;
  Request r = *pending_;
  // Cleared before loading, so a request made while the new scene wakes is kept for the next call.
  pending_.reset();
  std::string why;
  if (tryLoad(r.name, r.how, &why)) return;
  // A failed load hasn't touched the active scene, so without another home scene to go to, the
  // current one carries on. Home is tried once, which rules out an endless loop when it can't be
  // loaded either.
  if (home_.empty() || r.name == home_) {
    Log::error(why);
    return;
  }
  Log::error(why + "; going to " + home_);
  if (!tryLoad(home_, LoadHow::Direct, &why)) Log::error(why);
}

namespace {
// False with why when it cannot be built; nothing half-way either way.
bool buildSceneFrom(const std::string& file, const std::string& text, std::vector<std::shared_ptr<GameObject>>& roots,
                    std::string* why, SceneManager::LoadSteps* steps = nullptr) {
  LoadContext ctx;
  ctx.file = file;
  try {
    std::string bad;
    std::optional<json> parsed = readJson(text, bad);
    // Turns the parse error into a LoadError, which puts the file name in front and lets the one
    // handler below deal with it.
    if (!parsed) ctx.fail(bad);
    const json& j = *parsed;
    if (steps) steps->parsed = std::chrono::steady_clock::now();
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
      ctx.fail("a scene is {\"objects\": [...]}");
    roots = buildRoots(j["objects"], ctx);
    if (steps) steps->built = std::chrono::steady_clock::now();
    return true;
  } catch (const LoadError& err) {
    roots.clear();  // no component of it ever woke
    if (why) *why = err.what();
    return false;
  }
}
}  // namespace

// The new roots are built in full before replaceWith() touches the old scene, so both early
// returns leave that scene running. The steps are stamped in the order started, parsed, built,
// awoken; after a failure the later ones keep their initial values.
bool SceneManager::tryLoad(const std::string& name, LoadHow how, std::string* why) {
  steps_ = {};
  steps_.started = std::chrono::steady_clock::now();
  const std::string file = "Scenes/" + name + ".json";
  auto text = contentText(file);
  if (!text) {
    if (why) *why = "Unknown scene: " + name;
    return false;
  }
  std::vector<std::shared_ptr<GameObject>> roots;
  if (!buildSceneFrom(file, *text, roots, why, &steps_)) return false;
  replaceWith(std::make_unique<Scene>(name, buildIndexOf(name)), std::move(roots), how);
  steps_.awoken = std::chrono::steady_clock::now();
  return true;
}

// Unlike load(), this destroys the old scene's objects during the call itself.
bool SceneManager::loadNow(const std::string& name, LoadHow how) {
  std::string why;
  if (tryLoad(name, how, &why)) return true;
  Log::error(why);
  return false;
}

// The text is already at hand, so the content hook isn't asked and no load steps are recorded. The
// file name serves only error messages.
bool SceneManager::loadFromText(const std::string& name, const std::string& text) {
  std::vector<std::shared_ptr<GameObject>> roots;
  std::string why;
  if (!buildSceneFrom("Scenes/" + name + ".json", text, roots, &why)) {
    Log::error(why);
    return false;
  }
  return replaceWith(std::make_unique<Scene>(name, buildIndexOf(name)), std::move(roots), LoadHow::Direct);
}

bool SceneManager::replaceWith(std::unique_ptr<Scene> scene, std::vector<std::shared_ptr<GameObject>> roots, LoadHow how) {
  Engine& e = Engine::current();
  if (active_) {
    // A copy of the list, since destroying objects may change the scene's own. Destruction is
    // finished here because the objects point to the old scene, which is deleted when active_ is
    // replaced below.
    auto old = active_->roots();
    for (auto& r : old) e.destroy(r.get());
    e.processDestroyed();
  }
  // Read before the wake calls but after active_ still names the old scene, so the hook below is
  // skipped for the very first scene.
  const bool replaced = active_ != nullptr;
  active_ = std::move(scene);
  if (replaced && e.content().sceneReplaced) e.content().sceneReplaced();
  // Set before any object wakes, so code that runs on waking already sees the new load time and
  // frame.
  loadedAt_ = e.time();
  loadedFrame_ = e.frameCount();
  for (auto& r : roots) active_->addRoot(r);
  Events::add("scene", {{"name", active_->name()}, {"how", std::string(loadHowName(how))}});
  // Waking starts once all roots are in the scene, so the first can already find the last. It
  // walks the local list because waking may change the scene's own, and skips roots that an
  // earlier one destroyed.
  for (auto& r : roots)
    if (!r->destroyed()) e.wakeTree(r.get());
  return true;
}

}  // namespace pf
