#pragma once
// The engine: objects, scenes, time and the frame, and every subsystem of a
// run (services). Engine::step is the frame; its order is written there once.
// Exceptions thrown by a component are caught where the engine calls it,
// logged, and the frame goes on.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <map>
#include <mutex>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/scheduler.hpp"
#include "platform/core/frame_part.hpp"
#include "platform/core/log.hpp"
#include "platform/core/object.hpp"
#include "platform/core/registry.hpp"

namespace pf {

class Component;
class Scene;
class SceneManager;

class Prefab;

// Where scene files and templates come from: the app hands its resources in
// (Resources::provideContent); without them nothing loads from a file.
struct Content {
  std::function<std::optional<std::string>(const std::string& path)> text;
  std::function<std::shared_ptr<const Prefab>(const std::string& path)> prefab;
  // A scene replaced the last one, which is gone: what only it held can go.
  std::function<void()> sceneReplaced;
};

// Who the engine runs: the app gives its words here, the engine has none of its own.
struct AppInfo {
  std::string name = "game";   // the program, its settings folder and its web client
  std::string title = "Game";  // the window
};

// What is alive right now; a long run compares these between like moments.
struct EngineStats {
  int objects = 0;     // GameObjects alive in the process
  int components = 0;  // Components alive in the process
  int tweens = 0;      // tweens still running
  int calls = 0;       // named calls waiting
  int routines = 0;    // routines still running
  bool operator==(const EngineStats&) const = default;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static bool exists();

  // Time.
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  std::int64_t frameCount() const { return frame_; }
  int targetFrameRate() const { return targetFrameRate_; }
  void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  // Where waits and delays of the step being run count from.
  double logicalTime() const { return scheduler_.logicalNow(); }

  // Frames.
  void step(float unscaledDt);
  // Runs frames of dt until at least seconds of unscaled time have passed.
  void advance(double seconds, float dt = 1.0f / 60.0f);
  // Runs frames of dt until pred() holds or maxSeconds pass; returns pred().
  bool runUntil(const std::function<bool()>& pred, double maxSeconds, float dt = 1.0f / 60.0f);

  // The frame's places for the parts above core, each called by name in step().
  // Empty places are skipped (a logic-only test needs no renderer).
  struct Frame {
    FramePart* adEvents = nullptr;         // what the simulated ad networks posted
    FramePart* uiThreadResults = nullptr;  // what the UI thread posted to the main loop
    FramePart* input = nullptr;            // pointer and key events
    FramePart* tweens = nullptr;           // tweens, sequences and delayed calls
    FramePart* contacts = nullptr;         // trigger contacts
    FramePart* render = nullptr;           // drawing (a capture reads what it drew)
    FramePart* sound = nullptr;            // the voices' clock, on unscaled time
    FramePart* overlays = nullptr;         // toasts and ad screens, on unscaled time
  };
  Frame frame;

  // Objects.
  // A new object in the active scene (or under parent), awake at once.
  GameObject* createObject(const std::string& name, GameObject* parent = nullptr, bool withRect = false);
  void destroy(GameObject* o);
  void destroy(Component* c);
  void makePersistent(GameObject* o);  // o's root survives scene loads
  const std::vector<std::shared_ptr<GameObject>>& persistentRoots() const { return persistent_; }
  // Roots of the active scene, then the persistent ones.
  std::vector<GameObject*> roots() const;
  GameObject* find(const std::string& name) const;  // active objects only
  GameObject* findWithTag(const std::string& tag) const;
  std::vector<GameObject*> findAllWithTag(const std::string& tag) const;
  // Depth-first visit of every object (inactive too) of the loaded scene and
  // the persistent objects.
  void visit(const std::function<void(GameObject&)>& fn) const;

