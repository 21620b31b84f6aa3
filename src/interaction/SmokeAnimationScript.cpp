/*
 * Loops one puff by named calls: start schedules SmokeAnimation, which launches the tweens for
 * height, scale and alpha and then schedules itself again. The fade takes 1.5 + 0.4 + 1.8 = 3.7 s
 * and the shortest wait, with a draw of 0, is 5 s, so a puff is gone before the next begins.
 */
#include "interaction/SmokeAnimationScript.hpp"

#include "platform/core/bind.hpp"
#include "platform/core/engine.hpp"
#include "platform/tween/tween.hpp"

namespace kitchen {

namespace tween = pf::tween;

namespace {
constexpr float kRise = 3.5f;  // seconds a puff rises and grows
}

void SmokeAnimationScript::Bind(pf::TypeBuilder<SmokeAnimationScript>& b) {
  b.field("yPosFrom", &SmokeAnimationScript::yPosFrom);
  b.field("yPosTo", &SmokeAnimationScript::yPosTo);
  b.field("scaleFrom", &SmokeAnimationScript::scaleFrom);
  b.field("startDelay", &SmokeAnimationScript::startDelay);
  b.field("delayMin", &SmokeAnimationScript::delayMin);
  b.field("delayMax", &SmokeAnimationScript::delayMax);
  b.method("SmokeAnimation", &SmokeAnimationScript::SmokeAnimation);
}

void SmokeAnimationScript::start() {
  if (yPosFrom == -1) yPosFrom = gameObject()->localPosition().y;
  invoke("SmokeAnimation", startDelay);
}

void SmokeAnimationScript::SmokeAnimation() {
  pf::GameObject* o = gameObject();
  tween::moveLocalY(o, yPosTo, kRise).from(yPosFrom);
  tween::scale(o, {1, 1, 1}, kRise).from(scaleFrom);
  pf::Ref<pf::GameObject> self(o);
  tween::alpha(o, 1, 1.5f).onComplete([self] {
    if (pf::GameObject* puff = self.get()) tween::alpha(puff, 0, 1.8f).delay(0.4f);
  });

  const int r = pf::Random::range(delayMin, delayMax);
  // The sum is cut to whole seconds: a draw of 1 gives 1 + 2 + 3.5 = 6.5, so the next puff starts
  // after 6.
  invoke("SmokeAnimation", static_cast<float>(static_cast<int>(static_cast<float>(r) + 2 + kRise)));
}

}  // namespace kitchen
