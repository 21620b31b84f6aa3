#include "platform/core/engine.hpp"

#include <algorithm>
#include <stdexcept>

#include "platform/core/component.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"

namespace pf {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine() : scenes_(std::make_unique<SceneManager>()) {
  previous_ = g_current;
  g_current = this;
}

Engine::~Engine() {
  // Tear down the world: destroy callbacks run, nothing else is scheduled.
  // The frame's parts are services about to go (or a test's, gone already).
  frame = Frame{};
  std::vector<GameObject*> all = roots();
  for (auto* r : all) destroy(r);
  processDestroyed();
  scheduler_.clear();
  toStart_.clear();
  updaters_.clear();
  live_.clear();
  // Newest first. A service that reaches another while it goes may bring it
  // back; that one goes in the next round.
  while (!serviceOrder_.empty()) {
    services_.clear();
    auto order = std::move(serviceOrder_);
    serviceOrder_.clear();
    while (!order.empty()) order.pop_back();
  }
  services_.clear();
  g_current = previous_;
}

Engine& Engine::current() {
  if (!g_current) throw std::logic_error("no engine");
  return *g_current;
}

bool Engine::exists() { return g_current != nullptr; }

void Engine::guarded(const char* what, const Component* c, const std::function<void()>& fn) { guard(what, c, fn); }

void Engine::logThrown(const char* what, const Component* c, const std::exception* ex) {
  if (ex)
    Log::error(std::string("Exception in ") + (c ? c->typeName() : std::string("engine")) + "." + what +
               (c && c->gameObject() ? " on " + c->gameObject()->path() : std::string()) + ": " + ex->what());
  else
    Log::error(std::string("Exception in ") + (c ? c->typeName() : std::string("engine")) + "." + what);
}

void Engine::runPart(FramePart* part) {
  if (part) part->runFrame(*this);
}

std::vector<FramePart*> Engine::frameParts() const {
  std::vector<FramePart*> parts;
  for (FramePart* p : {frame.adEvents, frame.uiThreadResults, frame.input, frame.tweens, frame.contacts, frame.render,
                       frame.sound, frame.overlays}) {
    if (p) parts.push_back(p);
  }
  return parts;
}

// One frame, top to bottom:
//   time      the clocks advance (game time by the time scale; 0 stops it)
//   input     first what the ad networks and the UI thread posted since the
//             last frame, then pointer and key events
//   updates   starts of components that have not started, then the update of
//             every active and enabled component, in creation order
//   calls     named calls and routine waits that are due
//   tweens    tweens, sequences and delayed calls
//   contacts  trigger enter, stay and exit
//   end       routines waiting for the end of the frame (a capture there sees
//             the frame as it will be drawn)
//   render    the scene is drawn
//   destroy   what was destroyed during the frame goes; then a requested
//             scene load
//   after     the sound clock and the overlays advance by unscaled time, so a
//             frozen game still hears its sounds end and sees toasts go
void Engine::step(float dt) {
  if (dt < 0) dt = 0;
  ++frame_;
  unscaledDeltaTime_ = dt;
  unscaledTime_ += dt;
  deltaTime_ = dt * timeScale_;
  time_ += deltaTime_;
  scheduler_.setLogicalNow(time_);

  runPart(frame.adEvents);
  runPart(frame.uiThreadResults);
  runPart(frame.input);

  runStartsAndUpdates();
  scheduler_.setLogicalNow(time_);

  scheduler_.runDue(time_);
  scheduler_.setLogicalNow(time_);

  runPart(frame.tweens);
  scheduler_.setLogicalNow(time_);

  runPart(frame.contacts);

  scheduler_.runEndOfFrame(time_);

  runPart(frame.render);

  processDestroyed();
  scenes_->processPending();
  scheduler_.setLogicalNow(time_);

  runPart(frame.sound);
  runPart(frame.overlays);
}

void Engine::advance(double seconds, float dt) {
  const double end = unscaledTime_ + seconds - 1e-9;
  while (unscaledTime_ < end && !quit_) step(dt);
}

bool Engine::runUntil(const std::function<bool()>& pred, double maxSeconds, float dt) {
  const double end = unscaledTime_ + maxSeconds;
  while (!pred()) {
    if (unscaledTime_ >= end || quit_) return pred();
    step(dt);
  }
  return true;
}

void Engine::runStartsAndUpdates() {
  // Snapshot: what is created during this phase starts next frame. Only the
  // components still to start and those with an update are walked.
  const size_t starting = toStart_.size();
  const size_t updating = updaters_.size();
  if (starting > 0) {
    for (size_t i = 0; i < starting && i < toStart_.size(); ++i) {
      Component* c = toStart_[i].get();
      if (!c->destroyed() && !c->startedInternal() && c->awokenInternal() && c->isActiveAndEnabled()) c->runStart();
    }
    std::erase_if(toStart_, [](const std::shared_ptr<Component>& c) { return c->startedInternal() || c->destroyed(); });
  }
  for (size_t i = 0; i < updating && i < updaters_.size(); ++i) {
    Component* c = updaters_[i].get();
    if (!c->destroyed() && c->startedInternal() && c->isActiveAndEnabled()) guard("update", c, [c] { c->update(); });
  }
}

void Engine::join(std::shared_ptr<Component> c) {
  if (!c->startedInternal()) toStart_.push_back(c);
  if (c->hasUpdateInternal()) updaters_.push_back(c);
  live_.push_back(std::move(c));
}

bool Engine::inWorld(const GameObject* o) const {
  const GameObject* r = o;
  while (r->parent()) r = r->parent();
  return r->scene() != nullptr || r->persistent();
}

void Engine::onComponentLive(Component* c) {
  join(c->shared_from_this());
  if (c->gameObject()->activeInHierarchy()) {
    c->runAwake();
    c->syncEnabledState();
  }
}

void Engine::wakeTree(GameObject* root) {
  // Register every component first, then wake in hierarchy order.
  std::vector<Component*> comps;
  std::function<void(GameObject*)> collect = [&](GameObject* o) {
    for (auto& c : o->components()) {
      join(c);
      comps.push_back(c.get());
    }
    for (auto& ch : o->children()) collect(ch.get());
  };
  collect(root);
  for (Component* c : comps) {
    if (c->destroyed() || !c->gameObject()->activeInHierarchy()) continue;
    c->runAwake();
    c->syncEnabledState();
  }
}

GameObject* Engine::createObject(const std::string& name, GameObject* parent, bool withRect) {
  auto o = std::make_shared<GameObject>(name);
  if (withRect) o->makeRect();  // not yet under a parent: sits on its anchors
  GameObject* raw = o.get();
  if (parent) {
    parent->addChildInternal(std::move(o));
  } else if (Scene* s = activeScene()) {
    s->addRoot(std::move(o));
  } else {
    raw->setPersistentInternal(true);  // no scene yet: keep it alive with the app
    persistent_.push_back(std::move(o));
  }
  return raw;
}

void Engine::destroy(GameObject* o) {
  if (!o || o->destroyed()) return;
  o->markDestroyed();
  liveDirty_ = true;
  pendingDestroy_.push_back(o->shared_from_this());
}

void Engine::destroy(Component* c) {
  if (!c || c->destroyed()) return;
  c->markDestroyed();
  liveDirty_ = true;
  pendingDestroyComponents_.push_back(c->shared_from_this());
}

void Engine::destroyNow(GameObject* o) {
  // Disable, then destroy callbacks, deepest first like a tear-down.
  std::vector<Component*> comps;
  std::function<void(GameObject*)> collect = [&](GameObject* g) {
    for (auto& c : g->components()) comps.push_back(c.get());
    for (auto& ch : g->children()) collect(ch.get());
  };
  collect(o);
  for (Component* c : comps) {
    if (c->enabledNotifiedInternal()) c->syncEnabledState();
  }
  for (Component* c : comps) {
    if (c->awokenInternal()) guarded("onDestroy", c, [c] { c->onDestroy(); });
    scheduler_.cancelAll(c);
    scheduler_.stopAll(c);
  }
  const std::vector<FramePart*> parts = frameParts();
  std::function<void(GameObject*)> forget = [&](GameObject* g) {
    for (FramePart* part : parts) part->forget(*g);
    for (auto& ch : g->children()) forget(ch.get());
  };
  forget(o);
  if (GameObject* p = o->parent()) {
    p->removeChildInternal(o);
  } else if (Scene* s = o->scene()) {
    s->removeRoot(o);
  } else if (o->persistent()) {
    persistent_.erase(std::remove_if(persistent_.begin(), persistent_.end(),
                                     [o](const std::shared_ptr<GameObject>& p) { return p.get() == o; }),
                      persistent_.end());
  }
}

void Engine::processDestroyed() {
  // Destruction callbacks may destroy more: loop until quiet.
  for (int round = 0; round < 16 && (!pendingDestroy_.empty() || !pendingDestroyComponents_.empty()); ++round) {
    auto comps = std::move(pendingDestroyComponents_);
    pendingDestroyComponents_.clear();
    for (auto& c : comps) {
      if (c->enabledNotifiedInternal()) {
        c->markDestroyed();
        c->syncEnabledState();
      }
      if (c->awokenInternal()) guarded("onDestroy", c.get(), [&c] { c->onDestroy(); });
      scheduler_.cancelAll(c.get());
      scheduler_.stopAll(c.get());
      if (c->gameObject()) c->gameObject()->detachComponent(c.get());
    }
    auto objs = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& o : objs) destroyNow(o.get());
  }
  if (!liveDirty_) return;  // nothing was destroyed: no sweep
  liveDirty_ = false;
  auto gone = [](const std::shared_ptr<Component>& c) { return c->destroyed(); };
  std::erase_if(live_, gone);
  std::erase_if(toStart_, gone);
  std::erase_if(updaters_, gone);
}

