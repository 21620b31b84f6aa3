#pragma once
// A topping on the cookie: it lands at a random spot inside its rectangle,
// follows the finger when dragged, and a tap shows or hides the tools for it.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/ui/pointer.hpp"

namespace pf {
template <class T>
class TypeBuilder;
}  // namespace pf

namespace kitchen {

class PanningTools;

class DecorationSubItem : public pf::Component,
                          public pf::PointerDownHandler,
                          public pf::BeginDragHandler,
                          public pf::DragHandler,
                          public pf::PointerUpHandler {
 public:
  // Scene values.
  pf::Ref<PanningTools> panningTools;
  pf::Vec2 minPos, maxPos;  // the landing rectangle, in anchored coordinates
  // Run time.
  pf::Vec2 offset;  // screen offset from the pointer to the topping, taken on down
  bool didDrag = false;

  void start() override;
  void onPointerDown(const pf::PointerEvent& e) override;
  void onBeginDrag(const pf::PointerEvent& e) override;
  void onDrag(const pf::PointerEvent& e) override;
  void onPointerUp(const pf::PointerEvent& e) override;

  static void Bind(pf::TypeBuilder<DecorationSubItem>& b);

 private:
  bool isSelected() const;
  void showTools(bool show) const;
};

}  // namespace kitchen
