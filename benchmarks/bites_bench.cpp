// A bitten cookie at 768 x 1024 on the OpenGL renderer: the cookie and twenty
// toppings cut by n bites, the bites either sharing one mask group (how the
// scene draws bites placed in a row) or each opening a group of its own
// (nested, one target texture per level). Each frame ends with a one-pixel
// readback so the time includes the drawing. For repeatable numbers run with
// LP_NUM_THREADS=0, pinned to two cores (taskset -c 2,3).
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/render/draw_list.hpp"
#include "offscreen.hpp"
#include "platform/render/renderer.hpp"

namespace {

pf::SpritePtr svg(const char* text) {
  SDL_RWops* rw = SDL_RWFromConstMem(text, static_cast<int>(std::char_traits<char>::length(text)));
  SDL_Surface* s = IMG_Load_RW(rw, 1);
  return s ? std::make_shared<const pf::Sprite>("", s) : nullptr;
}

void BittenCookie(benchmark::State& state, bool shared) {
  const int bites = static_cast<int>(state.range(0));
  pf::Log::setQuiet(true);
  auto renderer = bench::offscreenRenderer(state);
  if (!renderer) return;
  auto cookie = svg(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 96 96">
      <circle cx="48" cy="48" r="42" fill="#d99a4e" stroke="#7a4a1e" stroke-width="6"/></svg>)");
  auto topping = svg(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64">
      <polygon points="32,4 40,24 60,24 44,38 50,58 32,46 14,58 20,38 4,24 24,24" fill="#ffd23f"/></svg>)");
  auto bite = svg(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64">
      <circle cx="32" cy="32" r="30" fill="#fff"/></svg>)");
  if (!cookie || !topping || !bite) {
    state.SkipWithError("an SVG picture did not load");
    return;
  }
  pf::DrawList list;
  std::vector<pf::MaskShape> masks;
  for (int i = 0; i < bites; ++i)
    masks.push_back({bite, nullptr, {}, pf::Corners::rect(160.0f + (i * 37) % 400, 300.0f + (i * 53) % 400, 150, 150)});
  if (shared) {
    list.beginMaskGroup(masks);
  } else {
    for (const auto& m : masks) list.beginMaskGroup(m);
  }
  list.quad(cookie, pf::Corners::rect(164, 292, 440, 440));
  for (int i = 0; i < 20; ++i) list.quad(topping, pf::Corners::rect(220.0f + (i * 71) % 300, 350.0f + (i * 43) % 300, 120, 120));
  for (int i = 0; i < (shared ? 1 : bites); ++i) list.endMaskGroup();
  for (auto _ : state) {
    renderer->beginFrame();
    renderer->draw(list);
    renderer->present();
    auto px = renderer->captureRGB(0, 0, 1, 1);
    benchmark::DoNotOptimize(px.data());
  }
  state.SetLabel(renderer->name());
}

BENCHMARK_CAPTURE(BittenCookie, one_group, true)->Arg(1)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BittenCookie, nested_groups, false)->Arg(1)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
