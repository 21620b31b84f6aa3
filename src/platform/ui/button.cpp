/*
 * Turns pointer events into a click and a pressed look. Pressing sets held_ and tints the picture;
 * leaving removes only the tint, so coming back while still held can restore it. Release,
 * disabling and setInteractable(false) clear both. The tint goes on and off through showPressed,
 * which remembers the picture and its former colour.
 */
#include "platform/ui/button.hpp"

#include "platform/ui/bound_event_bind.hpp"

namespace pf {

void Button::Bind(TypeBuilder<Button>& b) {
  b.field("onClick", &Button::onClick);
  b.field("interactable", &Button::interactable);
  b.enumField("transition", &Button::transition, {"None", "ColorTint"});
  b.field("targetGraphic", &Button::targetGraphic);
  b.field("pressedColor", &Button::pressedColor);
  b.method("SetInteractable", &Button::setInteractable);
}

Image* Button::graphic() const {
  if (Image* g = targetGraphic.get()) return g;
  return gameObject() ? gameObject()->getComponent<Image>() : nullptr;
}

void Button::setInteractable(bool on) {
  interactable = on;
  if (!on) {
    held_ = false;
    showPressed(false);
  }
}

void Button::showPressed(bool pressed) {
  if (!pressed) {
    // Uses the remembered picture, not graphic(), since targetGraphic may have changed during the
    // press.
    if (Image* g = tinted_.get()) {
      g->color.r = restColor_.r;
      g->color.g = restColor_.g;
      g->color.b = restColor_.b;
    }
    tinted_.reset();
    return;
  }
  // A picture already tinted is left alone; otherwise the darkened colour would be stored as the
  // rest colour and 0.784 would become about 0.615.
  if (transition != Transition::ColorTint || tinted_) return;
  Image* g = graphic();
  if (!g) return;
  tinted_ = g;
  restColor_ = g->color;
  g->color.r *= pressedColor.r;
  g->color.g *= pressedColor.g;
  g->color.b *= pressedColor.b;
}

void Button::onPointerDown(const PointerEvent&) {
  if (!interactable) return;
  held_ = true;
  showPressed(true);
}

void Button::onPointerUp(const PointerEvent&) {
  held_ = false;
  showPressed(false);
}

void Button::onPointerClick(const PointerEvent&) {
  // Checked again here because the button may have been switched off since the press.
  if (interactable && isActiveAndEnabled()) runClick();
}

void Button::onPointerEnter(const PointerEvent&) {
  if (held_ && interactable) showPressed(true);  // back over it while still held
}

void Button::onPointerExit(const PointerEvent&) { showPressed(false); }

void Button::onDisable() {
  held_ = false;
  showPressed(false);
}

void Button::runClick() { onClick.invoke(); }

}  // namespace pf
