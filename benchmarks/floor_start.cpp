// The floor a game of ours stands on: a plain SDL2 program with the same
// libraries started the same way (video, image, mixer, ttf), one window and
// renderer, one picture loaded, frames drawn. Its start to first frame and its
// peak memory are what the game's own figures are compared with.
//
//   floor-start PICTURE [FRAMES] [WxH]
// Prints "first-frame" on standard output when the first frame is finished.
// Headless like the game: SDL_VIDEODRIVER=offscreen; each frame ends with a
// one-pixel read-back, as the game's do, so the GL driver finishes it.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: floor-start PICTURE [FRAMES] [WxH]\n");
    return 2;
  }
  const int frames = argc > 2 ? std::atoi(argv[2]) : 60;
  int w = 768, h = 1024;
  if (argc > 3 && std::sscanf(argv[3], "%dx%d", &w, &h) != 2) return 2;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER | SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    return 1;
  }
  IMG_Init(IMG_INIT_PNG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) std::fprintf(stderr, "mixer: %s\n", Mix_GetError());
  TTF_Init();
  // The renderer the game takes headless.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h, SDL_WINDOW_HIDDEN);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "renderer: %s\n", SDL_GetError());
    return 1;
  }
  // The game draws into a frame texture and reads from it; so does this.
  SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  SDL_Surface* picture = IMG_Load(argv[1]);
  if (!picture) {
    std::fprintf(stderr, "picture: %s\n", IMG_GetError());
    return 1;
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
  SDL_FreeSurface(picture);
  for (int i = 0; i < frames; ++i) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderTarget(renderer, target);
    SDL_SetRenderDrawColor(renderer, 40, 30, 30, 255);
    SDL_RenderClear(renderer);
    const double a = i * 0.05;
    SDL_Rect dst{static_cast<int>(w / 4 + 40 * SDL_sin(a)), h / 4, w / 2, h / 2};
    SDL_RenderCopyEx(renderer, texture, nullptr, &dst, i % 360, nullptr, SDL_FLIP_NONE);
    SDL_Rect one{0, 0, 1, 1};
    Uint32 pixel = 0;
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    if (i == 0) {
      std::printf("first-frame\n");
      std::fflush(stdout);
    }
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyTexture(target);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  TTF_Quit();
  Mix_CloseAudio();
  IMG_Quit();
  SDL_Quit();
  return 0;
}
