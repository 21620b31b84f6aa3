#include "platform/app/app.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>
#include <variant>

#include <unistd.h>

#include "platform/app/driver.hpp"
#include "platform/app/options.hpp"
#include "platform/app/replay.hpp"
#include "platform/app/runtime.hpp"
#include "platform/app/termination.hpp"
#include "platform/app/timings.hpp"
#include "platform/audio/audio.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/quiet_stderr.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/frames.hpp"
#include "platform/render/gl_pin.hpp"
#include "platform/render/renderer.hpp"
#include "platform/services/open_url.hpp"
#include "platform/services/prepare.hpp"
#include "platform/services/resources.hpp"
#include "platform/services/settings.hpp"
#include "platform/services/storage.hpp"
#include "platform/ui/input.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/screen.hpp"
#include "platform/web/browser.hpp"

namespace pf {
namespace {

// Feeds window events to the game; false when the window was closed.
bool pumpEvents(Engine& engine, Renderer& renderer) {
  Input& input = engine.service<Input>();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    renderer.handleEvent(e);
    switch (e.type) {
      case SDL_QUIT: return false;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          input.queueDown(renderer.windowToLogical({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          input.queueUp(renderer.windowToLogical({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
          input.queueMove(renderer.windowToLogical({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}));
        break;
      case SDL_FINGERDOWN:
        input.queueDown(renderer.touchToLogical(e.tfinger.x, e.tfinger.y), static_cast<int>(e.tfinger.fingerId));
        break;
      case SDL_FINGERMOTION:
        input.queueMove(renderer.touchToLogical(e.tfinger.x, e.tfinger.y), static_cast<int>(e.tfinger.fingerId));
        break;
      case SDL_FINGERUP:
        input.queueUp(renderer.touchToLogical(e.tfinger.x, e.tfinger.y), static_cast<int>(e.tfinger.fingerId));
        break;
      case SDL_KEYDOWN:
        if (!e.key.repeat) {
          if (InputField* f = InputField::focused(); f && e.key.keysym.sym == SDLK_BACKSPACE) f->backspace();
          input.queueKey(e.key.keysym.sym == SDLK_AC_BACK ? "Escape" : SDL_GetKeyName(e.key.keysym.sym));
          if (e.key.keysym.sym == SDLK_F11) renderer.setFullscreen(!renderer.fullscreen());
        }
        break;
      case SDL_TEXTINPUT:
        if (InputField* f = InputField::focused()) f->typeText(e.text.text);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) engine.setApplicationPaused(true);
        if (e.window.event == SDL_WINDOWEVENT_RESTORED) engine.setApplicationPaused(false);
        break;
      case SDL_APP_WILLENTERBACKGROUND: engine.setApplicationPaused(true); break;
      case SDL_APP_DIDENTERFOREGROUND: engine.setApplicationPaused(false); break;
      default: break;
    }
  }
  return true;
}

// What a long run compares at every return to the main menu: a leak of
// objects, sounds, tweens, calls or files shows as a count that climbs.
void printSoakLine(Engine& engine, int session) {
  const EngineStats st = engine.stats();
  int files = 0;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator("/proc/self/fd", ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec))
    ++files;
  long rssPages = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    long size = 0;
    if (std::fscanf(f, "%ld %ld", &size, &rssPages) != 2) rssPages = 0;
    std::fclose(f);
  }
  const long rssKb = rssPages * (sysconf(_SC_PAGESIZE) / 1024);
  std::fprintf(stderr,
               "soak: session %d back at the main menu: objects %d, components %d, voices %zu, tweens %d, "
               "calls %d, routines %d, files %d, rss %ld KB\n",
               session, st.objects, st.components, Audio::voices().size(), st.tweens, st.calls, st.routines, files,
               rssKb);
}

bool preparerIdle(Engine& engine) {
  const ScenePreparer* p = engine.findService<ScenePreparer>();
  return !p || p->done();
}

// Where a long run's memory sits, to tell a leak from a cache warming up or
// from the allocator keeping what was freed: the allocator's own totals over
// every arena, the process's mappings by kind, and the engine's caches.
void printSoakMemory(Engine& engine, Renderer* renderer, int session) {
  long heapKb = 0, anonKb = 0, fileKb = 0, otherKb = 0;
  if (FILE* f = std::fopen("/proc/self/smaps", "r")) {
    char line[512];
    long* into = &otherKb;
    while (std::fgets(line, sizeof line, f)) {
      unsigned long lo = 0, hi = 0;
      char perms[8] = {};
      unsigned long off = 0, inode = 0;
      char dev[16] = {}, path[400] = {};
      const int got = std::sscanf(line, "%lx-%lx %7s %lx %15s %lu %399s", &lo, &hi, perms, &off, dev, &inode, path);
      if (got >= 6) {
        if (got == 6) into = &anonKb;
        else if (std::strcmp(path, "[heap]") == 0) into = &heapKb;
        else if (path[0] == '/') into = &fileKb;
        else into = &otherKb;
        continue;
      }
      long kb = 0;
      if (std::sscanf(line, "Rss: %ld kB", &kb) == 1) *into += kb;
    }
    std::fclose(f);
  }
  // malloc_info's last totals cover every arena (mallinfo2 only the main one).
  std::size_t systemBytes = 0, freeBytes = 0, mmapBytes = 0;
#if defined(__GLIBC__)
  char* xml = nullptr;
  std::size_t xmlSize = 0;
  if (FILE* m = open_memstream(&xml, &xmlSize)) {
    malloc_info(0, m);
    std::fclose(m);
    std::string text(xml ? xml : "", xmlSize);
    std::free(xml);
    const std::size_t tail = text.rfind("</heap>");
    if (tail != std::string::npos) {
      auto sizeAfter = [&](const char* tag) -> std::size_t {
        const std::size_t at = text.find(tag, tail);
        if (at == std::string::npos) return 0;
        return std::strtoull(text.c_str() + text.find("size=\"", at) + 6, nullptr, 10);
      };
      freeBytes = sizeAfter("<total type=\"fast\"") + sizeAfter("<total type=\"rest\"");
      systemBytes = sizeAfter("<system type=\"current\"");
      mmapBytes = sizeAfter("<total type=\"mmap\"");
    }
  }
#endif
  const Resources::Counts rc = Resources::counts();
  std::fprintf(stderr,
               "soak: session %d memory: malloc in use %zu KB, malloc free %zu KB, malloc mmap %zu KB, heap %ld KB, anon %ld KB, "
               "files %ld KB, other %ld KB, pictures %d (%zu KB, %zu KB unused), clips %d, templates %d, "
               "texts %zu (%zu KB), atlas pages %d, events %zu\n",
               session, (systemBytes - std::min(systemBytes, freeBytes)) / 1024, freeBytes / 1024, mmapBytes / 1024, heapKb, anonKb,
               fileKb, otherKb, rc.sprites, rc.spriteBytes / 1024, Resources::unusedSpriteBytes() / 1024, rc.clips,
               rc.prefabs, renderer ? renderer->texts().size() : 0, renderer ? renderer->texts().bytes() / 1024 : 0,
               renderer ? renderer->atlasPages() : 0, engine.eventLog().events.size());
}

// The driver's dump of the engine as it stands, as DIR/name (DIR: --out).
bool writeEndDump(Engine& engine, const Options& opt, const char* name) {
  std::error_code ec;
  std::filesystem::create_directories(opt.out, ec);
  std::ofstream f(std::filesystem::path(opt.out) / name);
  f << Driver(engine, opt.step, opt.out).dump();
  if (!f) {
    std::fprintf(stderr, "cannot write %s/%s\n", opt.out.c_str(), name);
    return false;
  }
  return true;
}

// Reports how an autoplay run ended and leaves its dump where --out says.
int finishAutoplay(Engine& engine, const Autoplayer& player, const Options& opt) {
  if (opt.outGiven && !writeEndDump(engine, opt, "autoplay.json")) return 1;
  if (!player.failure().empty()) {
    std::fprintf(stderr, "autoplay: %s\n", player.failure().c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int runApp(int argc, char** argv, const GameHooks& hooks) {
  Options opt;
  std::string error;
  if (!parseOptions(argc, argv, opt, &error)) {
    std::fprintf(stderr, "%s\n%s", error.c_str(), usage(hooks.app.name).c_str());
    return 2;
  }
  if (opt.help) {
    std::printf("%s", usage(hooks.app.name).c_str());
    return 0;
  }
  // A replay starts from what the recorded run started from.
  Recording recording;
  if (!opt.replay.empty()) {
    if (!Recording::load(opt.replay, recording, error)) {
      std::fprintf(stderr, "--replay: %s\n", error.c_str());
      return 2;
    }
    opt.seed = recording.seed;
    opt.step = recording.step;
    opt.screenW = recording.screenW;
    opt.screenH = recording.screenH;
    opt.dpi = recording.dpi;
    opt.scene = recording.scene;
    opt.ads = recording.ads;
  }
  if (opt.headless) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }
  // The software GL driver frees and refetches big buffers every frame; letting
  // the allocator keep them saves a large share of a frame.
  mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
  pinGraphicsDrivers();
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // A window run without a display: the display probes' own complaints stay
  // out of the terminal; the line below says what happened.
  const bool noDisplay = !opt.headless && !getenv("SDL_VIDEODRIVER") && !getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY");
  int sdlStarted = 0;
  {
    std::optional<QuietStderr> quiet;
    if (noDisplay) quiet.emplace();
    sdlStarted = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
  }
  if (sdlStarted != 0) {
    std::fprintf(stderr, "Cannot start SDL: %s\n", SDL_GetError());
    return 1;
  }
  if (opt.headless) catchTermination();
  if (!opt.headless && !getenv("SDL_VIDEODRIVER")) {
    // With no display SDL falls back to a driver that shows nothing: a window
    // run would then play on unseen for ever.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
      std::fprintf(stderr, "%s: no display to open a window on (run with --headless to play without one)\n",
                   hooks.app.name.c_str());
      SDL_Quit();
      return 1;
    }
  }
  IMG_Init(IMG_INIT_PNG);

  int status = 0;
  {
    // The one place the engine is built: every subsystem lives inside it. On
    // the heap, because in a browser the loop outlives this call's stack.
    auto ownedEngine = std::make_unique<Engine>();
    Engine& engine = *ownedEngine;
    engine.app() = hooks.app;
    // A replay keeps the player's own settings file out of it, unless told where.
    if (!opt.replay.empty() && opt.dataDir.empty())
      Settings::openInMemory();
    else
      Settings::open(opt.dataDir.empty() ? Settings::defaultDir() : opt.dataDir);
    // Pictures rasterised in an earlier run are read back instead (bounded, checked).
    if (!Settings::dir().empty()) Resources::setPictureCache(Settings::dir() + "/picture-cache");
    for (auto& [k, v] : opt.settings) {
      if (const int* n = std::get_if<int>(&v))
        Settings::setInt(k, *n);
      else
        Settings::setString(k, std::get<std::string>(v));
    }
    if (!opt.replay.empty()) {
      Settings::deleteAll();
      for (auto& [k, v] : recording.settings) {
        if (auto* i = std::get_if<int>(&v)) Settings::setInt(k, *i);
        else Settings::setString(k, std::get<std::string>(v));
      }
    }
    if (!opt.assets.empty()) {
      std::vector<std::string> extra;
      size_t start = 0;
      while (start <= opt.assets.size()) {
        size_t c = opt.assets.find(':', start);
        std::string part = opt.assets.substr(start, c == std::string::npos ? std::string::npos : c - start);
        if (!part.empty()) extra.push_back(part);
        if (c == std::string::npos) break;
        start = c + 1;
      }
      for (auto it = extra.rbegin(); it != extra.rend(); ++it) Resources::addRoot(*it, true);
    }
    if (auto text = Resources::text("Settings/defaults.json")) {
      std::string why;
      if (!Settings::loadDeployment(*text, &why)) Log::error("Settings/defaults.json: " + why);
    }
    // A page opens outside links in a new tab, which is harmless there.
    if (browser::kInBrowser) Settings::setDeployment(Platform::kEnabledKey, std::int64_t{1});
    Screen::set(opt.screenW, opt.screenH, opt.dpi);
    // For this run only: never written into the player's settings file.
    if (!opt.ads.empty()) Settings::setDeployment("ads.modes", opt.ads);
    keepPicturesInDataFolder(opt);
    // A replay without a data folder keeps its snapshots in a folder of its own.
    std::filesystem::path replayPictures;
    if (!opt.replay.empty() && opt.dataDir.empty()) {
      replayPictures = std::filesystem::temp_directory_path() / (engine.app().name + "-replay-" + std::to_string(getpid()));
      Settings::setDeployment(Storage::kRootKey, replayPictures.string());
    }
    const std::uint32_t seed =
        opt.seed.value_or(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    engine.seed(seed);
    registerPlatformTypes();
    if (hooks.registerTypes) hooks.registerTypes();
    installPlatform(engine);
    engine.scenes().readBuildList();
    std::string first = opt.scene;
    if (first.empty() && !engine.scenes().buildList().empty()) first = engine.scenes().buildList().front();
    // The first scene's pictures and sounds decode on a worker while the renderer starts.
    ScenePreparer& startUp = engine.service<ScenePreparer>();
    if (!first.empty()) startUp.begin(first);

    RendererOptions ro;
    ro.headless = opt.headless;
    ro.width = opt.screenW;
    ro.height = opt.screenH;
    ro.fullscreen = opt.fullscreen;
    ro.title = hooks.app.title;
    std::string rerr;
    std::unique_ptr<Renderer> renderer = Renderer::create(ro, &rerr);
    if (!renderer) {
      Log::error("No renderer: " + rerr);
      if (!opt.headless) {
        startUp.release();  // its worker stops before SDL does
        SDL_Quit();
        return 1;
      }
    }
    Frames& frames = engine.service<Frames>();
    frames.renderer = renderer.get();
    engine.frame.render = &frames;

    Audio::init(opt.headless);

    if (!opt.timings.empty()) {
      Timings& timings = engine.service<Timings>();
      timings.on = true;
      timings.file = opt.timings;
    }
    if (hooks.beforeFirstScene) hooks.beforeFirstScene(engine);
    startUp.finishNow();  // nothing is on screen yet
    std::unique_ptr<Recorder> recorder;
    if (!opt.record.empty()) {
      recorder = std::make_unique<Recorder>();
      if (!recorder->open(opt.record, engine, {seed, opt.step, opt.screenW, opt.screenH, opt.dpi, opt.scene, opt.ads},
                          error)) {
        std::fprintf(stderr, "--record: %s\n", error.c_str());
        recorder.reset();
        status = 2;
      }
    }
    const bool started = status == 0 && !first.empty() && engine.scenes().loadNow(first);
    if (startUp.scene() == first) startUp.release();  // the scene holds its own pictures now
    if (status != 0) {
    } else if (!started) {
      Log::error("Cannot start at scene '" + first + "'");
      status = 1;
    } else if (opt.autoplay && !hooks.makeAutoplayer) {
      Log::error("This build has no autoplay");
      status = 1;
    } else if (!opt.replay.empty()) {
      replay(engine, recording);
      if (opt.outGiven && !writeEndDump(engine, opt, "replay.json")) status = 1;
    } else if (!opt.script.empty()) {
      Driver driver(engine, opt.step, opt.out);
      status = driver.runFile(opt.script);
    } else if (opt.headless) {
      std::unique_ptr<Autoplayer> player;
      if (opt.autoplay)
        player = hooks.makeAutoplayer(engine, {std::max(1, opt.sessions), opt.screenshots, opt.firstTurn});
      const double limit = opt.seconds >= 0 ? opt.seconds : 1e300;
      int played = 0;
      double countAt = -1;
      while (!engine.quitRequested() && engine.unscaledTime() < limit - 1e-9) {
        // While a return to the menu is being counted the player waits there.
        const bool held = countAt >= 0;
        if (player && !held) player->beforeFrame(opt.step);
        // Counted a moment after the menu comes back (what the last scene let go
        // of is gone by then), before the next session begins, once the menu
        // has got the next scene ready: its worker reading a picture is not a
        // file left open.
        if (player && opt.soak && player->sessionsPlayed() != played) {
          played = player->sessionsPlayed();
          countAt = engine.unscaledTime() + 0.3;
        }
        if (countAt >= 0 && engine.unscaledTime() >= countAt &&
            (preparerIdle(engine) || engine.unscaledTime() >= countAt + 30)) {
          printSoakLine(engine, played);
          printSoakMemory(engine, renderer.get(), played);
          countAt = -1;
        }
        timedStep(engine, opt.step);
        if (player && !held) {
          player->afterFrame();
          if ((player->done() && countAt < 0) || !player->failure().empty()) break;
        }
      }
      if (player) status = finishAutoplay(engine, *player, opt);
    } else {
      std::unique_ptr<Autoplayer> player;
      if (opt.autoplay)
        player = hooks.makeAutoplayer(engine, {std::max(0, opt.sessions), opt.screenshots, opt.firstTurn});
      auto last = std::chrono::steady_clock::now();
      browser::runFrames([e = &engine, r = renderer.get(), p = player.get(), rec = recorder.get(), last]() mutable {
        if (e->quitRequested() || !pumpEvents(*e, *r)) return false;
        auto now = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (dt > 0.1f) dt = 0.1f;  // after a stall, don't jump the game ahead
        if (p && !p->done() && p->failure().empty()) p->beforeFrame(dt);
        if (rec) rec->beforeStep(dt);
        timedStep(*e, dt);
        if (p) p->afterFrame();
        r->present();
        // Without vsync, hold the target frame rate (a page is paced by the display).
        const int fps = e->targetFrameRate();
        if (fps > 0 && !browser::kInBrowser) {
          auto frameEnd = last + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                     std::chrono::duration<double>(1.0 / fps * 0.98));
          if (std::chrono::steady_clock::now() < frameEnd) std::this_thread::sleep_until(frameEnd);
        }
        return !e->quitRequested();
      });
      if (player) status = finishAutoplay(engine, *player, opt);
    }
    if (recorder) {
      recorder->finish();
      if (opt.outGiven && !writeEndDump(engine, opt, "record.json") && status == 0) status = 1;
    }
    if (!replayPictures.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(replayPictures, ec);
    }
    if (auto* timings = engine.findService<Timings>(); timings && !timings->write()) {
      std::fprintf(stderr, "cannot write %s\n", opt.timings.c_str());
      if (status == 0) status = 1;
    }
    frames.renderer = nullptr;
    engine.frame.render = nullptr;
    // The engine goes first (its objects stop their sounds), then devices.
  }
  Audio::shutdown();
  IMG_Quit();
  SDL_Quit();
  return status;
}

}  // namespace pf
