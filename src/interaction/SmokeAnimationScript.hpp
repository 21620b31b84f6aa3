#pragma once
// Sends up a puff of smoke again and again: the object rises, grows and fades
// in and out, then waits a random few seconds before the next puff.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace pf {
template <class T>
class TypeBuilder;
}  // namespace pf

namespace kitchen {

class SmokeAnimationScript : public pf::Component {
 public:
  float yPosFrom = -1;  // -1: the object's local height at start
  float yPosTo = 0;
  pf::Vec3 scaleFrom{0.4f, 0.4f, 0.4f};
  float startDelay = 0;
  int delayMin = 0;  // extra wait between puffs, from delayMin (included)
  int delayMax = 0;  // to delayMax (excluded)

  void start() override;

  static void Bind(pf::TypeBuilder<SmokeAnimationScript>& b);

 private:
  // One puff; the target of the named call of the same name.
  void SmokeAnimation();
};

}  // namespace kitchen
