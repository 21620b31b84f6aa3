/*
 * While enabled, checks its object each frame and moves it back to the edge of its area when it
 * has strayed outside. start() works out the centre, corners and depth that update() relies on;
 * EnableLimit takes a new centre, which affects only the circle.
 */
#include "interaction/Beans.hpp"

#include "platform/core/bind.hpp"

namespace kitchen {

using pf::Vec3;

void Beans::Bind(pf::TypeBuilder<Beans>& b) {
  b.field("container", &Beans::container);
  b.field("maxDistance", &Beans::maxDistance);
  b.enumField("rectType", &Beans::rectType, {"Sphere", "Rectangle"});
  b.field("rectSize", &Beans::rectSize);
  b.field("isEnable", &Beans::isEnable);
  b.method("EnableLimit", &Beans::EnableLimit);
  b.method("DisableLimit", &Beans::DisableLimit);
}

void Beans::start() {
  if (pf::GameObject* c = container.get()) center = c->position();
  position = gameObject()->position();
  // With a centre x of 2 and a rectSize.x of 3, x may run from -1 to 5.
  maxLimit = center + rectSize;
  minLimit = center - rectSize;
  zPos = position.z;
}

void Beans::EnableLimit() {
  if (pf::GameObject* c = container.get()) center = c->position();
  position = gameObject()->position();
  isEnable = true;
}

void Beans::DisableLimit() { isEnable = false; }

void Beans::update() {
  if (!isEnable) return;
  position = gameObject()->position();
  if (rectType == RectType::Rectangle) {
    if (position.x > maxLimit.x) position.x = maxLimit.x;
    else if (position.x < minLimit.x) position.x = minLimit.x;
    if (position.y > maxLimit.y) position.y = maxLimit.y;
    else if (position.y < minLimit.y) position.y = minLimit.y;
    gameObject()->setPosition(position);
    return;
  }
  const Vec3 away = position - center;
  const float d = away.length();
  if (d > maxDistance && d > 0) {
    // Keeps the direction and shortens the distance: with maxDistance 2, an offset of (3, 4, 0)
    // has length 5 and becomes (1.2, 1.6, 0).
    position = center + away / d * maxDistance;
    // The distance is measured in all three axes, so the pull can shift z as well; this restores
    // the depth noted in start().
    position.z = zPos;
    gameObject()->setPosition(position);
  }
}

}  // namespace kitchen
