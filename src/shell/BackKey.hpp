#pragma once
// The back key (Escape, a phone's back button), one rule for every scene that
// has the dialogs or a Back of its own: it closes an open dialog (or the
// snapshot preview), else the open settings menu, else does what a shown Back
// button does, else asks
// whether to leave: the home dialog where there is a navigation bar (the
// stations), the exit dialog where there is none (the main menu). An open
// grown-ups' gate takes the key before all of these.
#include "platform/core/component.hpp"

namespace pf {
template <class T>
class TypeBuilder;
}  // namespace pf

namespace kitchen {

class DialogsScript;
class SettingsButton;

class BackKey : public pf::Component {
 public:
  static constexpr const char* kKey = "Escape";

  // Scene values.
  pf::ObjectRef back;  // may be: a scene's own Back button, pressed when shown

  // One press of the back key.
  void BackPressed();

  void update() override;

  static void Bind(pf::TypeBuilder<BackKey>& b);

 private:
  static SettingsButton* sceneBar();
};

}  // namespace kitchen
