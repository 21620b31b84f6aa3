#pragma once
// Layers drawn over the scene (toasts, ads), with the first say on the pointer.
#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/draw_list.hpp"

namespace pf {

class Overlay {
 public:
  virtual ~Overlay();
  virtual int order() const { return 0; }  // higher draws on top and sees the pointer first
  virtual void draw(DrawList& list, int screenW, int screenH) = 0;
  // Pointer in top-left pixels. Return true to take the event from the scene.
  virtual bool pointerDown(Vec2 px) {
    (void)px;
    return false;
  }
  virtual bool pointerUp(Vec2 px) {
    (void)px;
    return false;
  }
  virtual bool pointerMove(Vec2 px) {
    (void)px;
    return false;
  }
  virtual void update(float unscaledDt) { (void)unscaledDt; }
};

// The engine's overlays (a per-engine service).
class Overlays {
 public:
  void add(Overlay* o);
  void remove(Overlay* o);
  const std::vector<Overlay*>& all() const { return list_; }  // bottom to top
  // Held back under a question the game asks over everything: the layers are
  // neither drawn nor given the pointer, and keep their own time.
  void holdBack(bool on) { heldBack_ = on; }
  bool heldBack() const { return heldBack_; }

 private:
  std::vector<Overlay*> list_;
  bool heldBack_ = false;
};

}  // namespace pf
