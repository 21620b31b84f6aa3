#include "platform/app/app.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

#include "platform/app/driver.hpp"
#include "platform/app/options.hpp"
#include "platform/app/runtime.hpp"
#include "platform/app/timings.hpp"
#include "platform/audio/audio.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/quiet_stderr.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/frames.hpp"
#include "platform/render/gl_pin.hpp"
#include "platform/render/renderer.hpp"
#include "platform/services/resources.hpp"
#include "platform/services/settings.hpp"
#include "platform/ui/input.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/screen.hpp"

namespace pf {
namespace {

bool isInteger(const std::string& s) {
  if (s.empty()) return false;
  size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return s.size() < 11;
}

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

// Reports how an autoplay run ended and leaves its dump where --out says.
int finishAutoplay(Engine& engine, const Autoplayer& player, const Options& opt) {
  if (opt.outGiven) {
    std::error_code ec;
    std::filesystem::create_directories(opt.out, ec);
    std::ofstream f(std::filesystem::path(opt.out) / "autoplay.json");
    f << Driver(engine, opt.step, opt.out).dump();
    if (!f) {
      std::fprintf(stderr, "autoplay: cannot write %s/autoplay.json\n", opt.out.c_str());
      return 1;
    }
  }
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
  if (!parseOptions(argc, argv, opt, error)) {
    std::fprintf(stderr, "%s\n%s", error.c_str(), usage(hooks.app.name).c_str());
    return 2;
  }
  if (opt.help) {
    std::printf("%s", usage(hooks.app.name).c_str());
    return 0;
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
    // The one place the engine is built: every subsystem lives inside it.
    Engine engine;
    engine.app() = hooks.app;
    Settings::open(opt.dataDir.empty() ? Settings::defaultDir() : opt.dataDir);
    // Pictures rasterised in an earlier run are read back instead (bounded, checked).
    if (!Settings::dir().empty()) Resources::setPictureCache(Settings::dir() + "/picture-cache");
    for (auto& [k, v] : opt.settings) {
      if (isInteger(v))
        Settings::setInt(k, std::stoi(v));
      else
        Settings::setString(k, v);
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
    Screen::set(opt.screenW, opt.screenH, opt.dpi);
    // For this run only: never written into the player's settings file.
    if (!opt.ads.empty()) Settings::setDeployment("ads.modes", opt.ads);
    keepPicturesInDataFolder(opt);
    engine.seed(opt.seed.value_or(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count())));
    registerPlatformTypes();
    if (hooks.registerTypes) hooks.registerTypes();
    installPlatform(engine);
    engine.scenes().readBuildList();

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
    std::string first = opt.scene;
    if (first.empty() && !engine.scenes().buildList().empty()) first = engine.scenes().buildList().front();
    if (first.empty() || !engine.scenes().loadNow(first)) {
      Log::error("Cannot start at scene '" + first + "'");
      status = 1;
    } else if (opt.autoplay && !hooks.makeAutoplayer) {
      Log::error("This build has no autoplay");
      status = 1;
    } else if (!opt.script.empty()) {
      Driver driver(engine, opt.step, opt.out);
      status = driver.runFile(opt.script);
    } else if (opt.headless) {
      std::unique_ptr<Autoplayer> player;
      if (opt.autoplay) player = hooks.makeAutoplayer(engine, {std::max(1, opt.sessions), opt.screenshots});
      const double limit = opt.seconds >= 0 ? opt.seconds : 1e300;
      while (!engine.quitRequested() && engine.unscaledTime() < limit - 1e-9) {
        if (player) player->beforeFrame(opt.step);
        timedStep(engine, opt.step);
        if (player) {
          player->afterFrame();
          if (player->done() || !player->failure().empty()) break;
        }
      }
      if (player) status = finishAutoplay(engine, *player, opt);
    } else {
      std::unique_ptr<Autoplayer> player;
      if (opt.autoplay) player = hooks.makeAutoplayer(engine, {std::max(0, opt.sessions), opt.screenshots});
      auto last = std::chrono::steady_clock::now();
      while (!engine.quitRequested()) {
        if (!pumpEvents(engine, *renderer)) break;
        auto now = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (dt > 0.1f) dt = 0.1f;  // after a stall, don't jump the game ahead
        if (player && !player->done() && player->failure().empty()) player->beforeFrame(dt);
        timedStep(engine, dt);
        if (player) player->afterFrame();
        renderer->present();
        // Without vsync, hold the target frame rate.
        const int fps = engine.targetFrameRate();
        if (fps > 0) {
          auto frameEnd = last + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                     std::chrono::duration<double>(1.0 / fps * 0.98));
          if (std::chrono::steady_clock::now() < frameEnd) std::this_thread::sleep_until(frameEnd);
        }
      }
      if (player) status = finishAutoplay(engine, *player, opt);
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
