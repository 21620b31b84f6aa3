#pragma once
// Calls set in the scene, once every frame while its object is active: lets a
// scene drive a controller method frame by frame (the spatula's stirring)
// without the controller polling anything itself.
#include "platform/core/component.hpp"
#include "platform/ui/bound_event.hpp"

namespace pf {
template <class T>
class TypeBuilder;
}  // namespace pf

namespace kitchen {

class FrameEvent : public pf::Component {
 public:
  pf::BoundEvent everyFrame;

  void update() override { everyFrame.invoke(); }

  static void Bind(pf::TypeBuilder<FrameEvent>& b);
};

}  // namespace kitchen
