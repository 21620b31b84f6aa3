// The sprite workload: N sprites of one 64 x 64 picture, each with one endless
// ping-pong tween (sine in-out, 0.5 to 2 s) on position, rotation, uniform
// scale and alpha. Two programs run it:
//   ours   a scene of our engine (UI images under a canvas, one value tween each)
//   floor  the same maths in a plain loop over structs, drawn with plain
//          SDL_RenderCopyEx
// each logic only (nothing drawn) or drawn (offscreen OpenGL, one-pixel
// read-back per frame so the drawing really happens).
//
//   kitchen-bunnymark ours|floor logic|draw N FRAMES
//
// Prints the CPU ms per frame of the timed frames on stdout. The runner also
// measures whole runs from outside and subtracts a shorter one, so set-up
// cancels the same way for every program, the peer engine included.
#include <SDL.h>
#include <SDL_image.h>
#include <time.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/runtime.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/frames.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/sprite.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/screen.hpp"

namespace {

constexpr int kW = 768, kH = 1024;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kPi = 3.14159265358979f;

// The one generator every program of the workload uses (the peer's GDScript
// has the same): a 32-bit LCG, 24 bits out.
struct Lcg {
  std::uint32_t s = 20261225u;
  float next() {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / 16777216.0f;
  }
};

// Where each sprite goes and back, drawn in one fixed order.
struct Plan {
  float x0, y0, x1, y1;  // canvas units from the centre, y up
  float r1;              // degrees, from 0
  float s0, s1;          // uniform scale
  float a0, a1;          // alpha
  float d;               // seconds one way
};

Plan plan(Lcg& g) {
  Plan p;
  p.x0 = (g.next() - 0.5f) * kW;
  p.y0 = (g.next() - 0.5f) * kH;
  p.x1 = (g.next() - 0.5f) * kW;
  p.y1 = (g.next() - 0.5f) * kH;
  p.r1 = g.next() * 360.0f;
  p.s0 = 0.5f + g.next() * 0.5f;
  p.s1 = 1.0f + g.next();
  p.a0 = 1.0f;
  p.a1 = 0.3f + g.next() * 0.7f;
  p.d = 0.5f + g.next() * 1.5f;
  return p;
}

const char kPicture[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
  <circle cx="32" cy="32" r="28" fill="#d99a4e" stroke="#7a4a1e" stroke-width="5"/>
  <circle cx="23" cy="24" r="4" fill="#4a2a12"/><circle cx="40" cy="20" r="3" fill="#4a2a12"/>
  <circle cx="37" cy="40" r="5" fill="#4a2a12"/></svg>)";

SDL_Surface* pictureSurface() {
  SDL_RWops* rw = SDL_RWFromConstMem(kPicture, static_cast<int>(sizeof(kPicture) - 1));
  SDL_Surface* s = IMG_Load_RW(rw, 1);
  if (!s) {
    std::fprintf(stderr, "picture: %s\n", IMG_GetError());
    std::exit(2);
  }
  return s;
}

double cpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// ---- ours ----

int runOurs(bool draw, int n, int frames) {
  pf::Log::setQuiet(true);
  pf::Engine engine;
  pf::registerPlatformTypes();
  pf::Screen::set(kW, kH, 0);
  std::unique_ptr<pf::Renderer> renderer;
  if (draw) {
    pf::RendererOptions ro;
    ro.headless = true;
    ro.width = kW;
    ro.height = kH;
    ro.videoDriver = "offscreen";
    std::string err;
    renderer = pf::Renderer::create(ro, &err);
    if (!renderer) {
      std::fprintf(stderr, "no renderer: %s\n", err.c_str());
      return 2;
    }
    pf::Frames& f = engine.service<pf::Frames>();
    f.renderer = renderer.get();
    engine.frame.render = &f;
  }
  engine.scenes().loadFromText("Bunnymark", R"({"objects": [{"name": "Canvas", "rect": {"size": [768, 1024]}}]})");
  pf::GameObject* canvas = engine.find("Canvas");
  auto picture = std::make_shared<const pf::Sprite>("", pictureSurface());
  Lcg g;
  for (int i = 0; i < n; ++i) {
    const Plan p = plan(g);
    pf::GameObject* o = engine.createObject("Bunny", canvas, true);
    o->setSize({64, 64});
    auto* img = o->addComponent<pf::Image>();
    img->raycastTarget = false;
    img->sprite = picture;
    o->setLocalPosition({p.x0, p.y0, 0});
    o->setLocalScale({p.s0, p.s0, 1});
    pf::tween::value(o, 0, 1, p.d, [o, img, p](float t) {
      o->setLocalPosition({p.x0 + (p.x1 - p.x0) * t, p.y0 + (p.y1 - p.y0) * t, 0});
      o->setLocalEuler({0, 0, p.r1 * t});
      const float s = p.s0 + (p.s1 - p.s0) * t;
      o->setLocalScale({s, s, 1});
      img->color.a = p.a0 + (p.a1 - p.a0) * t;
    })
        .ease(pf::Ease::InOutSine)
        .pingPong(-1);
  }
  engine.step(kDt);  // starts, first draw, texture upload
  const double t0 = cpuSeconds();
  for (int f = 0; f < frames; ++f) engine.step(kDt);
  const double t1 = cpuSeconds();
  std::printf("%.6f\n", (t1 - t0) * 1000.0 / frames);
  if (renderer) {
    engine.frame.render = nullptr;
    engine.service<pf::Frames>().renderer = nullptr;
  }
  return 0;
}

// ---- floor ----

struct Bunny {
  Plan p;
  float x, y, rot, scale, alpha;
};

inline float easeInOutSine(float t) { return -(std::cos(kPi * t) - 1) / 2; }

void stepFloor(std::vector<Bunny>& bunnies, double now) {
  for (Bunny& b : bunnies) {
    const float cycles = static_cast<float>(now / b.p.d);
    const float whole = std::floor(cycles);
    float t = cycles - whole;
    if (static_cast<long>(whole) & 1) t = 1 - t;
    const float e = easeInOutSine(t);
    b.x = b.p.x0 + (b.p.x1 - b.p.x0) * e;
    b.y = b.p.y0 + (b.p.y1 - b.p.y0) * e;
    b.rot = b.p.r1 * e;
    b.scale = b.p.s0 + (b.p.s1 - b.p.s0) * e;
    b.alpha = b.p.a0 + (b.p.a1 - b.p.a0) * e;
  }
}

int runFloor(bool draw, int n, int frames) {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  if (draw) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    if (SDL_VideoInit("offscreen") != 0 || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      std::fprintf(stderr, "video: %s\n", SDL_GetError());
      return 2;
    }
    window = SDL_CreateWindow("floor", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) {
      std::fprintf(stderr, "renderer: %s\n", SDL_GetError());
      return 2;
    }
    SDL_Surface* s = pictureSurface();
    texture = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
  std::vector<Bunny> bunnies(static_cast<size_t>(n));
  Lcg g;
  for (Bunny& b : bunnies) b.p = plan(g);
  double now = 0;
  auto frame = [&] {
    now += kDt;
    stepFloor(bunnies, now);
    if (!renderer) return;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (const Bunny& b : bunnies) {
      const float w = 64 * b.scale;
      SDL_FRect dst{kW / 2.0f + b.x - w / 2, kH / 2.0f - b.y - w / 2, w, w};
      SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(b.alpha * 255 + 0.5f));
      SDL_RenderCopyExF(renderer, texture, nullptr, &dst, -b.rot, nullptr, SDL_FLIP_NONE);
    }
    std::uint8_t px[4];
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, px, 4);
  };
  frame();
  const double t0 = cpuSeconds();
  for (int f = 0; f < frames; ++f) frame();
  const double t1 = cpuSeconds();
  volatile float sink = bunnies.empty() ? 0 : bunnies.back().x;
  (void)sink;
  std::printf("%.6f\n", (t1 - t0) * 1000.0 / frames);
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 || (std::strcmp(argv[1], "ours") != 0 && std::strcmp(argv[1], "floor") != 0) ||
      (std::strcmp(argv[2], "logic") != 0 && std::strcmp(argv[2], "draw") != 0)) {
    std::fprintf(stderr, "usage: %s ours|floor logic|draw N FRAMES\n", argv[0]);
    return 64;
  }
  const bool draw = std::strcmp(argv[2], "draw") == 0;
  const int n = std::max(1, std::atoi(argv[3]));
  const int frames = std::max(1, std::atoi(argv[4]));
  return std::strcmp(argv[1], "ours") == 0 ? runOurs(draw, n, frames) : runFloor(draw, n, frames);
}
