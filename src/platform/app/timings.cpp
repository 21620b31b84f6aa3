/*
 * Steps the engine while measuring it. timedStep turns a request to stop into a quit between
 * frames, and otherwise goes through the Timings service if the engine has one. Timings::step
 * reads the clock around Engine::step, uses the scene manager's load times to charge the frame to
 * a scene, then samples memory. The figures gather in memory by scene name until write() puts them
 * out as JSON.
 */
#include "platform/app/timings.hpp"

#include <malloc.h>
#include <sys/resource.h>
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
#include "platform/render/text_cache.hpp"
#include "platform/services/resources.hpp"

namespace pf {

double Timings::residentMb() {
  std::ifstream in("/proc/self/statm");
  long long pages = 0, resident = 0;
  if (!(in >> pages >> resident)) return 0;
  // The second field counts pages, not bytes: 25600 resident pages of 4096 bytes give 100 MB.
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
  // Name and age are read before the step, because a load at its end changes the active scene
  // while the frame's work still belongs to the old one.
  const std::string name = scenes.activeName();
  const double sceneAge = engine.time() - scenes.loadedAt();
  const auto begin = Clock::now();
  engine.step(dt);
  const auto end = Clock::now();
  // A load at the end of this frame belongs to the next scene's figures.
  const bool loadedHere = scenes.loadedFrame() == engine.frameCount() && scenes.loadStartedAt() > begin;
  // A load at the end is cut off: a frame that begins at 0 ms, starts loading at 12 and returns at
  // 300 counts as 12 ms.
  const double ms =
      std::chrono::duration<double, std::milli>((loadedHere ? scenes.loadStartedAt() : end) - begin).count();
  if (firstFrameMs_ < 0) {
    firstFrameMs_ = ms;
    if (const Frames* frames = engine.findService<Frames>(); frames && frames->renderer)
      warmUpMs_ = frames->renderer->warmUpMs();
  }
  if (!firstFrameSaid_) {
    // The benchmark measures start to first frame from outside, on this line.
    std::printf("first-frame\n");
    // Output to a pipe is held in a buffer, so without the flush a program waiting for the line
    // would see it late.
    std::fflush(stdout);
    firstFrameSaid_ = true;
  }
  if (!name.empty()) {
    SceneFigures& f = scenes_[name];
    if (firstOfScene) {
      const double load = std::chrono::duration<double, std::milli>(end - scenes.loadStartedAt()).count();
      // Only the first visit fills these figures; later ones can just raise worstLoadMs. Loads of
      // 900, 400 and 950 ms leave 900 as the first and 950 as the worst.
      if (f.visits == 0) {
        f.firstLoadMs = load;
        f.firstFrameMs = ms;
        const SceneManager::LoadSteps& st = scenes.loadSteps();
        // A step whose time was never set still holds the clock's zero, and gives -1 instead of a
        // meaningless length.
        auto span = [](Clock::time_point a, Clock::time_point b) {
          return a.time_since_epoch().count() == 0 || b.time_since_epoch().count() == 0
                     ? -1.0
                     : std::chrono::duration<double, std::milli>(b - a).count();
        };
        f.firstParseMs = span(st.started, st.parsed);
        f.firstBuildMs = span(st.parsed, st.built);
        f.firstAwakeMs = span(st.built, st.awoken);
      }
      f.worstLoadMs = std::max(f.worstLoadMs, load);
      ++f.visits;
    } else {
      // The first frame of a visit is left out here, so its start-up cost can't pass for the
      // scene's busiest frame. Two visits of 100 frames each count 198.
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
  // The high-water mark only rises: whoever's frame raised it owns the peak.
  rusage usage{};
  // Linux gives ru_maxrss in kilobytes, so 204800 reads as 200 MB. The comparison is strict: the
  // snapshot below is retaken only when the mark rises, and describes what is held after the step,
  // not at the peak's exact moment.
  if (getrusage(RUSAGE_SELF, &usage) == 0 && usage.ru_maxrss / 1024.0 > peakRssMb_) {
    peakRssMb_ = usage.ru_maxrss / 1024.0;
    peakScene_ = name;
    // With no active scene the peak counts for the run alone, and no entry with an empty name is
    // made.
    if (!name.empty()) scenes_[name].peakRssMb = peakRssMb_;
    const Sprite::TextureCount own = Sprite::liveTextures();
    atPeak_.spriteTextures = own.textures;
    atPeak_.spriteTextureBytes = own.bytes;
    atPeak_.unusedSpriteBytes = Resources::unusedSpriteBytes();
    if (const Frames* frames = engine.findService<Frames>(); frames && frames->renderer) {
      atPeak_.textTextures = frames->renderer->texts().size();
      atPeak_.textBytes = frames->renderer->texts().bytes();
      atPeak_.atlasPages = frames->renderer->atlasPages();
      atPeak_.frameTargets = frames->renderer->frameTargets();
    }
#if defined(__GLIBC__)
    // Without glibc these three figures stay 0.
    const struct mallinfo2 heap = mallinfo2();
    atPeak_.heapInUse = heap.uordblks;
    atPeak_.heapFree = heap.fordblks;
    atPeak_.mapped = heap.hblkhd;
#endif
    atPeak_.gameTime = engine.unscaledTime();
    atPeak_.sceneAge = sceneAge;
  }
  if (engine.unscaledTime() >= nextRssAt_) {
    rss_.emplace_back(engine.unscaledTime(), residentMb());
    // Counted from now, not from the last due time, so one long jump in time gives a single sample
    // and no burst to catch up.
    nextRssAt_ = engine.unscaledTime() + 10.0;
  }
}

bool Timings::write() const {
  // Having nothing to write is no failure.
  if (!on || file.empty()) return true;
  nlohmann::json j;
  // Made an object outright, so a run without scenes writes {} and not null; the rss array below
  // is made the same way.
  nlohmann::json scenes = nlohmann::json::object();
  for (const auto& [name, f] : scenes_)
    scenes[name] = {{"visits", f.visits},        {"firstLoadMs", f.firstLoadMs},       {"worstLoadMs", f.worstLoadMs}, {"firstFrameMs", f.firstFrameMs},
                    {"firstParseMs", f.firstParseMs},   {"firstBuildMs", f.firstBuildMs},      {"firstAwakeMs", f.firstAwakeMs},
                    {"frames", f.frames},        {"busiestFrameMs", f.busiestFrameMs}, {"busiestAt", f.busiestAt},
                    {"overdrawAtBusiest", f.overdrawAtBusiest}, {"mostOverdraw", f.mostOverdraw},
                    {"peakRssMb", f.peakRssMb}};
  j["scenes"] = scenes;
  j["firstFrameMs"] = firstFrameMs_;
  j["rendererWarmUpMs"] = warmUpMs_;
  nlohmann::json rss = nlohmann::json::array();
  for (const auto& [t, mb] : rss_) rss.push_back({t, mb});
  j["rssMb"] = rss;
  j["peakRssMb"] = peakRssMb_;
  j["peakRssScene"] = peakScene_;
  const double mb = 1024.0 * 1024.0;
  j["atPeak"] = {{"spriteTextures", atPeak_.spriteTextures},
                 {"spriteTextureMb", atPeak_.spriteTextureBytes / mb},
                 {"unusedSpriteMb", atPeak_.unusedSpriteBytes / mb},
                 {"textTextures", atPeak_.textTextures},
                 {"textMb", atPeak_.textBytes / mb},
                 {"atlasPages", atPeak_.atlasPages},
                 {"frameTargets", atPeak_.frameTargets},
                 {"heapInUseMb", atPeak_.heapInUse / mb},
                 {"heapFreeMb", atPeak_.heapFree / mb},
                 {"mmappedMb", atPeak_.mapped / mb},
                 {"gameTime", atPeak_.gameTime},
                 {"sceneAge", atPeak_.sceneAge}};
  std::ofstream out(file);
  out << j.dump(1) << "\n";
  // If the file could not be opened the stream has already failed, the output above did nothing,
  // and this gives false.
  return static_cast<bool>(out);
}

void timedStep(Engine& engine, float dt) {
  // The quit check keeps this to one message and one quit; no frame is stepped in the call that
  // asks for it.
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
