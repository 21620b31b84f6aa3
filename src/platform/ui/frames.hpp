#pragma once
// The engine's view of the renderer: draws frames and reads them back.
#include <cstdint>
#include <vector>

#include "platform/core/frame_part.hpp"

namespace pf {

class Renderer;

class Frames : public FramePart {
 public:
  Renderer* renderer = nullptr;  // null: nothing is drawn (logic-only runs)

  // Draws the scene as it stands into the frame (the render phase calls it).
  void render();
  void runFrame(Engine&) override { render(); }
  // The frame as it stands now, 24-bit RGB rows from the top: the scene is
  // drawn first, so what a routine hid this frame is not in the picture.
  // Empty without a renderer.
  std::vector<std::uint8_t> captureRGB(int x, int y, int w, int h);
  std::int64_t framesDrawn() const { return drawn_; }

 private:
  std::int64_t drawn_ = 0;
};

}  // namespace pf
