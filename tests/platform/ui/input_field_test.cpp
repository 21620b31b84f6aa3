// Text entry: a tap focuses the field, typing fills it up to its limit,
// Backspace and Return work from the keys, and a press elsewhere ends it.
#include <gtest/gtest.h>

#include <set>

#include "platform/ui/input_field.hpp"
#include "ui_fixture.hpp"

namespace pf::test {
namespace {

// A field at (x, 0) whose changes go to Probe and whose end of edit goes to
// the probe on Ender.
std::string field(const std::string& name, float x, const std::string& more = "") {
  return R"({"name": ")" + name + R"(", "rect": {"pos": [)" + std::to_string(x) +
         R"(, 0], "size": [300, 60]}, "components": [{"type": "Image"}, {"type": "InputField",
      "placeholder": "Your name", "characterLimit": 5,
      "onValueChanged": [{"target": "Probe", "component": "UiProbe", "method": "TakeText"}],
      "onEndEdit": [{"target": "Canvas/Ender", "component": "UiProbe", "method": "TakeText"}])" +
         more + R"(}], "children": [{"name": "Label", "rect": {"size": [300, 60]}, "components": [{"type": "Text"}]}]})";
}

class UiInputField : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    loadCanvas(R"({"name": "Ender", "components": [{"type": "UiProbe"}]},)" + field("Name", -200) + "," +
               field("Other", 200) + "," + field("Locked", 0, R"(, "interactable": false)"));
    frames(1);
    name = at("Canvas/Name")->getComponent<InputField>();
    other = at("Canvas/Other")->getComponent<InputField>();
  }
  Text* label(InputField* f) { return f->gameObject()->find("Label")->getComponent<Text>(); }
  InputField* name = nullptr;
  InputField* other = nullptr;
};

TEST_F(UiInputField, TapFocusesAndTypingStopsAtTheLimit) {
  EXPECT_EQ(InputField::focused(), nullptr);
  EXPECT_EQ(name->textComponent.get(), label(name));  // found below the field
  EXPECT_EQ(label(name)->text, "Your name");          // the hint, dimmed
  EXPECT_FLOAT_EQ(label(name)->alphaScale, 0.5f);

  tap(-200, 0);
  ASSERT_EQ(InputField::focused(), name);
  name->typeText("Gin");
  name->typeText("gerbread");
  name->typeText("s");  // full: nothing changes, nothing is raised
  EXPECT_EQ(name->getText(), "Ginge");
  EXPECT_EQ(probeLog(), (std::vector<std::string>{"Probe.TakeText Gin", "Probe.TakeText Ginge"}));

  probeLog().clear();
  name->backspace();
  input().queueKey("Backspace");
  frames(1);
  name->typeText("\n\t");  // one line: breaks and tabs are dropped
  EXPECT_EQ(name->getText(), "Gin");
  EXPECT_EQ(probeLog(), (std::vector<std::string>{"Probe.TakeText Ging", "Probe.TakeText Gin"}));

  probeLog().clear();
  input().queueKey("Return");
  frames(1);
  EXPECT_EQ(InputField::focused(), nullptr);
  EXPECT_EQ(probeLog(), std::vector<std::string>{"Ender.TakeText Gin"});
  EXPECT_EQ(label(name)->text, "Gin");
  EXPECT_FLOAT_EQ(label(name)->alphaScale, 1);
}

TEST_F(UiInputField, LimitCountsCharactersNotBytes) {
  name->characterLimit = 3;
  tap(-200, 0);
  name->typeText("\xC3\xA9\xC3\xA8\xC3\xAA\xC3\xAB");  // four accented letters
  EXPECT_EQ(name->getText(), "\xC3\xA9\xC3\xA8\xC3\xAA");
  name->backspace();
  EXPECT_EQ(name->getText(), "\xC3\xA9\xC3\xA8");
  name->setText("Gingerbread");
  EXPECT_EQ(name->getText(), "Gin");
}

TEST_F(UiInputField, PressElsewhereOrAnotherFieldEndsTheEdit) {
  tap(-200, 0);
  name->typeText("Ann");
  probeLog().clear();
  tap(200, 0);  // the other field takes the keyboard
  EXPECT_EQ(InputField::focused(), other);
  EXPECT_EQ(probeLog(), std::vector<std::string>{"Ender.TakeText Ann"});

  probeLog().clear();
  tap(-200, 0);
  tap(-200, 0);  // tapping the focused field again keeps it
  EXPECT_EQ(InputField::focused(), name);
  EXPECT_EQ(probeLog(), std::vector<std::string>{"Ender.TakeText "});  // Other ended, empty

  probeLog().clear();
  down(0, 400);  // on nothing
  frames(1);
  EXPECT_EQ(InputField::focused(), nullptr);
  EXPECT_EQ(probeLog(), std::vector<std::string>{"Ender.TakeText Ann"});
  up(0, 400);
  frames(1);
}

TEST_F(UiInputField, LockedFieldTakesNoFocusAndNoText) {
  auto* locked = at("Canvas/Locked")->getComponent<InputField>();
  tap(0, 0);
  EXPECT_EQ(InputField::focused(), nullptr);
  locked->typeText("abc");
  EXPECT_EQ(locked->getText(), "");
}

TEST_F(UiInputField, CaretBlinksWhileFocused) {
  tap(-200, 0);
  name->typeText("ab");
  std::set<std::string> shown;
  for (int i = 0; i < 60; ++i) {
    frames(1);
    shown.insert(label(name)->text);
  }
  EXPECT_EQ(shown, (std::set<std::string>{"ab", "ab|"}));
  name->deactivate();
  frames(1);
  EXPECT_EQ(label(name)->text, "ab");
}

TEST_F(UiInputField, SwitchedOffFieldLetsGoOfTheKeyboard) {
  tap(-200, 0);
  ASSERT_EQ(InputField::focused(), name);
  name->gameObject()->setActive(false);
  EXPECT_EQ(InputField::focused(), nullptr);
  EXPECT_EQ(probeLog(), std::vector<std::string>{"Ender.TakeText "});
}

}  // namespace
}  // namespace pf::test
