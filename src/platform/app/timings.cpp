#include "platform/app/timings.hpp"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/app/termination.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/frames.hpp"
#include "platform/render/renderer.hpp"

namespace pf {

double Timings::residentMb() {
  std::ifstream in("/proc/self/statm");
  long long pages = 0, resident = 0;
  if (!(in >> pages >> resident)) return 0;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void Timings::step(Engine& engine, float dt) {
  if (!on) {
    engine.step(dt);
    return;
  }
  SceneManager& scenes = engine.scenes();
  // The frame about to run is the first of a scene loaded at the end of the last one.
  const bool firstOfScene = scenes.loadedFrame() == engine.frameCount() && scenes.active();
  const std::string name = scenes.activeName();
  const double sceneAge = engine.time() - scenes.loadedAt();
  const auto begin = Clock::now();
  engine.step(dt);
  const auto end = Clock::now();
  // A load at the end of this frame belongs to the next scene's figures.
  const bool loadedHere = scenes.loadedFrame() == engine.frameCount() && scenes.loadStartedAt() > begin;
  const double ms =
      std::chrono::duration<double, std::milli>((loadedHere ? scenes.loadStartedAt() : end) - begin).count();
  if (firstFrameMs_ < 0) firstFrameMs_ = ms;
  if (!firstFrameSaid_) {
    // The benchmark measures start to first frame from outside, on this line.
    std::printf("first-frame\n");
    std::fflush(stdout);
    firstFrameSaid_ = true;
  }
  if (!name.empty()) {
    SceneFigures& f = scenes_[name];
    if (firstOfScene) {
      const double load = std::chrono::duration<double, std::milli>(end - scenes.loadStartedAt()).count();
      if (f.visits == 0) {
        f.firstLoadMs = load;
        f.firstFrameMs = ms;
      }
      f.worstLoadMs = std::max(f.worstLoadMs, load);
      ++f.visits;
    } else {
      ++f.frames;
      const Frames* frames = engine.findService<Frames>();
      const double overdraw = frames && frames->renderer ? frames->renderer->stats().overdraw : 0;
      f.mostOverdraw = std::max(f.mostOverdraw, overdraw);
      if (ms > f.busiestFrameMs) {
        f.busiestFrameMs = ms;
        f.busiestAt = sceneAge;
        f.overdrawAtBusiest = overdraw;
      }
    }
  }
  if (engine.unscaledTime() >= nextRssAt_) {
    rss_.emplace_back(engine.unscaledTime(), residentMb());
    nextRssAt_ = engine.unscaledTime() + 10.0;
  }
}

bool Timings::write() const {
  if (!on || file.empty()) return true;
  nlohmann::json j;
  nlohmann::json scenes = nlohmann::json::object();
  for (const auto& [name, f] : scenes_)
    scenes[name] = {{"visits", f.visits},        {"firstLoadMs", f.firstLoadMs},       {"worstLoadMs", f.worstLoadMs}, {"firstFrameMs", f.firstFrameMs},
                    {"frames", f.frames},        {"busiestFrameMs", f.busiestFrameMs}, {"busiestAt", f.busiestAt},
                    {"overdrawAtBusiest", f.overdrawAtBusiest}, {"mostOverdraw", f.mostOverdraw}};
  j["scenes"] = scenes;
  j["firstFrameMs"] = firstFrameMs_;
  nlohmann::json rss = nlohmann::json::array();
  for (const auto& [t, mb] : rss_) rss.push_back({t, mb});
  j["rssMb"] = rss;
  std::ofstream out(file);
  out << j.dump(1) << "\n";
  return static_cast<bool>(out);
}

void timedStep(Engine& engine, float dt) {
  if (terminationRequested() && !engine.quitRequested()) {
    Log::info("Asked to stop: quitting");
    engine.quit();
    return;
  }
  if (Timings* t = engine.findService<Timings>())
    t->step(engine, dt);
  else
    engine.step(dt);
#if defined(__GLIBC__)
  // The allocator keeps what is freed for the renderer's next frame (the
  // app raises its trim threshold), so a process would keep the most memory
  // any scene change ever needed, old and new scene at once, and that high
  // mark creeps up over a long run. Once a new scene has drawn its first
  // frame, what the last one freed goes back to the system.
  if (engine.scenes().active() && engine.frameCount() == engine.scenes().loadedFrame() + 1) malloc_trim(0);
#endif
}

}  // namespace pf
