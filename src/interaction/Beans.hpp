#pragma once
// Keeps an object inside a circle or a rectangle around a container, so that
// what the player pushes about stays in its bowl.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"

namespace pf {
template <class T>
class TypeBuilder;
}  // namespace pf

namespace kitchen {

class Beans : public pf::Component {
 public:
  enum class RectType { Sphere = 0, Rectangle = 1 };

  // Scene values.
  pf::Ref<pf::GameObject> container;  // its position is the centre of the area
  float maxDistance = 0;              // radius of the circle (Sphere)
  RectType rectType = RectType::Sphere;
  pf::Vec3 rectSize;  // half-extents of the rectangle (Rectangle)
  bool isEnable = false;

  // Run time (world coordinates).
  pf::Vec3 center;
  pf::Vec3 position;
  float zPos = 0;
  pf::Vec3 maxLimit;
  pf::Vec3 minLimit;

  // Follows the container's present place (the rectangle's corners stay as they were).
  void EnableLimit();
  void DisableLimit();

  void start() override;
  void update() override;

  static void Bind(pf::TypeBuilder<Beans>& b);
};

}  // namespace kitchen
