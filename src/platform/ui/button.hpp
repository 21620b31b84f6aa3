#pragma once
// A control that raises onClick when it is pressed and released over itself.
// While held it darkens its picture; a game control that wants the pointer
// events without the look sets transition to None or overrides the handlers.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/ui/bound_event.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/pointer.hpp"

namespace pf {

template <class T>
class TypeBuilder;

class Button : public Component,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler,
               public PointerEnterHandler,
               public PointerExitHandler,
               public BoundEventSource {
 public:
  enum class Transition { None, ColorTint };

  BoundEvent onClick;
  bool interactable = true;
  Transition transition = Transition::ColorTint;
  Ref<Image> targetGraphic;  // none: the Image on the button's own object
  // Multiplies the picture's red, green and blue while held (alpha is left
  // alone so fades keep running).
  Color pressedColor{0.784f, 0.784f, 0.784f, 1};

  bool isInteractable() const { return interactable; }
  void setInteractable(bool on);
  // Held down, whether or not the pointer is still over it.
  bool isPressed() const { return held_; }
  Image* graphic() const;

  void onPointerDown(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;
  void onPointerClick(const PointerEvent& e) override;
  void onPointerEnter(const PointerEvent& e) override;
  void onPointerExit(const PointerEvent& e) override;
  void onDisable() override;

  void boundEvents(std::vector<std::pair<std::string, const BoundEvent*>>& out) const override {
    out.emplace_back("onClick", &onClick);
  }

  static void Bind(TypeBuilder<Button>& b);

 protected:
  // Raises onClick (subclasses that take over the click call this).
  void runClick();
  void showPressed(bool pressed);

 private:
  bool held_ = false;
  Ref<Image> tinted_;  // the picture while it carries the pressed tint
  Color restColor_;
};

}  // namespace pf
