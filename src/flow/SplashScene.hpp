#pragma once
// The first scene: the logo bounces three times, keeps its pose, blinks
// three times and hands over to the main menu, 3.85 s after the start.
// It cannot be skipped.
#include "audio/Sfx.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/core/routine.hpp"
#include "platform/core/component.hpp"
#include "platform/tween/animator.hpp"

namespace pf {
template <class T>
class TypeBuilder;
}  // namespace pf

namespace kitchen {

class SplashScene : public pf::Component {
 public:
  // Scene values.
  pf::Ref<pf::Animator> logo;
  pf::Ref<pf::Animator> logoShadow;
  pf::ObjectRef eyes;  // the closed eyes, shown during a blink
  pf::AudioClipPtr bounceSound;
  pf::AudioClipPtr blinkSound;
  // Run time.
  pf::Ref<Sfx> sfx;
  int blinkCount = 0;

  void awake() override;
  void start() override;

  static void Bind(pf::TypeBuilder<SplashScene>& b);

 private:
  // Targets of the named calls of the same names.
  void StopAnimation();
  void ReplaceScene();

  pf::Routine bounce();
  pf::Routine blink(float delay);
};

}  // namespace kitchen