void Engine::makePersistent(GameObject* o) {
  if (!o) return;
  GameObject* r = o->root();
  if (r->persistent()) return;
  if (Scene* s = r->scene()) {
    auto keep = s->removeRoot(r);
    r->setSceneInternal(nullptr);
    r->setPersistentInternal(true);
    persistent_.push_back(std::move(keep));
  }
}

Scene* Engine::activeScene() const { return scenes_->active(); }

std::vector<GameObject*> Engine::roots() const {
  std::vector<GameObject*> out;
  if (const Scene* s = scenes_->active())
    for (auto& r : s->roots()) out.push_back(r.get());
  for (auto& r : persistent_) out.push_back(r.get());
  return out;
}

void Engine::visit(const std::function<void(GameObject&)>& fn) const {
  std::function<void(GameObject&)> walk = [&](GameObject& o) {
    fn(o);
    for (auto& c : o.children()) walk(*c);
  };
  for (GameObject* r : roots()) walk(*r);
}

namespace {
GameObject* findIn(GameObject& o, const std::function<bool(GameObject&)>& pred) {
  if (!o.activeSelf() || o.destroyed()) return nullptr;
  if (pred(o)) return &o;
  for (auto& c : o.children())
    if (GameObject* f = findIn(*c, pred)) return f;
  return nullptr;
}
}  // namespace

