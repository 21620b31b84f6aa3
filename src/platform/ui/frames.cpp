/*
 * Draws the scene through the renderer and reads pixels back; a capture renders first, so it also
 * adds one to the drawn count.
 */
#include "platform/ui/frames.hpp"

#include "platform/render/renderer.hpp"
#include "platform/ui/scene_draw.hpp"

namespace pf {

void Frames::render() {
  if (!renderer) return;
  DrawList list;
  drawScene(list, renderer->width(), renderer->height());
  renderer->beginFrame();
  renderer->draw(list);
  renderer->finishOffscreen();
  ++drawn_;
}

std::vector<std::uint8_t> Frames::captureRGB(int x, int y, int w, int h) {
  if (!renderer) return {};
  render();
  return renderer->captureRGB(x, y, w, h);
}

}  // namespace pf
