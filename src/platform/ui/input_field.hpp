#pragma once
// A one-line text entry. A tap focuses it; while focused it takes typed text
// (the window sends SDL text input to InputField::focused()), Backspace and
// Return (from the queued keys), and a press anywhere else ends the edit.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/ui/bound_event.hpp"
#include "platform/ui/pointer.hpp"
#include "platform/ui/text.hpp"

namespace pf {

template <class T>
class TypeBuilder;

class InputField : public Component, public PointerClickHandler, public BoundEventSource {
 public:
  std::string text;
  std::string placeholder;  // the hint shown, dimmed, while the field is empty
  int characterLimit = 0;   // characters (not bytes); 0: no limit
  Ref<Text> textComponent;  // none: the first Text below the field
  bool interactable = true;
  // Both pass the field's text to methods that take a text.
  BoundEvent onValueChanged;  // every change of the text
  BoundEvent onEndEdit;       // the edit ended (Return, a press elsewhere, another field)

  // The field that has the keyboard, if any.
  static InputField* focused();
  bool isFocused() const;

  const std::string& getText() const { return text; }
  // Sets the text (cut to the limit), raising onValueChanged when it changed.
  void setText(const std::string& t);
  void setTextValue(std::string t) { setText(t); }  // for calls by name
  // Typed text in UTF-8: control characters are dropped, the rest is added
  // up to the limit.
  void typeText(const std::string& utf8);
  void backspace();  // removes the last character
  void activate();   // takes the keyboard
  void deactivate();  // ends the edit

  void onPointerClick(const PointerEvent& e) override;
  void awake() override;
  void onEnable() override { refresh(); }
  void update() override;
  void onDisable() override { deactivate(); }

  void boundEvents(std::vector<std::pair<std::string, const BoundEvent*>>& out) const override {
    out.emplace_back("onValueChanged", &onValueChanged);
    out.emplace_back("onEndEdit", &onEndEdit);
  }

  static void Bind(TypeBuilder<InputField>& b);

 private:
  void changed();
  void refresh();  // what the Text shows
  Text* label();

  bool wasDown_ = false;
  double focusedAt_ = 0;
};

}  // namespace pf
