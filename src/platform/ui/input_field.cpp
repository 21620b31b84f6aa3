/*
 * Edits one line of text and shows it in a Text component. Typing, backspace and setText alter the
 * stored string and end in changed, which redraws the label before it calls the listeners. Focus
 * is one reference per engine: activate first ends the former holder's edit, and deactivate gives
 * the focus up and reports the end. While a field is focused, update polls keys and pointer for
 * the edits and presses that concern it.
 */
#include "platform/ui/input_field.hpp"

#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/ui/scene_draw.hpp"
#include "platform/ui/bound_event_bind.hpp"
#include "platform/ui/input.hpp"

#include <SDL.h>

namespace pf {
namespace {

// The field that takes typed text, one per engine.
struct FocusedField {
  Ref<InputField> field;
};
Ref<InputField>& focusedRef() { return Engine::current().service<FocusedField>().field; }

// In UTF-8 the bytes after a character's first have the form 10xxxxxx.
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The first `limit` characters of s.
std::string cut(const std::string& s, int limit) {
  if (limit <= 0) return s;
  std::size_t n = 0;
  // Only bytes that start a character are counted, and the cut falls before the first one past the
  // limit: with a limit of 2, "aéb" keeps three bytes, as é takes two.
  for (std::size_t i = 0; i < s.size(); ++i)
    if (!isContinuation(static_cast<unsigned char>(s[i])) && n++ == static_cast<std::size_t>(limit)) return s.substr(0, i);
  return s;
}

// Tells the window (and a phone's on-screen keyboard) whether text is wanted.
void textInput(bool on) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (on) SDL_StartTextInput();
  else SDL_StopTextInput();
}

}  // namespace

void InputField::Bind(TypeBuilder<InputField>& b) {
  b.field("text", &InputField::text);
  b.field("placeholder", &InputField::placeholder);
  b.field("characterLimit", &InputField::characterLimit);
  b.field("textComponent", &InputField::textComponent);
  b.field("interactable", &InputField::interactable);
  b.field("onValueChanged", &InputField::onValueChanged);
  b.field("onEndEdit", &InputField::onEndEdit);
  b.method("SetText", &InputField::setTextValue);
  b.method("ActivateInputField", &InputField::activate);
  b.method("DeactivateInputField", &InputField::deactivate);
}

InputField* InputField::focused() { return focusedRef().get(); }

bool InputField::isFocused() const { return focusedRef().get() == this; }

Text* InputField::label() {
  if (Text* t = textComponent.get()) return t;
  return gameObject() ? gameObject()->getComponentInChildren<Text>(true) : nullptr;
}

void InputField::awake() {
  // Cut directly rather than through setText, so starting up raises no onValueChanged.
  text = cut(text, characterLimit);
  if (!textComponent) textComponent = label();
  refresh();
}

void InputField::setText(const std::string& t) {
  const std::string next = cut(t, characterLimit);
  // Compared after the cut, so typing into a full field raises nothing.
  if (next == text) return;
  text = next;
  changed();
}

void InputField::typeText(const std::string& utf8) {
  if (!interactable) return;
  std::string add;
  for (char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    // Bytes of multi-byte characters are all 0x80 or above, so this test by single bytes never
    // splits one.
    if (c < 0x20 || c == 0x7f) continue;  // one line: no breaks, tabs or escapes
    add += ch;
  }
  if (add.empty()) return;
  setText(text + add);
}

void InputField::backspace() {
  if (!interactable || text.empty()) return;
  std::size_t i = text.size() - 1;
  while (i > 0 && isContinuation(static_cast<unsigned char>(text[i]))) --i;
  // i now stands on the character's first byte, so all of its bytes go together.
  text.erase(i);
  changed();
}

void InputField::changed() {
  refresh();
  onValueChanged.invoke(text);
}

void InputField::activate() {
  if (!interactable || !isActiveAndEnabled() || isFocused()) return;
  // This must come before the focus moves, because deactivate does nothing for a field that is not
  // focused.
  if (InputField* other = focused()) other->deactivate();
  focusedRef() = this;
  focusedAt_ = Engine::exists() ? Engine::current().unscaledTime() : 0;
  const Input* in = Engine::exists() ? Engine::current().findService<Input>() : nullptr;
  // Remembers a press already held, so that update does not take it for a new one.
  wasDown_ = in && in->pointerDown();
  textInput(true);
  refresh();
}

void InputField::deactivate() {
  if (!isFocused()) return;
  // Cleared before the redraw and the event: the caret goes, and a listener that calls deactivate
  // again returns at once.
  focusedRef().reset();
  textInput(false);
  refresh();
  onEndEdit.invoke(text);
}

void InputField::onPointerClick(const PointerEvent&) { activate(); }

void InputField::update() {
  if (!isFocused()) {
    refresh();  // the text may have been set directly
    return;
  }
  if (const Input* in = Engine::current().findService<Input>()) {
    if (in->keyDown("Backspace")) backspace();
    if (in->keyDown("Return") || in->keyDown("Keypad Enter")) {
      deactivate();
      return;
    }
    // A new press that is not on this field ends the edit.
    const bool down = in->pointerDown();
    // Only the change from up to down counts; a press that stays down is not tested again.
    if (down && !wasDown_) {
      GameObject* hit = hitTest(in->pointerPixel());
      GameObject* self = gameObject();
      if (!hit || (hit != self && !hit->isChildOf(self))) {
        wasDown_ = down;
        deactivate();
        return;
      }
    }
    wasDown_ = down;
  }
  refresh();  // the caret blinks
}

void InputField::refresh() {
  Text* t = label();
  if (!t) return;
  // The hint gives way as soon as the field is focused, even with no text yet.
  if (text.empty() && !isFocused()) {
    t->text = placeholder;
    t->alphaScale = 0.5f;
    return;
  }
  t->alphaScale = 1;
  t->text = text;
  if (isFocused()) {
    // Half a second on, half a second off, from the moment of focus.
    const double since = (Engine::exists() ? Engine::current().unscaledTime() : 0) - focusedAt_;
    // At 1.3 seconds the remainder is 0.3 and the caret shows; at 1.7 it is hidden. It is added to
    // the label only, never to the stored text.
    if (std::fmod(since, 1.0) < 0.5) t->text += "|";
  }
}

}  // namespace pf
