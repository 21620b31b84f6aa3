#pragma once
// The five buttons that act on one placed topping: turn it either way, make it
// bigger or smaller within limits, or throw it away. The palette picks the
// topping and shows or hides the panel.
#include "platform/core/component.hpp"

namespace pf {
template <class T>
class TypeBuilder;
}  // namespace pf

namespace kitchen {

class Sfx;

class PanningTools : public pf::Component {
 public:
  static constexpr float kTurnStep = 5.0f;
  static constexpr float kZoomStep = 0.05f;
  static constexpr float kZoomMax = 1.2f;
  static constexpr float kZoomMin = 0.8f;

  pf::ObjectRef selectedItem;  // set by the palette, cleared by delete
  pf::Ref<Sfx> sfx;

  void RotateLeftClicked();
  void RotateRightClicked();
  void ZoomInClicked();
  void ZoomOutClicked();
  void DeleteClicked();

  void start() override;

  static void Bind(pf::TypeBuilder<PanningTools>& b);

 private:
  // The selected topping while it still exists (not undone, replaced or deleted).
  pf::GameObject* liveItem() const;
  void clickSound();
  void zoom(bool in);
};

}  // namespace kitchen
