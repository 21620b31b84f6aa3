/*
 * Gives the UI component classes the names by which scene files ask for them, in one run of
 * registrations.
 */
#include "platform/ui/ui_types.hpp"

#include "platform/core/bind.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/event_trigger.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/layout_group.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/screen_fit.hpp"
#include "platform/ui/scroll_rect.hpp"
#include "platform/ui/text.hpp"

namespace pf {

// Each string matches its class name. Scene files depend on the spelling, so changing one here
// means changing the scenes that use it.
void registerUiTypes() {
  registerType<Image>("Image");
  registerType<Mask>("Mask");
  registerType<Camera>("Camera");
  registerType<Text>("Text");
  registerType<Button>("Button");
  registerType<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  registerType<VerticalLayoutGroup>("VerticalLayoutGroup");
  registerType<InputField>("InputField");
  registerType<EventTrigger>("EventTrigger");
  registerType<ScrollRect>("ScrollRect");
  registerType<ScreenFit>("ScreenFit");
}

}  // namespace pf
