/*
 * Scrolls a content object inside a viewport by comparing two boxes, both in the viewport's local
 * units, and shifting the content by the difference. Drag events place the content relative to
 * where it was when the drag began, while update() measures its speed. Once the drag ends,
 * update() uses that speed to glide the content or to spring it back from an end. Positions and
 * velocities refer to the content box's min corner. The boxes need a viewport, a content object
 * and its parent, so callers check ready() first.
 */
#include "platform/ui/scroll_rect.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/bind.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/object.hpp"
#include "platform/ui/screen.hpp"

namespace pf {
namespace {

float& axisOf(Vec2& v, int a) { return a == 0 ? v.x : v.y; }
float axisOf(const Vec2& v, int a) { return a == 0 ? v.x : v.y; }

// How far an overshoot shows while held: follows the finger at first, then
// ever more stiffly, never past the viewport's own size.
float rubberBand(float overshoot, float viewSize) {
  if (viewSize <= 0) return 0;
  // In a 400 unit view an overshoot of 100 shows as 400 * (1 - 1 / 1.1375), about 48, and one of
  // 400 as about 142.
  const float shown = (1 - 1 / (std::fabs(overshoot) * 0.55f / viewSize + 1)) * viewSize;
  return overshoot < 0 ? -shown : shown;
}

// A critically damped approach to target that takes about `smoothTime`.
float springTo(float current, float target, float& velocity, float smoothTime, float dt) {
  const float omega = 2 / std::max(0.0001f, smoothTime);
  const float x = omega * dt;
  // Approximates e^-x and stays between 0 and 1 for positive x, so a long frame cannot make the
  // spring blow up.
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // Never past the target: that would read as a second bounce.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = 0;
  }
  return out;
}

// Decay and spring only creep towards rest, so below these limits update() ends the motion
// outright.
constexpr float kRestSpeed = 1;      // viewport units per second
constexpr float kRestDistance = 0.01f;

}  // namespace

void ScrollRect::Bind(TypeBuilder<ScrollRect>& b) {
  b.field("content", &ScrollRect::content);
  b.field("horizontal", &ScrollRect::horizontal);
  b.field("vertical", &ScrollRect::vertical);
  b.field("inertia", &ScrollRect::inertia);
  b.field("decelerationRate", &ScrollRect::decelerationRate);
  b.field("elasticity", &ScrollRect::elasticity);
  b.method("StopMovement", &ScrollRect::stopMovement);
}

bool ScrollRect::ready() const {
  GameObject* c = content.get();
  return c && viewport() && c->hasRect() && viewport()->hasRect() && c->parent() && !c->destroyed();
}

ScrollRect::Box ScrollRect::viewBox() const {
  const LocalRect r = viewport()->localRect();
  return {{r.x, r.y}, {r.x + r.w, r.y + r.h}};
}

ScrollRect::Box ScrollRect::contentBox() const {
  GameObject* c = content.get();
  const LocalRect r = c->localRect();
  const Affine toView = viewport()->worldToLocal() * c->localToWorld();
  Box b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
  // All four corners are mapped because the content may be turned relative to the viewport; the
  // result is the upright box around them.
  for (Vec2 p : {Vec2{r.x, r.y}, Vec2{r.x + r.w, r.y}, Vec2{r.x, r.y + r.h}, Vec2{r.x + r.w, r.y + r.h}}) {
    const Vec3 q = toView.apply({p.x, p.y, 0});
    b.min = {std::min(b.min.x, q.x), std::min(b.min.y, q.y)};
    b.max = {std::max(b.max.x, q.x), std::max(b.max.y, q.y)};
  }
  // Content smaller than the viewport rests where its pivot puts it.
  const Box v = viewBox();
  const Vec2 pivot = c->rectTransform().pivot;
  // For example, 200 units of content in a 500 unit view with pivot 0.5 gets its min lowered by
  // 150 and its size raised to 500. The box is thus at least as large as the view, and an axis can
  // overshoot at one end only.
  for (int a = 0; a < 2; ++a) {
    const float size = axisOf(b.max, a) - axisOf(b.min, a);
    const float view = axisOf(v.max, a) - axisOf(v.min, a);
    if (size < view) {
      axisOf(b.min, a) -= (view - size) * axisOf(pivot, a);
      axisOf(b.max, a) = axisOf(b.min, a) + view;
    }
  }
  return b;
}

// Returns the move that would close the gap: content starting at 20 in a view starting at 0 gives
// -20. An axis that is switched off or has no gap stays at zero.
Vec2 ScrollRect::overshootFix(const Box& c) const {
  const Box v = viewBox();
  Vec2 fix;
  for (int a = 0; a < 2; ++a) {
    if (!axisOn(a)) continue;
    if (axisOf(c.min, a) > axisOf(v.min, a)) axisOf(fix, a) = axisOf(v.min, a) - axisOf(c.min, a);
    else if (axisOf(c.max, a) < axisOf(v.max, a)) axisOf(fix, a) = axisOf(v.max, a) - axisOf(c.max, a);
  }
  return fix;
}

void ScrollRect::moveContent(Vec2 d) {
  if (d.x == 0 && d.y == 0) return;
  GameObject* c = content.get();
  // Viewport units into the units of the content's parent.
  const Vec3 world = viewport()->localToWorld().applyVector({d.x, d.y, 0});
  const Vec3 local = c->parent()->worldToLocal().applyVector(world);
  c->setAnchoredPosition(c->anchoredPosition() + Vec2{local.x, local.y});
}

