#pragma once
// Gets a scene's pictures and sounds ready before the scene loads, while
// something else is on screen (the loading scene's four seconds): the scene
// file and the templates it places (in the file, or made by its components'
// code, as they declare with prepareTemplates) are read for picture, sound and
// template paths; the pictures are decoded and the sounds read and converted
// for the mixer on a worker thread; each frame the main thread takes what is
// ready into the resource cache and onto the GPU for at most a slice of time.
// When the scene loads, its pictures come out of the cache already drawn once.
//
// Prepared pictures are held until release() (or the next begin()), so the
// cache's bound on unused pictures can't drop them before the scene holds them.
// Pictures only under objects that start inactive keep just their size: they
// are decoded again (from the picture cache) if they are ever drawn.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/render/sprite.hpp"

struct SDL_Surface;

namespace pf {

class AudioClip;

// A component type whose code places templates (instantiate by path) when its
// scene starts: preparing a scene that has one prepares those too.
void prepareTemplates(const std::string& componentType, std::vector<std::string> templatePaths);

class ScenePreparer {
 public:
  ScenePreparer() = default;
  ~ScenePreparer();
  ScenePreparer(const ScenePreparer&) = delete;
  ScenePreparer& operator=(const ScenePreparer&) = delete;

  // Starts on the scene (by name, as in the build list). An unknown or broken
  // scene prepares nothing; its load reports it as always.
  void begin(const std::string& scene);
  // Main thread, once a frame: uploads and loads for about budgetMs at most.
  void pump(double budgetMs = 2.0);
  // Waits for the worker and takes everything: for before anything is on
  // screen (the first scene, while the game starts).
  void finishNow();
  // Lets go of what was prepared and stops the worker.
  void release();

  const std::string& scene() const { return scene_; }
  // Every picture and sound found is in the cache (and on the GPU where there is one).
  bool done() const;
  std::size_t picturesFound() const { return pictures_.size(); }
  std::size_t picturesReady() const { return held_.size(); }
  std::size_t soundsFound() const { return sounds_.size(); }

  // Picture, sound and template paths named in a scene or template file's
  // JSON text, templates followed (each once), sorted and without repeats.
  // `hidden`: the pictures of `pictures` named only under objects that start
  // inactive (variants a scene picks one of, closed dialogs): decoded, so the
  // load finds them, but not put on the GPU, where most would never be drawn.
  struct Found {
    std::vector<std::string> pictures, sounds, hidden;
  };
  static Found scan(const std::string& jsonText);

 private:
  struct Job {
    std::string path, file;
    bool sound = false;
  };
  struct Decoded {
    std::string path, file;
    SDL_Surface* pixels = nullptr;
    bool sound = false;
    AudioClipRead clip;
  };
  void stopWorker();
  bool hidden(const std::string& path) const;
  void work(std::vector<Job> jobs, std::string cacheDir);

  std::string scene_;
  std::vector<std::string> pictures_, sounds_, hidden_;
  std::size_t expected_ = 0;  // pictures and sounds the worker was given
  std::size_t taken_ = 0;     // of those, taken on the main thread
  std::vector<SpritePtr> held_;
  std::vector<std::shared_ptr<AudioClip>> heldSounds_;

  std::thread worker_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::deque<Decoded> ready_;  // decoded, waiting for the main thread
};

template <class T>
class TypeBuilder;

// A scene that shows for a while before a known next one (the splash before
// the main menu, the main menu before the flavours) gets that scene ready.
class PrepareScene : public Component {
 public:
  std::string scene;  // scene value: the next scene's name
  float budgetMs = 2.0f;

  void start() override;
  void update() override;
  void onDestroy() override;
  static void Bind(TypeBuilder<PrepareScene>& b);
};

void registerPrepareType();

}  // namespace pf
