#pragma once
// The panel shown over the finished cookie. Each button acts through the
// decoration scene's navigation bar, so Home, the social page, the snapshot
// and rating behave exactly as they do from the bar.
#include "platform/core/component.hpp"

namespace pf {
template <class T>
class TypeBuilder;
}  // namespace pf

namespace kitchen {

class SettingsButton;

class FinalMenu : public pf::Component {
 public:
  // Scene values.
  pf::ObjectRef menu;  // the panel of buttons
  pf::Ref<SettingsButton> settingsButton;

  void HomeClicked();
  void FBLikeClicked();
  void CameraClicked();
  void RateClicked();

  static void Bind(pf::TypeBuilder<FinalMenu>& b);
};

}  // namespace kitchen
