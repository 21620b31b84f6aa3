#include "platform/services/prepare.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <system_error>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/bind.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/prefab.hpp"
#include "platform/ui/frames.hpp"
#include "platform/render/renderer.hpp"
#include "platform/services/resources.hpp"

namespace pf {
namespace {
using json = nlohmann::json;

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

std::map<std::string, std::vector<std::string>>& codeTemplates() {
  static std::map<std::string, std::vector<std::string>> byType;
  return byType;
}

// Every text value that looks like a resource path, sorted into its kind;
// what sits under an object that starts inactive goes to the hidden sets, and
// components whose code places templates add those.
struct Paths {
  std::set<std::string> pictures, sounds, templates;
};
void collect(const json& j, Paths& shown, Paths& hidden, bool inHidden) {
  if (j.is_string()) {
    Paths& into = inHidden ? hidden : shown;
    const std::string& s = j.get_ref<const std::string&>();
    if (startsWith(s, "GameImages/")) into.pictures.insert(s);
    else if (startsWith(s, "Sounds/")) into.sounds.insert(s);
    else if (startsWith(s, "Prefabs/")) into.templates.insert(s);
  } else if (j.is_array() || j.is_object()) {
    if (j.is_object()) {
      auto active = j.find("active");
      if (active != j.end() && active->is_boolean() && !active->get<bool>()) inHidden = true;
      if (auto type = j.find("type"); type != j.end() && type->is_string())
        if (auto it = codeTemplates().find(type->get_ref<const std::string&>()); it != codeTemplates().end())
          (inHidden ? hidden : shown).templates.insert(it->second.begin(), it->second.end());
    }
    for (const auto& v : j) collect(v, shown, hidden, inHidden);
  }
}

Renderer* renderer() {
  Frames* f = Engine::current().findService<Frames>();
  return f ? f->renderer : nullptr;
}
}  // namespace

void prepareTemplates(const std::string& componentType, std::vector<std::string> templatePaths) {
  codeTemplates()[componentType] = std::move(templatePaths);
}

ScenePreparer::~ScenePreparer() { stopWorker(); }

ScenePreparer::Found ScenePreparer::scan(const std::string& jsonText) {
  json root = json::parse(jsonText, nullptr, false);
  if (root.is_discarded()) return {};
  Paths shown, hidden;
  collect(root, shown, hidden, false);
  // Templates name pictures of their own and may place further templates; one
  // placed where it shows is followed as shown, even if it was hidden first.
  std::set<std::string> followedShown, followedHidden;
  while (true) {
    std::string path;
    bool asHidden = false;
    for (const std::string& t : shown.templates)
      if (!followedShown.count(t)) {
        path = t;
        break;
      }
    if (path.empty())
      for (const std::string& t : hidden.templates)
        if (!followedShown.count(t) && !followedHidden.count(t)) {
          path = t;
          asHidden = true;
          break;
        }
    if (path.empty()) break;
    (asHidden ? followedHidden : followedShown).insert(path);
    if (auto prefab = Resources::prefab(path))
      if (auto* d = static_cast<const json*>(prefab->description())) collect(*d, shown, hidden, asHidden);
  }
  Found found;
  std::set<std::string> pictures = shown.pictures, sounds = shown.sounds;
  pictures.insert(hidden.pictures.begin(), hidden.pictures.end());
  sounds.insert(hidden.sounds.begin(), hidden.sounds.end());
  found.pictures.assign(pictures.begin(), pictures.end());
  found.sounds.assign(sounds.begin(), sounds.end());
  for (const std::string& p : hidden.pictures)
    if (!shown.pictures.count(p)) found.hidden.push_back(p);
  return found;
}

void ScenePreparer::begin(const std::string& scene) {
  release();
  scene_ = scene;
  auto text = Resources::text("Scenes/" + scene + ".json");
  if (!text) return;
  Found found = scan(*text);
  pictures_ = std::move(found.pictures);
  sounds_ = std::move(found.sounds);
  hidden_ = std::move(found.hidden);
  std::vector<Job> jobs;
  for (const std::string& path : pictures_) {
    if (SpritePtr cached = Resources::cachedSprite(path)) {
      held_.push_back(cached);
      continue;
    }
    // Missing ones are reported when the scene asks for them, as always.
    if (auto file = Resources::locate(path, {".svg", ".png"})) jobs.push_back({path, *file, false});
  }
  // Sounds after the pictures: a scene can show before its sounds play.
  for (const std::string& path : sounds_) {
    if (auto clip = Resources::cachedClip(path)) {
      heldSounds_.push_back(clip);
      continue;
    }
    if (auto file = Resources::locate(path, {".wav"})) jobs.push_back({path, *file, true});
  }
  expected_ = jobs.size();
  if (jobs.empty()) return;
  try {
    worker_ = std::thread(&ScenePreparer::work, this, std::move(jobs), Resources::pictureCache());
  } catch (const std::system_error&) {
    // No threads here (the browser build): the scene loads its own, as without a preparer.
    expected_ = 0;
  }
}

void ScenePreparer::work(std::vector<Job> jobs, std::string cacheDir) {
  for (Job& job : jobs) {
    if (stop_) return;
    Decoded d{job.path, job.file, nullptr, job.sound, {}};
    if (job.sound)
      d.clip = AudioClip::read(job.path, job.file);
    else
      d.pixels = Resources::decodePicture(job.file, cacheDir);
    std::lock_guard<std::mutex> hold(mutex_);
    ready_.push_back(std::move(d));
  }
}

void ScenePreparer::pump(double budgetMs) {
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(budgetMs));
  Renderer* r = renderer();
  // Pictures the scene already had in the cache may still wait for the GPU.
  for (const SpritePtr& s : held_) {
    if (Clock::now() >= until) return;
    if (r && s->holdsPixels() && !hidden(s->path())) r->prepare(*s);
  }
  while (Clock::now() < until) {
    Decoded d;
    {
      std::lock_guard<std::mutex> hold(mutex_);
      if (ready_.empty()) break;
      d = std::move(ready_.front());
      ready_.pop_front();
    }
    ++taken_;
    if (d.sound) {
      // A sound that can't be read is reported here, once, as a load would.
      if (auto clip = Resources::adoptClip(d.path, std::move(d.clip))) heldSounds_.push_back(clip);
      continue;
    }
    if (!d.pixels) continue;  // unreadable: the scene's own load says so
    SpritePtr s = Resources::cachedSprite(d.path);
    if (s) {
      SDL_FreeSurface(d.pixels);  // someone loaded it meanwhile
    } else {
      s = Resources::adoptPicture(d.path, d.file, d.pixels);
    }
    held_.push_back(s);
    if (hidden(d.path))
      s->releasePixels();
    else if (r)
      r->prepare(*s);
  }
}

