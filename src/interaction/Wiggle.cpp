/*
 * Moves an object by blending between its rest position and a random target, with update doing the
 * motion and repeating named calls changing its pace. Because speed is the length of a cycle in
 * seconds, a larger value means slower movement. newTarget begins each cycle by picking a target
 * and restarting the clock.
 */
#include "interaction/Wiggle.hpp"

#include <algorithm>

#include "platform/core/bind.hpp"
#include "platform/core/engine.hpp"

namespace kitchen {

using pf::Vec3;

namespace {
constexpr float kTick = 0.035f;      // how often the speed is nudged
constexpr float kSpeedStep = 0.1f;
constexpr float kSlowestCycle = 4;   // StopWiggle slows down to this, then stops
}  // namespace

void Wiggle::Bind(pf::TypeBuilder<Wiggle>& b) {
  b.field("curve", &Wiggle::curve);
  b.field("distance", &Wiggle::distance);
  b.field("speed", &Wiggle::speed);
  b.field("canWiggle", &Wiggle::canWiggle);
  b.method("StartWiggle", &Wiggle::StartWiggle);
  b.method("StopWiggle", &Wiggle::StopWiggle);
  b.method("AttainTargetSpeed", &Wiggle::AttainTargetSpeed);
  b.method("ReleaseSpeed", &Wiggle::ReleaseSpeed);
}

void Wiggle::setUp() {
  // Wherever the object is now becomes the centre of the drift, also when StartWiggle is called
  // later.
  startPos = gameObject()->localPosition();
  newTarget();
  targetSpeed = speed;
  if (canWiggle) invokeRepeating("AttainTargetSpeed", kTick, kTick);
}

void Wiggle::newTarget() {
  const float x = pf::Random::range(-1.0f, 1.0f);
  const float y = pf::Random::range(-1.0f, 1.0f);
  const float z = pf::Random::range(-1.0f, 1.0f);
  toPos = startPos + Vec3{x * distance.x, y * distance.y, z * distance.z};
  timeStart = static_cast<float>(pf::Time::time());
}

void Wiggle::start() {
  setUp();
  if (canWiggle) StartWiggle();
}

void Wiggle::StartWiggle() {
  setUp();
  invokeRepeating("AttainTargetSpeed", kTick, kTick);
  canWiggle = true;
}

void Wiggle::StopWiggle() { invokeRepeating("ReleaseSpeed", kTick, kTick); }

void Wiggle::update() {
  if (!canWiggle) return;
  const float t = (static_cast<float>(pf::Time::time()) - timeStart) / speed;
  const float p = curve.evaluate(t);
  if (t > 1) {
    newTarget();
    return;
  }
  // The half is chosen by time but the blend by curve value, so the curve must pass 0.5 at
  // mid-cycle or the object jumps. With a straight curve and speed 2, 0.5 s gives t = 0.25 and a
  // blend of 0.5, halfway out.
  if (t < 0.5f)
    gameObject()->setLocalPosition(pf::lerp(startPos, toPos, std::clamp(2 * p, 0.0f, 1.0f)));
  else
    gameObject()->setLocalPosition(pf::lerp(toPos, startPos, std::clamp(2 * (p - 0.5f), 0.0f, 1.0f)));
}

void Wiggle::AttainTargetSpeed() {
  if (speed > targetSpeed) {
    speed -= kSpeedStep;
  } else {
    cancelInvoke("AttainTargetSpeed");
    speed = targetSpeed;
  }
}

void Wiggle::ReleaseSpeed() {
  // From 1 s per cycle, about 30 ticks of 0.1 reach 4, roughly one second in all.
  if (speed < kSlowestCycle) {
    speed += kSpeedStep;
  } else {
    cancelInvoke("ReleaseSpeed");
    canWiggle = false;
    speed = kSlowestCycle;
  }
}

}  // namespace kitchen
