/*
 * Registers the per-frame event under the name by which scenes fill it.
 */
#include "stations/FrameEvent.hpp"

#include "platform/core/bind.hpp"
#include "platform/ui/bound_event_bind.hpp"

namespace kitchen {

void FrameEvent::Bind(pf::TypeBuilder<FrameEvent>& b) { b.field("everyFrame", &FrameEvent::everyFrame); }

}  // namespace kitchen
