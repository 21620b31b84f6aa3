/*
 * Carries one topping through a press: down selects it and records where it was gripped, dragging
 * moves it, and release settles the tools panel. The panel shows during a drag and is hidden at
 * its end, while a press without a drag toggles it. didDrag tells the two apart and is cleared on
 * release, ready for the next press.
 */
#include "decoration/DecorationSubItem.hpp"

#include "decoration/PanningTools.hpp"
#include "platform/core/bind.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/screen.hpp"

namespace kitchen {

void DecorationSubItem::Bind(pf::TypeBuilder<DecorationSubItem>& b) {
  b.field("panningTools", &DecorationSubItem::panningTools);
  b.field("minPos", &DecorationSubItem::minPos);
  b.field("maxPos", &DecorationSubItem::maxPos);
}

// Each axis is drawn on its own, both ends included.
void DecorationSubItem::start() {
  const float x = pf::Random::range(minPos.x, maxPos.x);
  const float y = pf::Random::range(minPos.y, maxPos.y);
  gameObject()->setAnchoredPosition({x, y});
}

bool DecorationSubItem::isSelected() const {
  return panningTools && panningTools->selectedItem.get() == gameObject();
}

void DecorationSubItem::showTools(bool show) const {
  if (panningTools) panningTools->gameObject()->setActive(show);
}

void DecorationSubItem::onPointerDown(const pf::PointerEvent& e) {
  // Keeps the gripped point under the finger. A topping at (300, 200) pressed at (310, 190) stores
  // (-10, 10), so a pointer at (400, 250) puts it at (390, 260).
  offset = pf::worldToScreen(gameObject()->position()).xy() - e.position;
  if (panningTools) panningTools->selectedItem = gameObject();
}

void DecorationSubItem::onBeginDrag(const pf::PointerEvent&) {
  didDrag = true;
  showTools(true);
}

// Not held to the landing rectangle: a child may put a topping anywhere.
void DecorationSubItem::onDrag(const pf::PointerEvent& e) {
  const pf::Vec2 p = e.position + offset;
  gameObject()->setPosition(pf::screenToWorld({p.x, p.y, 100}));
}

void DecorationSubItem::onPointerUp(const pf::PointerEvent&) {
  // Being selected implies that panningTools is set, so the toggle below can use it unchecked.
  if (isSelected()) {
    if (!didDrag)
      showTools(!panningTools->gameObject()->activeSelf());
    else
      showTools(false);
  }
  didDrag = false;
}

}  // namespace kitchen
