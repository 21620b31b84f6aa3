#pragma once
// Pointer events (mouse and touch alike). Positions are screen pixels with
// the origin at the bottom-left corner, y up.
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"

namespace pf {

class GameObject;

struct PointerEvent {
  Vec2 position;          // where the pointer is now
  Vec2 delta;             // movement since the last event
  Vec2 pressPosition;     // where it went down
  int pointerId = 0;
  bool dragging = false;  // a drag has begun
  Ref<GameObject> pointerPress;  // the object that took the down event
  Ref<GameObject> hit;           // the top-most object under the pointer
};

// A component implements the interfaces for the events it wants. An event goes
// to the top-most object under the pointer, or the nearest of its ancestors
// that handles it.
struct PointerDownHandler {
  virtual ~PointerDownHandler() = default;
  virtual void onPointerDown(const PointerEvent& e) = 0;
};
struct PointerUpHandler {  // sent to the object that took the down event
  virtual ~PointerUpHandler() = default;
  virtual void onPointerUp(const PointerEvent& e) = 0;
};
struct PointerClickHandler {  // up over the object that took the down event
  virtual ~PointerClickHandler() = default;
  virtual void onPointerClick(const PointerEvent& e) = 0;
};
struct PointerEnterHandler {
  virtual ~PointerEnterHandler() = default;
  virtual void onPointerEnter(const PointerEvent& e) = 0;
};
struct PointerExitHandler {  // the pointer left it (a lifted finger leaves too)
  virtual ~PointerExitHandler() = default;
  virtual void onPointerExit(const PointerEvent& e) = 0;
};
struct BeginDragHandler {
  virtual ~BeginDragHandler() = default;
  virtual void onBeginDrag(const PointerEvent& e) = 0;
};
struct DragHandler {  // every move while dragging, to the object under the down
  virtual ~DragHandler() = default;
  virtual void onDrag(const PointerEvent& e) = 0;
};
struct EndDragHandler {
  virtual ~EndDragHandler() = default;
  virtual void onEndDrag(const PointerEvent& e) = 0;
};

}  // namespace pf
