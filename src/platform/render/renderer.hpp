#pragma once
// Draws a DrawList into a frame of the game's logical size, then shows that
// frame letterboxed in the window (or keeps it offscreen when headless).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/text_cache.hpp"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;

namespace pf {

struct RendererOptions {
  // Headless: no visible window and no present; the frame can still be read back.
  bool headless = false;
  int width = 768, height = 1024;  // logical screen
  // Window mode: initial window size; 0 fits a portrait window on the display.
  int windowWidth = 0, windowHeight = 0;
  bool fullscreen = false;  // desktop fullscreen
  bool vsync = true;
  std::string title;  // the window's, from the app
  // Video driver to start ("" = the environment's SDL_VIDEODRIVER, or
  // "offscreen" when headless). Headless falls back to "dummy" + software.
  std::string videoDriver;
  // Render driver to try first ("" = "opengl" when headless, SDL's choice in a
  // window). Software is the fallback either way.
  std::string renderDriver;
  // Small pictures share texture pages on GPU renderers, so a frame of many
  // different pictures needs few draw calls. 0 pages turns it off. Pages are
  // made as pictures need them, 4 MB each, at most 24 MB in all: a scene of a
  // few sprites takes one page, not a 16 MB one.
  int atlasPageSize = 1024, atlasPages = 6;
  Color clearColor{0.12f, 0.07f, 0.05f, 1};      // frame background
  Color letterboxColor{0.16f, 0.09f, 0.06f, 1};  // bars around the frame
};

// Where the logical frame sits inside an output of some size.
struct Letterbox {
  float x = 0, y = 0, w = 0, h = 0;
  float scale = 1;
};
// Largest fit keeping the aspect, centred; bars share the rest evenly.
Letterbox fitLetterbox(int outputW, int outputH, int logicalW, int logicalH);

// What the last frame cost (reset by beginFrame).
struct RenderStats {
  int drawCalls = 0;   // geometry calls and group copies sent to SDL
  int quads = 0;
  int maskGroups = 0;
  // Pixels covered by quads sent this frame, over the frame's own pixels
  // (1: each pixel drawn once on average), from the quads' areas within the frame.
  double overdraw = 0;
  int culled = 0;  // ops left out because nothing of them would show
};

class Atlas;

class Renderer {
 public:
  // Null when no renderer at all can be made; `error` says why.
  static std::unique_ptr<Renderer> create(const RendererOptions& options, std::string* error = nullptr);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // What is in use.
  const std::string& name() const { return name_; }  // "opengl", "software", ...
  const std::string& videoDriver() const { return videoDriver_; }
  // Why the first choice was not used ("" when it was).
  const std::string& fallbackReason() const { return fallbackReason_; }
  bool headless() const { return options_.headless; }
  // Custom blend modes work here (probed once with a readback).
  bool customBlend() const { return customBlend_; }
  // Draws of each kind made at start so the driver built their code then
  // (0 on the software renderer, which builds nothing), and what it took.
  int warmUpDraws() const { return warmUpDraws_; }
  double warmUpMs() const { return warmUpMs_; }
  // Masks erase with geometry even where custom blending works (for tests).
  void setForceGeometryMasks(bool force) { forceGeometryMasks_ = force; }
  bool masksUseCustomBlend() const { return customBlend_ && !forceGeometryMasks_; }
  // Ops wholly hidden under later opaque ones are left out (on by default;
  // off only to compare frames).
  void setCulling(bool on) { culling_ = on; }
  bool culling() const { return culling_; }

  int width() const { return options_.width; }
  int height() const { return options_.height; }
  SDL_Renderer* sdl() const { return renderer_; }
  SDL_Window* window() const { return window_; }
  TextCache& texts() { return *texts_; }
  const RenderStats& stats() const { return stats_; }
  int atlasPages() const;
  // Full-frame targets held now: the frame itself, mask groups, staging.
  int frameTargets() const;

  // One frame: clear, draw lists, present. draw() may run several lists.
  void beginFrame();
  void beginFrame(Color clear);
  void draw(const DrawList& list);
  // Puts a picture on the GPU now, where its first draw would (its spot on a
  // shared page, else its own texture), so that first draw costs no upload.
  void prepare(const Sprite& sprite);
  void present();  // headless: only ends the frame
  // Headless only: makes the driver end the frame, so nothing piles up.
  void finishOffscreen();
  void renderFrame(const DrawList& list) {
    beginFrame();
    draw(list);
    present();
  }

  // The frame just rendered, tightly packed 24-bit RGB, rows top to bottom.
  // The rectangle is clipped to the frame; empty when nothing is left.
  std::vector<std::uint8_t> captureRGB(int x, int y, int w, int h);
  std::vector<std::uint8_t> captureRGB() { return captureRGB(0, 0, width(), height()); }

  // Window size changes, fullscreen toggles, lost render targets. Returns true
  // when the event was one of ours.
  bool handleEvent(const SDL_Event& event);
  void setFullscreen(bool on);
  bool fullscreen() const;

  // The frame's place in the window (window coordinates, as mouse events give).
  Letterbox letterbox() const;
  // Mouse position in the window to logical pixels (may fall outside the
  // frame over the bars).
  Vec2 windowToLogical(Vec2 windowPoint) const;
  // Touch position (normalised 0..1 over the window) to logical pixels.
  Vec2 touchToLogical(float nx, float ny) const;
  // True when a logical point is on the frame.
  bool insideFrame(Vec2 logical) const;

 private:
  struct Group;
  struct Clip {
    int x, y, w, h;
  };

  Renderer() = default;
  bool init(const RendererOptions& options, std::string* error);
  bool tryCreate(const std::string& videoDriver, const std::string& renderDriver, bool software,
                 std::string& why);
  void destroyDevice();
  void releaseTextures();
  bool makeFrameTarget();
  void probeCustomBlend();
  void warmUp();

  SDL_Texture* currentTarget() const;
  void setTarget(SDL_Texture* target);
  void applyClip();
  bool clipEmpty() const;
  bool offFrame(const Corners& corners) const;  // nothing of it can show

  void drawQuad(const QuadOp& op);
  void drawSolid(const SolidOp& op);
  void drawText(const TextOp& op);
  void beginGroup(const BeginMaskOp& op);
  void endGroup();
  void pushClip(const PushClipOp& op);
  void popClip();
  void addBounds(const Corners& corners);
  void flush();
  void appendQuad(SDL_Texture* texture, const Corners& c, float u0, float v0, float u1, float v1, Color color);
  void composite(SDL_Texture* groupTexture, const Clip& area);
  SDL_Texture* groupTexture(std::size_t depth);

  RendererOptions options_;
  std::string name_, videoDriver_, fallbackReason_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* frame_ = nullptr;
  bool ownsVideo_ = false;
  bool customBlend_ = false;
  bool forceGeometryMasks_ = false;
  bool culling_ = true;
  int warmUpDraws_ = 0;
  double warmUpMs_ = 0;
  std::unique_ptr<TextCache> texts_;
  std::unique_ptr<Atlas> atlas_;
  RenderStats stats_;

  std::vector<std::unique_ptr<Group>> groups_;  // open mask groups, innermost last
  std::vector<SDL_Texture*> groupPool_;         // one logical-size target per depth
  SDL_Texture* unpremultiplied_ = nullptr;      // staging for renderers without custom blending
  SDL_Texture* eraser_ = nullptr;               // one white pixel drawn without blending
  std::vector<Clip> clips_;

  // Consecutive quads with one texture go to SDL in one call.
  struct Batch;
  std::unique_ptr<Batch> batch_;
};

}  // namespace pf
