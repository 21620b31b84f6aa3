#pragma once
// Pointer and key input: events are queued by the window or the driver and
// delivered in the frame's input phase. One pointer at a time (a second finger
// is ignored while the first is down).
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/frame_part.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/pointer.hpp"

namespace pf {

class GameObject;

class Input : public FramePart {
 public:
  // Positions in top-left pixels of the logical screen.
  void queueDown(Vec2 px, int pointerId = 0);
  void queueMove(Vec2 px, int pointerId = 0);
  void queueUp(Vec2 px, int pointerId = 0);
  void queueKey(const std::string& name);  // "Escape", "Space", "A", ...

  // Told of every event as the input phase takes it: "down", "move", "up"
  // (with the pixel and pointer) or "key" (with its name). A recording listens.
  std::function<void(const char* kind, Vec2 px, int pointerId, const std::string& key)> observer;

  void process();  // the input phase
  void runFrame(Engine&) override { process(); }

  bool pointerDown() const { return down_; }
  // The pointer went down in this frame's input phase (anywhere: on a
  // control, on nothing, or on an overlay), and where, in top-left pixels.
  bool pointerPressedThisFrame() const { return pressedThisFrame_; }
  Vec2 pressPixel() const { return pressPixel_; }
  Vec2 pointerPixel() const { return last_; }
  // Keys pressed this frame.
  bool keyDown(const std::string& name) const;
  // Drag begins once the pointer has moved this many pixels from the press.
  float dragThreshold = 3;

 private:
  enum class Kind { Down, Move, Up, Key };
  struct Queued {
    Kind kind;
    Vec2 px;
    int id;
    std::string key;
  };
  void down(Vec2 px, int id);
  void move(Vec2 px, int id);
  void up(Vec2 px, int id);
  void updateHover(GameObject* hit, const PointerEvent& e);

  std::deque<Queued> queue_;
  std::vector<std::string> keysThisFrame_;
  bool down_ = false;
  bool pressedThisFrame_ = false;
  Vec2 pressPixel_;
  int activeId_ = -1;
  bool overlayHeld_ = false;  // the press went to an overlay
  Vec2 last_;
  PointerEvent ev_;
  Ref<GameObject> press_, click_, drag_;
  std::vector<Ref<GameObject>> hovered_;
};

}  // namespace pf
