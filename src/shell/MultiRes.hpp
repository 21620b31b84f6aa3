#pragma once
// Corrects one object, once, when it is created, for the screen's pixel size
// against the 640 x 960 design resolution: its local scale, or the size of its
// UI rectangle.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"

namespace pf {
template <class T>
class TypeBuilder;
}  // namespace pf

namespace kitchen {

class MultiRes : public pf::Component {
 public:
  enum class Type { Min = 0, Max = 1, Average = 2, Stretch = 3 };
  enum class MultiResComponent { Scale = 0, Rect = 1 };

  Type type = Type::Min;  // "multiResType" in scene files
  MultiResComponent mrComponent = MultiResComponent::Scale;
  pf::Ref<pf::GameObject> rect;  // the object whose UI rectangle is corrected (none without one)

  static const pf::Vec2 designResolution;

  static float GetMultiResX(float x);  // screen width / 640 * x
  static float GetMultiResY(float y);  // screen height / 960 * y

  void DoMultiResScale();
  void DoMultiResRect();

  void awake() override;

  static void Bind(pf::TypeBuilder<MultiRes>& b);

 private:
  // The two axis factors for the local scale, combined by type; false for an unknown type.
  bool factors(float& a, float& b) const;
};

}  // namespace kitchen
