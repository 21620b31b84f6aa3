// One frame of 1,000 turned sprites (four pictures drawn from SVG) at
// 768 x 1024, headless, on the OpenGL and the software renderer. Each frame
// ends with a one-pixel readback so the time includes the drawing itself,
// not just queueing it. For repeatable numbers run with LP_NUM_THREADS=0,
// pinned to two cores (taskset -c 2,3).
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/render/draw_list.hpp"
#include "offscreen.hpp"
#include "platform/render/renderer.hpp"

namespace {

const char* const kPictures[] = {
    // A cookie with chocolate chips.
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 96 96">
      <circle cx="48" cy="48" r="42" fill="#d99a4e" stroke="#7a4a1e" stroke-width="6"/>
      <circle cx="34" cy="36" r="6" fill="#4a2a12"/><circle cx="60" cy="30" r="5" fill="#4a2a12"/>
      <circle cx="56" cy="60" r="7" fill="#4a2a12"/><circle cx="30" cy="62" r="4" fill="#4a2a12"/></svg>)",
    // A star sprinkle.
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64">
      <polygon points="32,4 40,24 60,24 44,38 50,58 32,46 14,58 20,38 4,24 24,24"
               fill="#ffd23f" stroke="#b8860b" stroke-width="3" stroke-linejoin="round"/></svg>)",
    // A candy cane.
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 48 96">
      <path d="M14 90 V30 a14 14 0 0 1 28 0 v6" fill="none" stroke="#8b1e1e" stroke-width="14"
            stroke-linecap="round"/>
      <path d="M14 90 V30 a14 14 0 0 1 28 0 v6" fill="none" stroke="#f4f4f4" stroke-width="8"
            stroke-linecap="round" stroke-dasharray="8 8"/></svg>)",
    // A holly leaf with berries.
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 80 64">
      <path d="M4 32 Q20 6 40 28 Q60 6 76 32 Q60 58 40 36 Q20 58 4 32 Z" fill="#2e8b57"
            stroke="#1b5e3a" stroke-width="3"/>
      <circle cx="36" cy="30" r="7" fill="#d62828"/><circle cx="46" cy="34" r="7" fill="#d62828"/></svg>)",
};

std::vector<pf::SpritePtr> pictures() {
  std::vector<pf::SpritePtr> out;
  for (const char* svg : kPictures) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg, static_cast<int>(std::char_traits<char>::length(svg)));
    SDL_Surface* s = IMG_Load_RW(rw, 1);
    if (s) out.push_back(std::make_shared<const pf::Sprite>("", s));
  }
  return out;
}

// Spread over the screen, each turning at its own pace.
void buildFrame(pf::DrawList& list, const std::vector<pf::SpritePtr>& sprites, int frame, int count, int kinds) {
  list.clear();
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.0f;
  };
  for (int i = 0; i < count; ++i) {
    // Sizes follow the four pictures either way, so only the picture changes differ.
    const pf::SpritePtr& size = sprites[static_cast<std::size_t>(i) % sprites.size()];
    const pf::SpritePtr& s = sprites[static_cast<std::size_t>(i % kinds)];
    float x = next() * 768, y = next() * 1024, scale = 0.6f + next() * 0.8f, speed = next() * 6 - 3;
    float angle = next() * 360 + speed * static_cast<float>(frame);
    list.quad(s, pf::Corners::rotated({x, y}, size->width() * scale, size->height() * scale, angle),
              {1, 1, 1, 0.6f + 0.4f * next()});
  }
}

// kinds: how many different pictures take turns (each change would be a draw call
// without the shared texture pages).
void RotatedSprites(benchmark::State& state, const char* videoDriver, bool bitten, int kinds) {
  pf::Log::setQuiet(true);
  auto renderer = bench::offscreenRenderer(state, videoDriver);
  if (!renderer) return;
  auto sprites = pictures();
  if (sprites.size() != std::size(kPictures)) {
    state.SkipWithError("an SVG picture did not load");
    return;
  }
  pf::DrawList list;
  int frame = 0;
  for (auto _ : state) {
    buildFrame(list, sprites, frame++, 1000, kinds);
    if (bitten) {
      // The decoration scene's end: everything inside one group cut by a dozen bites.
      pf::DrawList group;
      std::vector<pf::MaskShape> bites;
      for (int i = 0; i < 12; ++i)
        bites.push_back({sprites[0], nullptr, {}, pf::Corners::rect(100.0f + 45 * i, 300.0f + 30 * i, 96, 96)});
      group.beginMaskGroup(std::move(bites));
      for (const auto& op : list.ops()) {
        const auto& q = std::get<pf::QuadOp>(op);
        group.quad(q.sprite, q.corners, q.color);
      }
      group.endMaskGroup();
      list = std::move(group);
    }
    renderer->beginFrame();
    renderer->draw(list);
    renderer->present();
    auto px = renderer->captureRGB(0, 0, 1, 1);  // waits until the frame is really drawn
    benchmark::DoNotOptimize(px.data());
  }
  state.SetLabel(renderer->name());
}

BENCHMARK_CAPTURE(RotatedSprites, opengl, "offscreen", false, 4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(RotatedSprites, software, "dummy", false, 4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(RotatedSprites, opengl_bitten, "offscreen", true, 4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(RotatedSprites, software_bitten, "dummy", true, 4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(RotatedSprites, opengl_one_picture, "offscreen", false, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(RotatedSprites, software_one_picture, "dummy", false, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
