/*
 * Publishes eight pointer events under the same names twice: to the type builder as bindable
 * fields, and as name and address pairs for callers that list a component's events.
 */
#include "platform/ui/event_trigger.hpp"

#include "platform/ui/bound_event_bind.hpp"

namespace pf {

void EventTrigger::Bind(TypeBuilder<EventTrigger>& b) {
  b.field("pointerDown", &EventTrigger::pointerDown);
  b.field("pointerUp", &EventTrigger::pointerUp);
  b.field("pointerClick", &EventTrigger::pointerClick);
  b.field("beginDrag", &EventTrigger::beginDrag);
  b.field("drag", &EventTrigger::drag);
  b.field("endDrag", &EventTrigger::endDrag);
  b.field("pointerEnter", &EventTrigger::pointerEnter);
  b.field("pointerExit", &EventTrigger::pointerExit);
}

// Appends without clearing, so out may already hold entries. The pointers are to this object's own
// members and are valid only while it lives.
void EventTrigger::boundEvents(std::vector<std::pair<std::string, const BoundEvent*>>& out) const {
  out.emplace_back("pointerDown", &pointerDown);
  out.emplace_back("pointerUp", &pointerUp);
  out.emplace_back("pointerClick", &pointerClick);
  out.emplace_back("beginDrag", &beginDrag);
  out.emplace_back("drag", &drag);
  out.emplace_back("endDrag", &endDrag);
  out.emplace_back("pointerEnter", &pointerEnter);
  out.emplace_back("pointerExit", &pointerExit);
}

}  // namespace pf
