/*
 * Replaces the press feedback of a plain button with a short squeeze. A pointer click and a direct
 * ItemClick take the same path: check that the button may act, start the squeeze, run the click
 * actions.
 */
#include "interaction/ScrollButton.hpp"

#include "platform/core/bind.hpp"
#include "platform/tween/tween.hpp"

namespace kitchen {

namespace tween = pf::tween;

void ScrollButton::Bind(pf::TypeBuilder<ScrollButton>& b) {
  b.base("Button");
  b.method("ItemClick", &ScrollButton::ItemClick);
}

// These empty overrides keep the base button's handlers for the three events from running.
void ScrollButton::onPointerDown(const pf::PointerEvent&) {}
void ScrollButton::onPointerUp(const pf::PointerEvent&) {}
void ScrollButton::onPointerExit(const pf::PointerEvent&) {}

void ScrollButton::onPointerClick(const pf::PointerEvent&) {
  if (!interactable || !isActiveAndEnabled()) return;
  squeeze();
  runClick();
}

void ScrollButton::ItemClick() {
  if (!interactable || !isActiveAndEnabled()) return;
  squeeze();
  runClick();
}

// Shrinks and returns in 0.25 seconds. It ends on scale 1, not on the earlier scale, so the button
// is expected to rest at 1.
void ScrollButton::squeeze() {
  pf::GameObject* o = gameObject();
  tween::sequence(o)
      .append(tween::scale(o, {0.85f, 0.85f, 0.85f}, 0.1f))
      .append(0.05f)
      .append(tween::scale(o, {1, 1, 1}, 0.1f).ease(pf::Ease::OutBack));
}

}  // namespace kitchen