GameObject* Engine::find(const std::string& name) const {
  for (GameObject* r : roots())
    if (GameObject* f = findIn(*r, [&](GameObject& g) { return g.name() == name; })) return f;
  return nullptr;
}

GameObject* Engine::findWithTag(const std::string& tag) const {
  for (GameObject* r : roots())
    if (GameObject* f = findIn(*r, [&](GameObject& g) { return g.tag() == tag; })) return f;
  return nullptr;
}

std::vector<GameObject*> Engine::findAllWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  visit([&](GameObject& g) {
    if (g.tag() == tag && g.activeInHierarchy() && !g.destroyed()) out.push_back(&g);
  });
  return out;
}

void Engine::quit() {
  if (!quit_) Events::add("quit");
  quit_ = true;
}

void Engine::setApplicationPaused(bool paused) {
  auto comps = live_;
  for (auto& c : comps)
    if (!c->destroyed() && c->awokenInternal())
      guarded("onApplicationPause", c.get(), [&c, paused] { c->onApplicationPause(paused); });
}

float Random::value() {
  return std::uniform_real_distribution<float>(0.0f, std::nextafter(1.0f, 2.0f))(Engine::current().rng());
}

float Random::range(float min, float max) {
  if (max <= min) return min;
  return std::uniform_real_distribution<float>(min, std::nextafter(max, max + 1.0f))(Engine::current().rng());
}

int Random::range(int min, int max) {
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(Engine::current().rng());
}

EngineStats Engine::stats() const {
  EngineStats s;
  s.objects = GameObject::liveCount();
  s.components = Component::liveCount();
  s.tweens = frame.tweens ? frame.tweens->pending() : 0;
  s.calls = scheduler_.pendingCalls();
  s.routines = scheduler_.runningRoutines();
  return s;
}

}  // namespace pf
