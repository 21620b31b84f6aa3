#pragma once
// Gives an object a closed circular outline for contacts: fills the edge
// shape on the same object with points on a circle, and builds it again when
// the radius or the number of segments changes.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/physics/colliders.hpp"

namespace pf {
template <class T>
class TypeBuilder;
}  // namespace pf

namespace kitchen {

class CircleEdgeCollider2D : public pf::Component {
 public:
  float Radius = 1;    // in the object's local units
  int NumPoints = 32;  // segments of the outline

  pf::Ref<pf::EdgeCollider2D> EdgeCollider;
  float CurrentRadius = 0;  // the radius the outline was last built with

  void start() override;
  void update() override;

  static void Bind(pf::TypeBuilder<CircleEdgeCollider2D>& b);

 private:
  void build();
  bool warned_ = false;
};

}  // namespace kitchen
