/*
 * Calls static methods by class and method name through NativePlugins and checks what the caller
 * gets back. The built-in class takes its name from the settings, while other classes are added as
 * tables of method names and functions. A call that finds no target, or whose function throws,
 * returns false with a reason. The tests follow the built-in plugin through its "plugin" events,
 * and both starts and failures through the log.
 */
#include "platform/bridge/native_plugin.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/services/settings.hpp"
#include "support/engine_fixture.hpp"

namespace pf::test {
namespace {

using BridgeNativePlugins = EngineTest;

TEST_F(BridgeNativePlugins, InitDaggerStartsTheBuiltInPlugin) {
  // Not empty at first, so the check below proves that a successful call clears old error text.
  std::string error = "stale";
  ASSERT_EQ(NativePlugins::builtInClassName(), NativePlugins::kDefaultClassName);
  EXPECT_TRUE(NativePlugins::callStatic(NativePlugins::kDefaultClassName, "InitDagger", &error));
  EXPECT_EQ(error, "");
  EXPECT_TRUE(NativePlugins::builtInStarted());
  auto ev = Events::ofKind("plugin");
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].text("class"), NativePlugins::kDefaultClassName);
  EXPECT_EQ(ev[0].text("method"), "InitDagger");
  EXPECT_EQ(Log::lines(), std::vector<std::string>{"Native plugin started"});

  EXPECT_TRUE(NativePlugins::callStatic(NativePlugins::kDefaultClassName, "InitDagger"));
  // Starting again still succeeds and records a second event; the log tells the two starts apart.
  EXPECT_EQ(Events::ofKind("plugin").size(), 2u);
  EXPECT_TRUE(Log::contains("Native plugin already started"));
}

TEST_F(BridgeNativePlugins, TheClassNameComesFromTheSettings) {
  Settings::setString("plugin.className", "org.example.bakery.Starter");
  EXPECT_TRUE(NativePlugins::callStatic("org.example.bakery.Starter", "InitDagger"));
  // The configured name replaces the default one instead of being added beside it.
  EXPECT_FALSE(NativePlugins::has(NativePlugins::kDefaultClassName));
  EXPECT_EQ(Events::ofKind("plugin").at(0).text("class"), "org.example.bakery.Starter");
}

TEST_F(BridgeNativePlugins, RegisteredClassesAreCalledByName) {
  int calls = 0;
  NativePlugins::add("org.example.bakery.Oven", {{"Preheat", [&calls] { ++calls; }}});
  EXPECT_TRUE(NativePlugins::has("org.example.bakery.Oven"));
  EXPECT_TRUE(NativePlugins::callStatic("org.example.bakery.Oven", "Preheat"));
  EXPECT_EQ(calls, 1);
  NativePlugins::add("org.example.bakery.Oven", {{"Cool", [] {}}});  // replaced whole
  // Adding a class again does not merge the methods: Preheat is gone, so the counter stays at 1.
  EXPECT_FALSE(NativePlugins::callStatic("org.example.bakery.Oven", "Preheat"));
  EXPECT_EQ(calls, 1);
}

TEST_F(BridgeNativePlugins, FailedCallsSayWhy) {
  NativePlugins::add("org.example.bakery.Fryer", {{"Start", [] { throw std::runtime_error("fryer on fire"); }}});
  struct Case {
    std::string className, method, error;
  };
  // Three ways to fail: no such class, a known class without the method, and a function that
  // throws, whose message becomes the error text unchanged.
  const std::vector<Case> cases = {
      {"org.example.bakery.Missing", "InitDagger",
       "ClassNotFoundException: no native plugin class org.example.bakery.Missing"},
      {NativePlugins::kDefaultClassName, "InitDaggers",
       std::string("NoSuchMethodError: no static method InitDaggers in ") + NativePlugins::kDefaultClassName},
      {"org.example.bakery.Fryer", "Start", "fryer on fire"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.className + "." + c.method);
    std::string error;
    EXPECT_FALSE(NativePlugins::callStatic(c.className, c.method, &error));
    EXPECT_EQ(error, c.error);
    EXPECT_TRUE(Log::contains("Native plugin call " + c.className + "." + c.method + " failed: " + c.error));
    EXPECT_FALSE(NativePlugins::callStatic(c.className, c.method));  // no error text wanted: still false
  }
  // The misspelled InitDaggers did reach the built-in class, but a failed call must neither record
  // an event nor start the plugin.
  EXPECT_TRUE(Events::ofKind("plugin").empty());
  EXPECT_FALSE(NativePlugins::builtInStarted());
}

}  // namespace
}  // namespace pf::test