  // Subsystems.
  // A per-engine service, made on first use and kept until the engine goes
  // (after every object is destroyed). Safe to reach from other threads (the
  // web client reads its settings on whichever thread asks); a service may
  // reach others while it is being made.
  template <class T>
  T& service() {
    std::lock_guard<std::recursive_mutex> hold(servicesMutex_);
    auto& slot = services_[std::type_index(typeid(T))];
    if (!slot) {
      auto made = std::make_shared<T>();
      slot = made;
      serviceOrder_.push_back(made);
    }
    return *static_cast<T*>(slot.get());
  }
  template <class T>
  T* findService() const {
    std::lock_guard<std::recursive_mutex> hold(servicesMutex_);
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  AppInfo& app() { return app_; }
  Content& content() { return content_; }
  EventLog& eventLog() { return log_; }
  TypeTable& types() { return types_; }
  SceneManager& scenes() { return *scenes_; }
  Scheduler& scheduler() { return scheduler_; }
  std::mt19937& rng() { return rng_; }
  EngineStats stats() const;
  void seed(std::uint32_t s) { rng_.seed(s); }

  // The app.
  void quit();
  bool quitRequested() const { return quit_; }
  void setApplicationPaused(bool paused);

  // Internals used by objects, components and the scene loader.
  void onComponentLive(Component* c);  // a component joined the world
  // Wakes and enables every component of a tree that just joined the world.
  void wakeTree(GameObject* root);
  bool inWorld(const GameObject* o) const;
  Scene* activeScene() const;
  void processDestroyed();
  // Runs fn, catching and logging anything it throws (what names the call).
  static void guarded(const char* what, const Component* c, const std::function<void()>& fn);
  // The same without wrapping fn (the frame's every-component calls).
  template <class F>
  static void guard(const char* what, const Component* c, F&& fn) {
    try {
      fn();
    } catch (const std::exception& ex) {
      logThrown(what, c, &ex);
    } catch (...) {
      logThrown(what, c, nullptr);
    }
  }

 private:
  static void logThrown(const char* what, const Component* c, const std::exception* ex);
  void join(std::shared_ptr<Component> c);  // joins live_ and the frame's lists
  void runStartsAndUpdates();
  void runPart(FramePart* part);
  std::vector<FramePart*> frameParts() const;
  void destroyNow(GameObject* o);

  double time_ = 0, unscaledTime_ = 0;
  float deltaTime_ = 0, unscaledDeltaTime_ = 0;
  float timeScale_ = 1;
  std::int64_t frame_ = 0;
  int targetFrameRate_ = 60;
  bool quit_ = false;

  // Declared first, so they outlive everything that may log or look up a type
  // while the engine goes.
  EventLog log_;
  TypeTable types_;
  AppInfo app_;
  Content content_;
  std::vector<std::shared_ptr<Component>> live_;
  // In live_'s order: those not started yet, and those with an update.
  std::vector<std::shared_ptr<Component>> toStart_;
  std::vector<std::shared_ptr<Component>> updaters_;
  bool liveDirty_ = false;  // something was destroyed since live_ was swept
  std::vector<std::shared_ptr<GameObject>> persistent_;
  std::vector<std::shared_ptr<GameObject>> pendingDestroy_;
  std::vector<std::shared_ptr<Component>> pendingDestroyComponents_;
  std::unique_ptr<SceneManager> scenes_;
  Scheduler scheduler_;
  std::mt19937 rng_{1};
  mutable std::recursive_mutex servicesMutex_;
  std::map<std::type_index, std::shared_ptr<void>> services_;
  std::vector<std::shared_ptr<void>> serviceOrder_;
  Engine* previous_ = nullptr;
  friend class SceneManager;
};

// Static views of the current engine for game code.
struct Time {
  static double time() { return Engine::current().time(); }
  static double unscaledTime() { return Engine::current().unscaledTime(); }
  static float deltaTime() { return Engine::current().deltaTime(); }
  static float timeScale() { return Engine::current().timeScale(); }
  static void setTimeScale(float s) { Engine::current().setTimeScale(s); }
  static std::int64_t frameCount() { return Engine::current().frameCount(); }
  static void setTargetFrameRate(int fps) { Engine::current().setTargetFrameRate(fps); }
};

// Seeded random draws (the seed comes from --seed).
struct Random {
  static float value();                     // [0, 1]
  static float range(float min, float max);  // both ends included
  static int range(int min, int max);        // max excluded; min when max <= min
};

}  // namespace pf
