// Enumeration fields are read by their names (and, where allowed, numbers);
// anything else is refused with the loader's file, object and field. One
// name holds one component type.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/bind.hpp"
#include "support/engine_fixture.hpp"

namespace pf::test {
namespace {

// One enumeration bound three ways, so the tests can compare the reading rules: mode takes exact
// names or numbers, strict numbers only, and loose names in either case but no numbers.
class Dial : public Component {
 public:
  enum class Mode { Low, Mid, High };
  Mode mode = Mode::Low;
  Mode strict = Mode::Low;
  Mode loose = Mode::Low;
  template <class B>
  static void Bind(B& b) {
    b.enumField("mode", &Dial::mode, {"Low", "Mid", "High"});
    b.enumField("strict", &Dial::strict, {"Low", "Mid", "High"}, {.names = false});
    b.enumField("loose", &Dial::loose, {"low", "mid", "high"}, {.anyCase = true, .numbers = false});
  }
};

class EnumField : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    registerType<Dial>("Dial");
  }
  // Pastes fields as raw JSON members after the type, so one string can set several fields or a
  // wrong value. The scene name "Dials" is what turns up as Scenes/Dials.json in the errors.
  bool load(const std::string& fields) {
    return engine->scenes().loadFromText(
        "Dials", R"({"objects": [{"name": "D", "components": [{"type": "Dial", )" + fields + "}]}]}");
  }
};

TEST_F(EnumField, ReadsNamesAndNumbersWhereAllowed) {
  struct Case {
    const char* fields;
    Dial::Mode mode, strict, loose;
  };
  // Numbers are positions in the name list: 1 gives Mid and 2 gives High. Fields a case leaves out
  // must keep their default, Low.
  for (const Case& c : {Case{R"("mode": "High")", Dial::Mode::High, Dial::Mode::Low, Dial::Mode::Low},
                        Case{R"("mode": 1, "strict": 2)", Dial::Mode::Mid, Dial::Mode::High, Dial::Mode::Low},
                        Case{R"("loose": "HIGH")", Dial::Mode::Low, Dial::Mode::Low, Dial::Mode::High}}) {
    SCOPED_TRACE(c.fields);
    ASSERT_TRUE(load(c.fields)) << lastLog();
    auto* d = engine->find("D")->getComponent<Dial>();
    EXPECT_EQ(d->mode, c.mode);
    EXPECT_EQ(d->strict, c.strict);
    EXPECT_EQ(d->loose, c.loose);
  }
}

TEST_F(EnumField, RefusesAnythingElseNamingFileObjectAndField) {
  // Stops in the middle of the quoted field name; the messages below go on with the field and its
  // closing quote.
  const std::string where = "Scenes/Dials.json: object 'D': field 'Dial.";
  struct Case {
    const char* fields;
    std::string message;
  };
  // An unknown name is repeated in the message, while a bad number, such as 3 or 1.5, gets only
  // the list of what is accepted. "high" fails for mode because its names must match in case. The
  // list follows the field's rules: strict shows numbers with their names, loose shows names
  // without a range.
  for (const Case& c : {Case{R"("mode": "Top")", "mode': unknown mode 'Top': expected Low, Mid or High (0 to 2)"},
                        Case{R"("mode": "high")", "mode': unknown mode 'high': expected Low, Mid or High (0 to 2)"},
                        Case{R"("mode": 3)", "mode': expected Low, Mid or High (0 to 2)"},
                        Case{R"("mode": 1.5)", "mode': expected Low, Mid or High (0 to 2)"},
                        Case{R"("strict": "Mid")", "strict': expected 0 (Low), 1 (Mid) or 2 (High)"},
                        Case{R"("strict": -1)", "strict': expected 0 (Low), 1 (Mid) or 2 (High)"},
                        Case{R"("loose": 0)", "loose': expected low, mid or high"}}) {
    SCOPED_TRACE(c.fields);
    EXPECT_FALSE(load(c.fields));
    EXPECT_EQ(lastLog(), where + c.message);
  }
}

// Binds no fields: it only has to be a different type from Dial.
class OtherDial : public Component {
 public:
  template <class B>
  static void Bind(B&) {}
};

using Registration = EnumField;

TEST_F(Registration, TwoTypesUnderOneNameAreAnErrorAndOneTypeTwiceIsNot) {
  // The fixture has already registered Dial, so this is the second time for the same type and
  // name.
  EXPECT_NO_THROW(registerType<Dial>("Dial"));
  EXPECT_THROW(registerType<OtherDial>("Dial"), std::logic_error);
  // Creates a component under the name to see which type it holds. The temporary lives until the
  // end of the expression, long enough for the cast and comparison.
  EXPECT_NE(dynamic_cast<Dial*>(Registry::find("Dial")->create().get()), nullptr);  // the first one stays
}

}  // namespace
}  // namespace pf::test
