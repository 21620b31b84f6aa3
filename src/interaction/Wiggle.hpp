#pragma once
// Makes an object drift out to a random point near its rest position and
// back, again and again. StopWiggle slows the drift down to a 4 s cycle and
// then stops it wherever the object happens to be.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/tween/curve.hpp"

namespace pf {
template <class T>
class TypeBuilder;
}  // namespace pf

namespace kitchen {

class Wiggle : public pf::Component {
 public:
  // Scene values.
  pf::AnimationCurve curve;  // fraction of a cycle to progress
  pf::Vec3 distance;         // largest offset from the rest position per axis
  float speed = 1;           // seconds per out-and-back cycle
  bool canWiggle = false;

  // Run time.
  pf::Vec3 startPos;
  pf::Vec3 toPos;
  float timeStart = 0;
  float targetSpeed = 0;

  void StartWiggle();
  void StopWiggle();

  void start() override;
  void update() override;

  static void Bind(pf::TypeBuilder<Wiggle>& b);

 private:
  // Targets of the repeating named calls of the same names.
  void AttainTargetSpeed();
  void ReleaseSpeed();
  void setUp();
  void newTarget();
};

}  // namespace kitchen
