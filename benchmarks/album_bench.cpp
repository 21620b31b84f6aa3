// Opening the album with a hundred saved cookies (768 x 1024 snapshots, JPEG
// at quality 100, as the camera writes them), drawn on the OpenGL renderer.
// Timed: the frame that loads the scene, lists the folder, lays out the grid
// and asks for the thumbnails, after a first visit with nothing saved (whose
// time is emptyFirstVisitMs: the scene's pictures being made). Counters: that
// frame, the longest frame while the worker's thumbnails come in, the time
// until the last is in its tile, a second visit's first frame (all cached), and
// the frames afterwards and of the empty album for comparison.
#include <benchmark/benchmark.h>

#include <unistd.h>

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
#include "platform/ui/frames.hpp"
#include "platform/render/picture.hpp"
#include "offscreen.hpp"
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

void BM_AlbumOfAHundred(benchmark::State& state) {
  pf::Audio::initRecording();
  const fs::path root = makeSnapshots();
  const fs::path none = root.string() + "-empty";
  auto renderer = bench::offscreenRenderer(state);
  if (!renderer) return;
  double emptySteady = 0, steady = 0, emptyFirst = 0, first = 0, longest = 0, allIn = 0, cachedFirst = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<pf::Engine>();
    pf::Log::setQuiet(true);
    pf::Settings::openInMemory();
    pf::Screen::set(768, 1024, 160);
    pf::Resources::provideContent(*engine);
    pf::installPlatform(*engine);
    kitchen::registerGameTypes();
    engine->scenes().readBuildList();
    pf::Frames& frames = engine->service<pf::Frames>();
    frames.renderer = renderer.get();
    engine->frame.render = &frames;
    // Loads the album and runs its first frame (it starts: the folder listed,
    // the grid laid out, thumbnails asked for); how long that took.
    kitchen::AlbumScene* album = nullptr;
    auto openAlbum = [&] {
      const auto t = Clock::now();
      engine->scenes().loadNow("AlbumScene");
      album = pf::findComponent<kitchen::AlbumScene>("SceneManager");
      engine->step(kDt);
      return ms(Clock::now() - t);
    };
    auto leave = [&] {
      engine->scenes().loadNow("MainMenuScene");
      engine->step(kDt);
    };
    // The scene's own first visit, with nothing saved: its pictures are made.
    pf::Settings::setString("storage.root", none.string());
    emptyFirst += openAlbum();
    {
      const auto t = Clock::now();
      for (int i = 0; i < 30; ++i) engine->step(kDt);
      emptySteady += ms(Clock::now() - t) / 30;
    }
    leave();
    pf::Settings::setString("storage.root", root.string());
    state.ResumeTiming();
    const auto start = Clock::now();
    engine->scenes().loadNow("AlbumScene");
    album = pf::findComponent<kitchen::AlbumScene>("SceneManager");
    engine->step(kDt);
    state.PauseTiming();
    first += ms(Clock::now() - start);
    if (!album || album->snapshots().size() != kCookies) {
      state.SkipWithError("the album did not list the hundred cookies");
      break;
    }
    while (album->pendingTiles() > 0) {
      const auto t = Clock::now();
      engine->step(kDt);
      longest = std::max(longest, ms(Clock::now() - t));
    }
    allIn += ms(Clock::now() - start);
    {
      const auto t = Clock::now();
      for (int i = 0; i < 30; ++i) engine->step(kDt);
      steady += ms(Clock::now() - t) / 30;
    }
    leave();
    cachedFirst += openAlbum();
    if (album->pendingTiles() != 0) state.SkipWithError("the second visit was not all cached");
    frames.renderer = nullptr;
    engine->frame.render = nullptr;
    engine.reset();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["emptyFirstVisitMs"] = emptyFirst / n;
  state.counters["firstFrameMs"] = first / n;
  state.counters["longestFrameMs"] = longest;
  state.counters["allInMs"] = allIn / n;
  state.counters["cachedFirstFrameMs"] = cachedFirst / n;
  state.counters["afterwardsFrameMs"] = steady / n;
  state.counters["emptyFrameMs"] = emptySteady / n;
  renderer.reset();
  pf::Audio::shutdown();
  fs::remove_all(root);
}

BENCHMARK(BM_AlbumOfAHundred)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