Vec2 ScrollRect::normalizedPosition() const {
  if (!ready()) return {};
  const Box v = viewBox();
  const Box c = contentBox();
  Vec2 out;
  for (int a = 0; a < 2; ++a) {
    const float room = (axisOf(c.max, a) - axisOf(c.min, a)) - (axisOf(v.max, a) - axisOf(v.min, a));
    // A view of 0 to 400 over content from -150 to 850 has 600 units of room and gives 150 / 600 =
    // 0.25.
    if (room > 0) axisOf(out, a) = (axisOf(v.min, a) - axisOf(c.min, a)) / room;
  }
  return out;
}

void ScrollRect::setNormalizedPosition(Vec2 p) {
  if (!ready()) return;
  const Box v = viewBox();
  const Box c = contentBox();
  Vec2 d;
  for (int a = 0; a < 2; ++a) {
    const float room = (axisOf(c.max, a) - axisOf(c.min, a)) - (axisOf(v.max, a) - axisOf(v.min, a));
    if (room <= 0) continue;
    // The inverse of normalizedPosition(): it finds the min corner that p asks for, less the
    // present one. p is not clamped, so a value outside 0 to 1 lands past an end.
    axisOf(d, a) = (axisOf(v.min, a) - axisOf(p, a) * room) - axisOf(c.min, a);
    axisOf(velocity_, a) = 0;
  }
  moveContent(d);
  contentStart_ = contentStart_ + d;  // a drag in progress carries on from here
  // Shifted too, so that update() does not take the jump for finger speed.
  lastMin_ = lastMin_ + d;
}

void ScrollRect::stopMovement() { velocity_ = {}; }

void ScrollRect::onPointerDown(const PointerEvent&) {
  stopMovement();  // a finger on a gliding list catches it
}

void ScrollRect::onBeginDrag(const PointerEvent& e) {
  if (!ready()) return;
  auto at = screenToRectLocal(*viewport(), e.pressPosition);
  if (!at) return;
  dragging_ = true;
  pointerStart_ = *at;  // from the press, so the finger keeps its grip on the same spot
  contentStart_ = contentBox().min;
  velocity_ = {};
}

void ScrollRect::onDrag(const PointerEvent& e) {
  if (!dragging_ || !ready()) return;
  auto at = screenToRectLocal(*viewport(), e.position);
  if (!at) return;
  const Vec2 moved = *at - pointerStart_;
  const Box now = contentBox();
  Box want = now;
  for (int a = 0; a < 2; ++a) {
    if (!axisOn(a)) continue;
    // Measured from the drag's start rather than the last event, so the damping below applies to
    // the full pull each time and does not compound.
    const float shift = axisOf(contentStart_, a) + axisOf(moved, a) - axisOf(now.min, a);
    axisOf(want.min, a) += shift;
    axisOf(want.max, a) += shift;
  }
  const Vec2 fix = overshootFix(want);
  const Box v = viewBox();
  for (int a = 0; a < 2; ++a) {
    const float f = axisOf(fix, a);
    if (f == 0) continue;
    // Past an end: elastic shows a damped overshoot, hard ends none.
    const float view = axisOf(v.max, a) - axisOf(v.min, a);
    // With f = -100 and a 400 unit view, keep is about -48, so the content is pulled back by about
    // 52 and shows 48 of overshoot.
    const float keep = elasticity > 0 ? -rubberBand(-f, view) : 0;
    axisOf(want.min, a) += f - keep;
  }
  // Only the min corner matters here, which is why the loop above leaves want.max uncorrected.
  moveContent(want.min - now.min);
}

void ScrollRect::onEndDrag(const PointerEvent&) { dragging_ = false; }

void ScrollRect::onDisable() {
  dragging_ = false;
  velocity_ = {};
  // The next update() after enabling must record a fresh lastMin_ before a speed can be taken from
  // it.
  tracked_ = false;
}

void ScrollRect::update() {
  if (!ready()) return;
  const float dt = Time::deltaTime();
  if (dt <= 0) return;
  const Box c = contentBox();
  if (!dragging_) {
    const Vec2 fix = overshootFix(c);
    Vec2 d;
    for (int a = 0; a < 2; ++a) {
      float& v = axisOf(velocity_, a);
      if (!axisOn(a)) {
        v = 0;
        continue;
      }
      const float f = axisOf(fix, a);
      const float pos = axisOf(c.min, a);
      float next = pos;
      if (f != 0 && elasticity > 0) {
        // The spring starts with the glide's velocity, so a flick runs on past the end before it
        // turns back.
        next = springTo(pos, pos + f, v, elasticity, dt);
        // However hard the flick, no further out than the viewport is long.
        const float view = axisOf(viewBox().max, a) - axisOf(viewBox().min, a);
        next = std::clamp(next, pos + f - view, pos + f + view);
        if (std::fabs(pos + f - next) < kRestDistance) {
          next = pos + f;
          v = 0;
        }
      } else if (f != 0) {
        next = pos + f;
        v = 0;
      } else if (inertia) {
        // The rate is the share of speed left after one second, whatever the frame rate: 0.25 over
        // half a second leaves 0.5.
        v *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
        if (std::fabs(v) < kRestSpeed) v = 0;
        next = pos + v * dt;
      } else {
        v = 0;
      }
      axisOf(d, a) = next - pos;
    }
    moveContent(d);
  } else if (inertia && tracked_) {
    // The finger's recent speed, smoothed so one uneven frame does not fling.
    const Vec2 now = (c.min - lastMin_) / dt;
    // A 0.02 second frame moves the stored speed a fifth of the way to the new reading; from 0.1
    // seconds on, the reading replaces it.
    const float k = std::min(1.0f, dt * 10);
    velocity_ = velocity_ + (now - velocity_) * k;
  }
  // Read again after the move, so the next frame's difference holds only what happened since.
  lastMin_ = contentBox().min;
  tracked_ = true;
}

}  // namespace pf
