#pragma once
// Moves an object once along a smooth path through the children of `cubes`
// (in child order, at least four), a second after it starts, at 5 units a
// second, easing in; the object keeps its rotation and stays at the end.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace pf {
template <class T>
class TypeBuilder;
}  // namespace pf

namespace kitchen {

class SplineMoveScript : public pf::Component {
 public:
  pf::Ref<pf::GameObject> cubes;

  void start() override;

  static void Bind(pf::TypeBuilder<SplineMoveScript>& b);
};

}  // namespace kitchen
