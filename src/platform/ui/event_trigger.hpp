#pragma once
// Scene-bound calls for each kind of pointer event on an object: a knob whose
// drag turns it, a rolling pin whose drag flattens the dough. Switching the
// component off stops all of them.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/ui/bound_event.hpp"
#include "platform/ui/pointer.hpp"

namespace pf {

template <class T>
class TypeBuilder;

class EventTrigger : public Component,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler,
                     public PointerEnterHandler,
                     public PointerExitHandler,
                     public BoundEventSource {
 public:
  BoundEvent pointerDown, pointerUp, pointerClick;
  BoundEvent beginDrag, drag, endDrag;
  BoundEvent pointerEnter, pointerExit;

  void onPointerDown(const PointerEvent&) override { pointerDown.invoke(); }
  void onPointerUp(const PointerEvent&) override { pointerUp.invoke(); }
  void onPointerClick(const PointerEvent&) override { pointerClick.invoke(); }
  void onBeginDrag(const PointerEvent&) override { beginDrag.invoke(); }
  void onDrag(const PointerEvent&) override { drag.invoke(); }
  void onEndDrag(const PointerEvent&) override { endDrag.invoke(); }
  void onPointerEnter(const PointerEvent&) override { pointerEnter.invoke(); }
  void onPointerExit(const PointerEvent&) override { pointerExit.invoke(); }

  void boundEvents(std::vector<std::pair<std::string, const BoundEvent*>>& out) const override;

  static void Bind(TypeBuilder<EventTrigger>& b);
};

}  // namespace pf
