#pragma once
// A button that squeezes when pressed. The squeeze is its only feedback: the
// pressed tint and the exit transition of a plain button do not run. Its click
// actions run at once, in the frame of the click, while the squeeze plays.
#include "platform/ui/button.hpp"

namespace pf {
template <class T>
class TypeBuilder;
}  // namespace pf

namespace kitchen {

class ScrollButton : public pf::Button {
 public:
  void onPointerDown(const pf::PointerEvent& e) override;
  void onPointerUp(const pf::PointerEvent& e) override;
  void onPointerExit(const pf::PointerEvent& e) override;
  void onPointerClick(const pf::PointerEvent& e) override;

  // The squeeze, then the click actions: for another control that triggers this one.
  void ItemClick();

  static void Bind(pf::TypeBuilder<ScrollButton>& b);

 private:
  void squeeze();
};

}  // namespace kitchen
