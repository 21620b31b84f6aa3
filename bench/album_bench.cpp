// Opening the album with a hundred saved cookies (768 x 1024 snapshots, JPEG
// at quality 100, as the camera writes them), drawn on the OpenGL renderer:
// the frame that lists the folder and lays out the grid, then the frames
// while the worker's thumbnails come in, cold (nothing cached) and on a
// second visit (all cached). Counters: the first frame, the longest frame
// while thumbnails arrive, and the time until the last one is in a tile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "album/AlbumScene.hpp"
#include "album/Thumbnails.hpp"
#include "game_types.hpp"
#include "platform/app/runtime.hpp"
#include "platform/audio/audio.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/frames.hpp"
#include "platform/render/picture.hpp"
#include "platform/render/renderer.hpp"
#include "platform/services/resources.hpp"
#include "platform/services/settings.hpp"
#include "platform/ui/screen.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60.0f;
constexpr int kCookies = 100;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A folder of snapshots that look like a frame of the game: sky, a round
// cookie with dots, a band of buttons; each one a little different.
fs::path makeSnapshots() {
  const fs::path root = fs::temp_directory_path() / ("album-bench-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "Gingerloft");
  const int w = 768, h = 1024;
  for (int n = 0; n < kCookies; ++n) {
    std::vector<std::uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        std::uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
        const int dx = x - w / 2, dy = y - h / 2 - 60;
        const bool cookie = dx * dx + dy * dy < 220 * 220;
        const bool dot = cookie && ((x / 23 + y / 19 + n) % 7 == 0);
        p[0] = dot ? 216 : cookie ? 227 : static_cast<std::uint8_t>(31 + y / 12);
        p[1] = dot ? 58 : cookie ? 154 : static_cast<std::uint8_t>(52 + y / 10);
        p[2] = dot ? 63 : cookie ? 85 : static_cast<std::uint8_t>(96 + y / 9 + (x * 7 + n) % 5);
      }
    const auto jpeg = pf::encodeJpeg(rgb, w, h, 100);
    char name[64];
    std::snprintf(name, sizeof name, "Gingerloft122520261%03d%02d.png", n / 60, n % 60);
    std::ofstream(root / "Gingerloft" / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
  }
  return root;
}

void AlbumOfAHundred(benchmark::State& state, bool secondVisit) {
  pf::Log::setQuiet(true);
  pf::Settings::openInMemory();
  pf::Audio::initRecording();
  pf::Screen::set(768, 1024, 160);
  const fs::path root = makeSnapshots();
  pf::RendererOptions o;
  o.headless = true;
  o.width = 768;
  o.height = 1024;
  o.videoDriver = "offscreen";
  std::string error;
  auto renderer = pf::Renderer::create(o, &error);
  if (!renderer) {
    state.SkipWithError(("no renderer: " + error).c_str());
    return;
  }
  double first = 0, longest = 0, allIn = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<pf::Engine>();
    pf::Resources::provideContent(*engine);
    pf::installPlatform(*engine);
    kitchen::registerGameTypes();
    engine->scenes().readBuildList();
    pf::Settings::setString("storage.root", root.string());
    pf::Frames& frames = engine->service<pf::Frames>();
    frames.renderer = renderer.get();
    engine->frame.render = &frames;
    auto open = [&] {
      engine->scenes().loadNow("AlbumScene");
      auto* album = pf::findComponent<kitchen::AlbumScene>("SceneManager");
      return album;
    };
    auto stepUntilIn = [&](kitchen::AlbumScene* album) {
      while (album->pendingTiles() > 0) {
        const auto t = Clock::now();
        engine->step(kDt);
        longest = std::max(longest, ms(Clock::now() - t));
      }
    };
    if (secondVisit) {
      kitchen::AlbumScene* album = open();
      engine->step(kDt);
      stepUntilIn(album);
      engine->scenes().loadNow("MainMenuScene");
      engine->step(kDt);
      longest = 0;
    }
    state.ResumeTiming();
    const auto start = Clock::now();
    kitchen::AlbumScene* album = open();
    engine->step(kDt);  // starts: the folder listed, the grid laid out, thumbnails asked for
    const auto firstDone = Clock::now();
    state.PauseTiming();
    first += ms(firstDone - start);
    if (!album || album->snapshots().size() != kCookies) {
      state.SkipWithError("the album did not list the hundred cookies");
      break;
    }
    stepUntilIn(album);
    allIn += ms(Clock::now() - start);
    frames.renderer = nullptr;
    engine->frame.render = nullptr;
    engine.reset();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["firstFrameMs"] = first / n;
  state.counters["longestFrameMs"] = longest;
  state.counters["allInMs"] = allIn / n;
  renderer.reset();
  pf::Audio::shutdown();
  fs::remove_all(root);
}

void BM_AlbumOfAHundredCold(benchmark::State& state) { AlbumOfAHundred(state, false); }
void BM_AlbumOfAHundredCached(benchmark::State& state) { AlbumOfAHundred(state, true); }

BENCHMARK(BM_AlbumOfAHundredCold)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AlbumOfAHundredCached)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