void ScenePreparer::finishNow() {
  if (worker_.joinable()) worker_.join();  // it ends by itself once every job is done
  pump(1e12);
  // Sounds read before a device opened get the mixer's samples now.
  for (const auto& clip : heldSounds_) clip->chunk();
}

bool ScenePreparer::hidden(const std::string& path) const {
  return std::binary_search(hidden_.begin(), hidden_.end(), path);
}

bool ScenePreparer::done() const {
  if (scene_.empty()) return true;
  if (taken_ != expected_) return false;
  // Without a renderer (logic-only runs) nothing goes to a GPU.
  return !renderer() || std::none_of(held_.begin(), held_.end(),
                                     [this](const SpritePtr& s) { return s->holdsPixels() && !hidden(s->path()); });
}

void ScenePreparer::stopWorker() {
  stop_ = true;
  if (worker_.joinable()) worker_.join();
  stop_ = false;
  std::lock_guard<std::mutex> hold(mutex_);
  for (Decoded& d : ready_) {
    if (d.pixels) SDL_FreeSurface(d.pixels);
    AudioClip::discard(d.clip);
  }
  ready_.clear();
}

void ScenePreparer::release() {
  stopWorker();
  held_.clear();
  heldSounds_.clear();
  pictures_.clear();
  sounds_.clear();
  hidden_.clear();
  expected_ = taken_ = 0;
  scene_.clear();
}

void PrepareScene::Bind(TypeBuilder<PrepareScene>& b) {
  b.field("scene", &PrepareScene::scene);
  b.field("budgetMs", &PrepareScene::budgetMs);
}

void PrepareScene::start() {
  if (!scene.empty()) Engine::current().service<ScenePreparer>().begin(scene);
}

void PrepareScene::update() {
  ScenePreparer& p = Engine::current().service<ScenePreparer>();
  if (p.scene() == scene && !p.done()) p.pump(budgetMs);
}

void PrepareScene::onDestroy() {
  // The next scene was built before this one goes, and holds its own pictures.
  if (auto* p = Engine::current().findService<ScenePreparer>(); p && p->scene() == scene) p->release();
}

void registerPrepareType() { registerType<PrepareScene>("PrepareScene"); }

}  // namespace pf
