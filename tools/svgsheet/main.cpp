// svgsheet: a developer's look at pictures exactly as the game loads them
// (SDL2_image's IMG_Load, so the SVG renderer is the game's own).
// Lays the pictures out in rows on one sheet and writes a PNG.
//
//   svgsheet OUT.png [--bg RRGGBB] [--scale S] [--width W] FILE...
//
// Not part of the asset build; build it with `ninja svgsheet`.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: svgsheet OUT.png [--bg RRGGBB] [--scale S] [--width W] FILE...\n");
    return 2;
  }
  std::string out = argv[1];
  unsigned bg = 0x8a9bb0;
  double scale = 0.5;
  int maxWidth = 1800, pad = 12;
  std::vector<std::string> files;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--bg" && i + 1 < argc) bg = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 16));
    else if (a == "--scale" && i + 1 < argc) scale = std::atof(argv[++i]);
    else if (a == "--width" && i + 1 < argc) maxWidth = std::atoi(argv[++i]);
    else files.push_back(a);
  }
  SDL_Init(0);
  struct Pic {
    SDL_Surface* s;
    SDL_Rect r;
  };
  std::vector<Pic> pics;
  int x = pad, y = pad, rowH = 0, sheetW = 0;
  for (const std::string& f : files) {
    SDL_Surface* s = IMG_Load(f.c_str());
    if (!s) {
      std::fprintf(stderr, "svgsheet: %s: %s\n", f.c_str(), IMG_GetError());
      return 1;
    }
    int w = std::max(1, static_cast<int>(s->w * scale)), h = std::max(1, static_cast<int>(s->h * scale));
    if (x + w + pad > maxWidth && x > pad) {
      x = pad;
      y += rowH + pad;
      rowH = 0;
    }
    pics.push_back({s, {x, y, w, h}});
    x += w + pad;
    rowH = std::max(rowH, h);
    sheetW = std::max(sheetW, x);
  }
  int sheetH = y + rowH + pad;
  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, sheetW, sheetH, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, (bg >> 16) & 255, (bg >> 8) & 255, bg & 255));
  for (Pic& p : pics) {
    SDL_SetSurfaceBlendMode(p.s, SDL_BLENDMODE_BLEND);
    SDL_BlitScaled(p.s, nullptr, sheet, &p.r);
    SDL_FreeSurface(p.s);
  }
  int rc = IMG_SavePNG(sheet, out.c_str());
  if (rc != 0) std::fprintf(stderr, "svgsheet: %s\n", IMG_GetError());
  SDL_FreeSurface(sheet);
  SDL_Quit();
  return rc == 0 ? 0 : 1;
}
