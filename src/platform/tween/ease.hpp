#pragma once
// Easing curves: f(0) = 0, f(1) = 1.
#include <string>

namespace pf {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

float ease(Ease e, float t);
// The curve as a plain function, chosen once (a tween calls it every frame).
using EaseFn = float (*)(float);
EaseFn easeFunction(Ease e);
// "outBack", "OutBack", "easeOutBack" all name the same curve; false if unknown.
bool easeFromName(const std::string& name, Ease& out);
const char* easeName(Ease e);

}  // namespace pf
