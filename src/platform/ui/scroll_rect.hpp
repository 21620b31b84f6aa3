#pragma once
// A scroll area: its own rectangle is the viewport, and `content` (a child
// rectangle) is dragged through it with a finger. The content may overshoot
// an end by a rubber-band amount while held and springs back when let go; a
// flick keeps it gliding and slowing on game time. Drawing and hits of the
// children are cut to the viewport by the scene walker.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/pointer.hpp"

namespace pf {

template <class T>
class TypeBuilder;

class ScrollRect : public Component,
                   public PointerDownHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler {
 public:
  Ref<GameObject> content;  // the moving child
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  float decelerationRate = 0.135f;  // share of the glide speed left after a second
  float elasticity = 0.1f;          // seconds to spring back from an overshoot; 0: hard ends

  // 0..1 per axis: x 0 shows the left end, y 0 the bottom end. An axis whose
  // content fits in the viewport reads 0.
  Vec2 normalizedPosition() const;
  void setNormalizedPosition(Vec2 p);
  // Ends a glide or a spring-back where the content is now.
  void stopMovement();
  // Viewport units per second.
  Vec2 velocity() const { return velocity_; }
  bool isDragging() const { return dragging_; }

  void onPointerDown(const PointerEvent& e) override;
  void onBeginDrag(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;
  void onEndDrag(const PointerEvent& e) override;
  void update() override;
  void onDisable() override;

  static void Bind(TypeBuilder<ScrollRect>& b);

 private:
  struct Box {
    Vec2 min, max;
  };
  GameObject* viewport() const { return gameObject(); }
  bool ready() const;
  Box viewBox() const;
  Box contentBox() const;  // in viewport units, grown to the viewport where it is smaller
  Vec2 overshootFix(const Box& content) const;  // what brings it back inside
  void moveContent(Vec2 viewportDelta);
  bool axisOn(int axis) const { return axis == 0 ? horizontal : vertical; }

  bool dragging_ = false;
  Vec2 pointerStart_;  // viewport units
  Vec2 contentStart_;  // content box's low corner at the press
  Vec2 velocity_;
  Vec2 lastMin_;
  bool tracked_ = false;
};

}  // namespace pf
