#include "flow/FinalMenu.hpp"

#include "platform/core/bind.hpp"
#include "shell/SettingsButton.hpp"

namespace kitchen {

void FinalMenu::Bind(pf::TypeBuilder<FinalMenu>& b) {
  b.field("menu", &FinalMenu::menu);
  b.field("settingsButton", &FinalMenu::settingsButton);
  b.method("HomeClicked", &FinalMenu::HomeClicked);
  b.method("FBLikeClicked", &FinalMenu::FBLikeClicked);
  b.method("CameraClicked", &FinalMenu::CameraClicked);
  b.method("RateClicked", &FinalMenu::RateClicked);
}

void FinalMenu::HomeClicked() {
  if (settingsButton) settingsButton->HomeClicked();
}

void FinalMenu::FBLikeClicked() {
  if (settingsButton) settingsButton->FBLikeClicked();
}

// The panel is off only while the bar starts the snapshot and is back within
// the same step, so it is in the picture taken at the end of this frame.
void FinalMenu::CameraClicked() {
  if (menu) menu->setActive(false);
  if (settingsButton) settingsButton->CamerClicked();
  if (menu) menu->setActive(true);
}

void FinalMenu::RateClicked() {
  if (settingsButton) settingsButton->RateClicked();
}

}  // namespace kitchen
