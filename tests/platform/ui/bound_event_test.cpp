// Bound events: calls set in the scene file reach their component by type and
// method name, with a fixed or the event's own argument; what is missing at
// that moment logs one line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.hpp"
#include "platform/services/resources.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/event_trigger.hpp"
#include "ui_fixture.hpp"

namespace pf::test {
namespace {

// Loads buttons from scene JSON, fires their events and compares what arrived, word for word. A
// call travels from the JSON list into the button's BoundEvent, is fired by a tap or by invoke,
// and ends in a UiProbe method that writes its object, method and argument to probeLog; failures
// go to the engine's log instead. Both logs keep growing, so tests clear the probe log, or count
// lines, just before the step they check. Other tests cover lists refused at load, searching for
// calls, and template overrides.
class UiBoundEvent : public UiTest {
 protected:
  // A button "Play" whose onClick holds these calls (a JSON list).
  void loadButton(const std::string& calls) {
    // The list is pasted in as raw JSON, so it needs its own brackets. Play has no position and is
    // 200 x 200, which is why tap(0, 0) hits it.
    loadCanvas(R"({"name": "Target"}, {"name": "Play", "rect": {"size": [200, 200]},
                   "components": [{"type": "Image"}, {"type": "Button", "onClick": )" +
               calls + "}]}");
  }
  // Looked up afresh each time, so no reference outlives a reload of the canvas.
  BoundEvent& onClick() { return at("Canvas/Play")->getComponent<Button>()->onClick; }
  // The argument is raw JSON too: a text must bring its own quotes, while 7 becomes "arg": 7. An
  // empty one leaves the key out, which means no fixed argument rather than an empty text.
  static std::string call(const std::string& method, const std::string& arg = "") {
    return R"({"target": "Probe", "component": "UiProbe", "method": ")" + method + "\"" +
           (arg.empty() ? "" : ", \"arg\": " + arg) + "}";
  }
};

TEST_F(UiBoundEvent, FixedArgumentsOfEveryKindReachTheMethod) {
  struct Case {
    std::string method, arg, expected;
  } cases[] = {
      {"Ping", "", "Probe.Ping"},
      {"Take", "7", "Probe.Take 7"},
      {"TakeFloat", "2.5", "Probe.TakeFloat 2.500000"},
      {"TakeFloat", "3", "Probe.TakeFloat 3.000000"},  // a whole number for a float
      {"TakeText", "\"Rate\"", "Probe.TakeText Rate"},
      {"TakeObject", R"({"object": "Canvas/Target"})", "Probe.TakeObject Target"},
  };
  for (const Case& c : cases) {
    loadButton("[" + call(c.method, c.arg) + "]");
    // Cleared after loading, so the log holds only what the tap causes. Comparing the whole log
    // also catches a call made twice.
    probeLog().clear();
    tap(0, 0);
    EXPECT_EQ(probeLog(), std::vector<std::string>{c.expected}) << c.method << " " << c.arg;
  }
}

TEST_F(UiBoundEvent, EventArgumentGoesToCallsWithoutAFixedOne) {
  loadButton("[" + call("Take") + ", " + call("Take", "3") + ", " + call("Ping") + ", " + call("TakeFloat") + ", " +
             call("TakeText") + "]");
  // The 5 reaches only calls without a fixed argument: Take gets 5, the second Take keeps its 3,
  // Ping drops it, TakeFloat widens it to 5.0, and TakeText gets an empty text because a number is
  // not turned into one.
  onClick().invoke(5);
  EXPECT_EQ(probeLog(), (std::vector<std::string>{"Probe.Take 5", "Probe.Take 3", "Probe.Ping",
                                                  "Probe.TakeFloat 5.000000", "Probe.TakeText "}));
  probeLog().clear();
  // The other way round, a text does not become a number: Take and TakeFloat receive 0, and only
  // TakeText sees "hi".
  onClick().invoke(std::string("hi"));
  EXPECT_EQ(probeLog(), (std::vector<std::string>{"Probe.Take 0", "Probe.Take 3", "Probe.Ping",
                                                  "Probe.TakeFloat 0.000000", "Probe.TakeText hi"}));
}

TEST_F(UiBoundEvent, ListenersRunAfterTheSceneCallsAndCanBeRemoved) {
  loadButton("[" + call("Ping") + "]");
  onClick().addListener([] { probeLog().push_back("listener"); });
  // Listeners may take the event's argument or ignore it; both forms run in the order they were
  // added.
  onClick().addListener([](int v) { probeLog().push_back("int listener " + std::to_string(v)); });
  onClick().invoke(4);
  EXPECT_EQ(probeLog(), (std::vector<std::string>{"Probe.Ping", "listener", "int listener 4"}));
  probeLog().clear();
  // Only listeners added in code go away. The call from the scene file stays, so the tap still
  // logs Ping.
  onClick().removeAllListeners();
  tap(0, 0);
  EXPECT_EQ(probeLog(), std::vector<std::string>{"Probe.Ping"});
}

TEST_F(UiBoundEvent, ListenerThatThrowsIsLoggedAndTheRestStillRun) {
  loadButton("[]");
  onClick().addListener([] { throw std::runtime_error("boom"); });
  onClick().addListener([] { probeLog().push_back("after"); });
  // Each listener's exception is caught on its own, so the second listener runs and the caller of
  // invoke sees no throw.
  onClick().invoke();
  EXPECT_EQ(probeLog(), std::vector<std::string>{"after"});
  EXPECT_EQ(lastLog(), "Exception in an event listener: boom");
}

TEST_F(UiBoundEvent, WhatIsMissingWhenItFiresLogsOneLine) {
  loadButton("[" + call("Ping") + "]");
  struct Case {
    const char* name;
    // Filled in order with the path used in messages, the object itself, component type, method
    // and argument; {} stands for no argument. Building calls in code gets past the loader, which
    // would refuse a method like Nope.
    BoundCall call;
    // Empty when firing must add no line at all.
    std::string log;
  };
  GameObject* target = at("Canvas/Target");
  std::vector<Case> cases = {
      {"no such method", {"Probe", engine->find("Probe"), "UiProbe", "Nope", {}},
       "Bound call UiProbe.Nope() on Probe: UiProbe has no method Nope without an argument"},
      {"method with another argument", {"Probe", engine->find("Probe"), "UiProbe", "Ping", CallArg{std::string("x")}},
       ""},  // an argument the method does not take is dropped
      {"object without the component", {"Canvas/Target", target, "UiProbe", "Ping", {}},
       "Bound call UiProbe.Ping() on Canvas/Target: no UiProbe on Canvas/Target"},
      {"target gone", {"Gone", nullptr, "UiProbe", "Ping", {}},
       "Bound call UiProbe.Ping() on Gone: the target object is gone"},
  };
  for (auto& c : cases) {
    BoundEvent ev;
    ev.addCall(c.call);
    ev.addListener([] { probeLog().push_back("listener"); });
    probeLog().clear();
    // The log is shared and already has lines, so the count before firing is what proves that
    // exactly one was added.
    const size_t before = Log::lines().size();
    ev.invoke();
    const auto lines = Log::lines();
    if (c.log.empty()) {
      EXPECT_EQ(lines.size(), before) << c.name;
    } else {
      // ASSERT, so that the last line is compared only if it is a new one.
      ASSERT_EQ(lines.size(), before + 1) << c.name;
      EXPECT_EQ(lines.back(), c.log) << c.name;
    }
    // Only the last entry is compared, because the case with the dropped argument also logs
    // Probe.Ping ahead of the listener.
    EXPECT_EQ(probeLog().back(), "listener") << c.name;  // the rest still runs
  }
}

TEST_F(UiBoundEvent, DestroyedTargetLogsInsteadOfCalling) {
  // Target has no UiProbe yet and the file still loads: type and method are checked at load, but
  // the component on the object is looked for only when the call fires.
  loadButton(R"([{"target": "Canvas/Target", "component": "UiProbe", "method": "Ping"}])");
  at("Canvas/Target")->addComponent<UiProbe>();
  tap(0, 0);
  EXPECT_EQ(probeLog(), std::vector<std::string>{"Target.Ping"});
  pf::destroy(at("Canvas/Target"));
  // A frame passes after destroy, so the tap meets a target that is really gone. The message can
  // still name it because the call keeps the path from the scene file.
  frames(1);
  probeLog().clear();
  tap(0, 0);
  EXPECT_TRUE(probeLog().empty());
  EXPECT_EQ(lastLog(), "Bound call UiProbe.Ping() on Canvas/Target: the target object is gone");
}

TEST_F(UiBoundEvent, BrokenCallsRefuseTheFileNamingObjectAndField) {
  // Every refusal starts with file, object and component field. Calls are numbered from 1, so a
  // bad second entry reads "call 2"; an object path that leads nowhere is reported by path,
  // without a number.
  const std::string where = "Scenes/Test.json: object 'Canvas/Play': field 'Button.onClick': ";
  struct Case {
    std::string calls, message;
  } cases[] = {
      {"[" + call("Nope") + "]", where + "call 1: UiProbe has no method Nope"},
      {"[" + call("Ping") + R"(, {"target": "Probe", "component": "Sfxx", "method": "Ping"}])",
       where + "call 2: unknown component type Sfxx"},
      {"[" + call("Take", "\"seven\"") + "]", where + "call 1: UiProbe.Take takes no text argument"},
      {R"([{"target": "Nowhere", "component": "UiProbe", "method": "Ping"}])", where + "no object at path 'Nowhere'"},
      {"[" + call("TakeObject", R"({"object": "Canvas/Nobody"})") + "]", where + "no object at path 'Canvas/Nobody'"},
      {R"([{"target": "Probe", "method": "Ping"}])", where + "call 1: \"component\" must be a text"},
      {R"([{"target": "Probe", "component": "UiProbe", "method": "Ping", "args": 1}])",
       where + "call 1: unknown key args"},
      {R"({"target": "Probe"})", where + "expected a list of calls [{\"target\", \"component\", \"method\", \"arg\"}]"},
  };
  for (const Case& c : cases) {
    // Written out in full and loaded directly, because the test needs the loader's return value.
    const std::string text = R"({"objects": [{"name": "Probe", "components": [{"type": "UiProbe"}]},
        {"name": "Canvas", "rect": {"size": [768, 1024]}, "children": [
          {"name": "Play", "rect": {"size": [200, 200]}, "components": [{"type": "Button", "onClick": )" +
                             c.calls + "}]}]}]}";
    EXPECT_FALSE(engine->scenes().loadFromText("Test", text)) << c.calls;
    EXPECT_EQ(lastLog(), c.message);
  }
}

TEST_F(UiBoundEvent, ToolsFindTheControlThatCallsAMethod) {
  loadCanvas(R"({"name": "Rate", "rect": {"size": [100, 100]}, "components": [{"type": "Button", "onClick": [
                   {"target": "Probe", "component": "UiProbe", "method": "TakeText", "arg": "Rate"}]}]},
                {"name": "Home", "rect": {"size": [100, 100]}, "components": [{"type": "Button", "onClick": [
                   {"target": "Probe", "component": "UiProbe", "method": "TakeText", "arg": "Home"}]}]},
                {"name": "Pin", "rect": {"size": [100, 100]}, "components": [{"type": "EventTrigger", "drag": [
                   {"target": "Probe", "component": "UiProbe", "method": "Ping"}]}]},
                {"name": "Hidden", "active": false, "rect": {"size": [100, 100]}, "components": [{"type": "Button",
                   "onClick": [{"target": "Probe", "component": "UiProbe", "method": "TakeText", "arg": "Home"}]}]})");
  const CallArg home = std::string("Home");
  // Hidden binds the same call with the same argument, yet only Home is found: inactive objects
  // are skipped unless the last argument is true, which gives 2 below.
  auto sites = findBoundCalls("UiProbe", "TakeText", &home);
  ASSERT_EQ(sites.size(), 1u);
  EXPECT_EQ(sites[0].object->name(), "Home");
  EXPECT_EQ(sites[0].event, "onClick");
  EXPECT_EQ(sites[0].call->describe(), "UiProbe.TakeText(\"Home\") on Probe");
  EXPECT_EQ(findBoundCalls("UiProbe", "TakeText", &home, true).size(), 2u);
  // Without an argument to match, any fixed one counts: Rate and Home make 2, with Hidden still
  // skipped.
  EXPECT_EQ(findBoundCalls("UiProbe", "TakeText").size(), 2u);
  // The search also covers components other than buttons; the event is named by its key in the
  // scene file.
  auto drag = findBoundCalls("UiProbe", "Ping");
  ASSERT_EQ(drag.size(), 1u);
  EXPECT_EQ(drag[0].object->name(), "Pin");
  EXPECT_EQ(drag[0].event, "drag");
}

// A template's calls overridden where it is placed: only the new calls stay,
// and the old ones' pending references do not land anywhere.
TEST_F(UiBoundEvent, TemplateCallsOverriddenWhereItIsPlaced) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path root = fs::temp_directory_path() / ("ui-bound-" + std::to_string(::getpid()));
  fs::create_directories(root / "Prefabs");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the canvas reads it. "./Mark" is resolved from the placed object.
  std::ofstream(root / "Prefabs/Key.json") << R"({"name": "Key", "rect": {"size": [100, 100]},
      "components": [{"type": "Image"}, {"type": "Button", "onClick": [
        {"target": "./Mark", "component": "UiProbe", "method": "TakeObject", "arg": {"object": "./Mark"}},
        {"target": "./Mark", "component": "UiProbe", "method": "Ping"}]}],
      "children": [{"name": "Mark", "components": [{"type": "UiProbe"}]}]})";
  Resources::addRoot(root.string(), true);
  Resources::clearCache();
  loadCanvas(R"({"template": "Prefabs/Key", "name": "Plain"},
                {"template": "Prefabs/Key", "name": "Changed", "rect": {"pos": [300, 0]},
                 "components": [{"type": "Button", "onClick": [
                   {"target": "Probe", "component": "UiProbe", "method": "TakeText", "arg": "new"},
                   {"target": "Probe", "component": "UiProbe", "method": "TakeObject", "arg": {"object": "Canvas/Plain"}}]}]})");
  // Plain spans -50 to 50 and Changed 250 to 350, so each tap hits one button.
  tap(0, 0);
  tap(300, 0);
  EXPECT_EQ(probeLog(), (std::vector<std::string>{"Mark.TakeObject Mark", "Mark.Ping", "Probe.TakeText new",
                                                  "Probe.TakeObject Plain"}));
  // Merged lists would hold 4 calls. The log above shows that the second call's object is Plain,
  // not the Mark that the template's call was waiting for.
  EXPECT_EQ(at("Canvas/Changed")->getComponent<Button>()->onClick.calls().size(), 2u);
  fs::remove_all(root);
}

}  // namespace
}  // namespace pf::test
