#pragma once
// Scenes: JSON files under Scenes/, listed in build order in Scenes/index.json.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/object.hpp"

namespace pf {

class Prefab;
using PrefabPtr = std::shared_ptr<const Prefab>;

class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  std::vector<std::shared_ptr<GameObject>>& roots() { return roots_; }
  const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }
  void addRoot(std::shared_ptr<GameObject> o, int index = -1);
  std::shared_ptr<GameObject> removeRoot(GameObject* o);
  int rootIndex(const GameObject* o) const;

 private:
  std::string name_;
  int buildIndex_;
  std::vector<std::shared_ptr<GameObject>> roots_;
};

// How a scene was reached; recorded in the events.
enum class LoadHow { Direct, Loading, Reload };
const char* loadHowName(LoadHow h);

class SceneManager {
 public:
  // Reads Scenes/index.json (an array of scene names, in build order).
  bool readBuildList();
  void setBuildList(std::vector<std::string> names) { build_ = std::move(names); }
  const std::vector<std::string>& buildList() const { return build_; }
  int buildIndexOf(const std::string& name) const;

  // Requests: carried out at the end of the frame.
  void load(const std::string& name, LoadHow how = LoadHow::Direct);
  void load(int buildIndex, LoadHow how = LoadHow::Direct);
  void reload();
  bool loadPending() const { return pending_.has_value(); }

  // Loads now (start-up and tests). Returns false, logging why, when the scene
  // is unknown or its file is broken; the current scene then stays.
  bool loadNow(const std::string& name, LoadHow how = LoadHow::Direct);
  // Loads a scene given as JSON text (test fixtures).
  bool loadFromText(const std::string& name, const std::string& jsonText);

  Scene* active() { return active_.get(); }
  const Scene* active() const { return active_.get(); }
  std::string activeName() const { return active_ ? active_->name() : std::string(); }
  // Game time at which the active scene was loaded.
  double loadedAt() const { return loadedAt_; }
  // Frame count when it was loaded (its first frame is the next one).
  std::int64_t loadedFrame() const { return loadedFrame_; }
  // Wall clock of the last load's steps (for timings only): reading its
  // file began, its JSON was parsed, its objects were built, they woke.
  struct LoadSteps {
    std::chrono::steady_clock::time_point started, parsed, built, awoken;
  };
  std::chrono::steady_clock::time_point loadStartedAt() const { return steps_.started; }
  const LoadSteps& loadSteps() const { return steps_; }

  // Carries out a request at the end of the frame. A requested scene that
  // cannot load sends the game to the home scene (when one is set), with one
  // log line, so no loading screen waits for ever.
  void processPending();
  void setHomeScene(std::string name) { home_ = std::move(name); }
  const std::string& homeScene() const { return home_; }

 private:
  struct Request {
    std::string name;
    LoadHow how;
  };
  bool replaceWith(std::unique_ptr<Scene> scene, std::vector<std::shared_ptr<GameObject>> roots, LoadHow how);
  // False with why when it cannot load (nothing logged).
  bool tryLoad(const std::string& name, LoadHow how, std::string* why);

  std::vector<std::string> build_;
  std::unique_ptr<Scene> active_;
  std::optional<Request> pending_;
  std::string home_;
  double loadedAt_ = 0;
  std::int64_t loadedFrame_ = 0;
  LoadSteps steps_{};
};

// Object templates.
GameObject* instantiate(const PrefabPtr& prefab, GameObject* parent = nullptr);
GameObject* instantiate(const std::string& prefabPath, GameObject* parent = nullptr);
// A copy of a live object and its children: names, tags, active flags,
// transforms, rectangles and every component with its scene-file fields
// (run-time state starts fresh, and references keep pointing where the
// original's do). Placed last under parent, or as a root of the active scene;
// awake at once, like a template copy.
GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr);

}  // namespace pf
