/*
 * Adapts an object's scale, position or both in start(), according to the flags set. Both
 * corrections rest on ratio(): x is multiplied by it and y divided by it, directly for the scale
 * and as a distance from the camera centre for the position.
 */
#include "shell/MultiResolutionScript.hpp"

#include <algorithm>

#include "platform/core/bind.hpp"

namespace kitchen {

void MultiResolutionScript::Bind(pf::TypeBuilder<MultiResolutionScript>& b) {
  b.field("multiResScale", &MultiResolutionScript::multiResScale);
  b.field("multiResPosition", &MultiResolutionScript::multiResPosition);
  b.field("multiResStretch", &MultiResolutionScript::multiResStretch);
  b.field("multiResMaxRatio", &MultiResolutionScript::multiResMaxRatio);
  b.field("multiResMinRatio", &MultiResolutionScript::multiResMinRatio);
  b.field("multiResAvgRatio", &MultiResolutionScript::multiResAvgRatio);
  b.field("designAspectX", &MultiResolutionScript::designAspectX);
  b.field("designAspectY", &MultiResolutionScript::designAspectY);
  b.field("HUDCamera", &MultiResolutionScript::HUDCamera);
  b.method("makeMultiResScale", &MultiResolutionScript::makeMultiResScale);
  b.method("makeMultiResPosition", &MultiResolutionScript::makeMultiResPosition);
}

void MultiResolutionScript::start() {
  // Scaling goes first because it overwrites designAspectX and designAspectY from the screen, and
  // the position step then uses that ratio. With scaling off, the position uses the values already
  // in the fields.
  if (multiResScale) makeMultiResScale();
  if (multiResPosition) makeMultiResPosition();
}

float MultiResolutionScript::ratio() const {
  // A zero denominator is a scene mistake: correct nothing rather than fling the object away.
  return designAspectY != 0 ? designAspectX / designAspectY : 1.0f;
}

pf::Vec3 MultiResolutionScript::cameraCentre() const {
  // The HUD camera wins, then the main camera, then the origin.
  if (pf::Camera* c = HUDCamera.get()) return c->center();
  if (pf::Camera* c = pf::Camera::main()) return c->center();
  return {};
}

void MultiResolutionScript::makeMultiResScale() {
  // A 768 x 1024 screen gives a ratio of 1. On 640 x 960 it is 655360 / 737280, about 0.889, so a
  // scale of 1 becomes 0.889 in x and 1.125 in y.
  designAspectX = static_cast<float>(pf::Screen::width() * 1024);
  designAspectY = static_cast<float>(pf::Screen::height() * 768);
  const float r = ratio();
  const pf::Vec3 s = gameObject()->localScale();
  float x = s.x * r, y = s.y / r;
  // The first flag set wins, in this order. Stretch keeps the axes apart; with no flag the scale
  // stays as it was.
  if (multiResStretch) {
  } else if (multiResMaxRatio) {
    x = y = std::max(x, y);
  } else if (multiResMinRatio) {
    x = y = std::min(x, y);
  } else if (multiResAvgRatio) {
    x = y = (x + y) * 0.5f;
  } else {
    return;
  }
  gameObject()->setLocalScale({x, y, 0});
}

float MultiResolutionScript::getXVal(float x) const {
  const float cx = cameraCentre().x;
  // With the centre at 0 and a ratio of 0.889, x 90 moves in to 80.
  return cx + (x - cx) * ratio();
}

float MultiResolutionScript::getYVal(float y) const {
  const float cy = cameraCentre().y;
  return cy + (y - cy) / ratio();
}

void MultiResolutionScript::makeMultiResPosition() {
  const pf::Vec3 p = gameObject()->localPosition();
  // Starts from the current position, so each further call shifts the object again.
  gameObject()->setLocalPosition({getXVal(p.x), getYVal(p.y), p.z});
}

}  // namespace kitchen
