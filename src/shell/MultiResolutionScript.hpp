#pragma once
// Corrects one object, once, when it starts, for the screen's shape against
// the 768:1024 reference aspect: scales it, and moves it away from or towards
// a HUD camera, by the ratio r of the two aspects (1 on a 3:4 screen, more
// than 1 on a relatively wider one).
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/screen.hpp"

namespace pf {
template <class T>
class TypeBuilder;
}  // namespace pf

namespace kitchen {

class MultiResolutionScript : public pf::Component {
 public:
  bool multiResScale = false;
  bool multiResPosition = false;
  bool multiResStretch = false;
  bool multiResMaxRatio = false;
  bool multiResMinRatio = false;
  bool multiResAvgRatio = false;
  // r = designAspectX / designAspectY; the scale correction overwrites both.
  // Left alone they give r = 1, so a position-only correction changes nothing.
  float designAspectX = 1;
  float designAspectY = 1;
  pf::Ref<pf::Camera> HUDCamera;  // none: the main camera

  void makeMultiResScale();
  void makeMultiResPosition();
  float getXVal(float x) const;
  float getYVal(float y) const;

  void start() override;

  static void Bind(pf::TypeBuilder<MultiResolutionScript>& b);

 private:
  float ratio() const;
  pf::Vec3 cameraCentre() const;
};

}  // namespace kitchen
