/*
 * Resolves a class name and then a method name through a two-level map of callables, held as a
 * service of the current engine, and runs the match. The first access to the registry builds it,
 * so the built-in class is already there before the first add() or lookup. Failed lookups and
 * exceptions thrown by a method end in one helper that logs the reason and returns false.
 */
#include "platform/bridge/native_plugin.hpp"

#include <exception>
#include <utility>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/services/settings.hpp"

namespace pf {
namespace {

struct PluginRegistry {
  std::map<std::string, NativePlugins::Methods> classes;
  std::string builtInName;
  bool builtInStarted = false;

  PluginRegistry() {
    // Read once, here: a later change to the setting does not rename the class.
    builtInName = Settings::getString(NativePlugins::kClassNameSetting, NativePlugins::kDefaultClassName);
    // The desktop stand-in of the app's own plugin: starting it is recorded
    // like anything else the game does, so a run shows it happened.
    classes[builtInName]["InitDagger"] = [this] {
      // Recorded ahead of the started check, so a repeated call still leaves an event.
      Events::add("plugin", {{"class", builtInName}, {"method", std::string("InitDagger")}});
      if (builtInStarted) {
        Log::info("Native plugin already started");
        return;
      }
      builtInStarted = true;
      Log::info("Native plugin started");
    };
  }
};

PluginRegistry& registry() { return Engine::current().service<PluginRegistry>(); }

bool fail(const std::string& className, const std::string& method, const std::string& why, std::string* error) {
  if (error) *error = why;
  Log::error("Native plugin call " + className + "." + method + " failed: " + why);
  return false;
}

}  // namespace

void NativePlugins::add(const std::string& className, Methods staticMethods) {
  // A class left with no methods is still registered: has() is true, and calls report
  // NoSuchMethodError.
  for (auto it = staticMethods.begin(); it != staticMethods.end();)
    it = it->second ? std::next(it) : staticMethods.erase(it);  // an empty one is no method
  // Reusing the built-in name drops its InitDagger, but builtInStarted keeps its value.
  registry().classes[className] = std::move(staticMethods);
}

bool NativePlugins::has(const std::string& className) { return registry().classes.count(className) != 0; }

bool NativePlugins::callStatic(const std::string& className, const std::string& method, std::string* error) {
  PluginRegistry& r = registry();
  auto cls = r.classes.find(className);
  if (cls == r.classes.end())
    return fail(className, method, "ClassNotFoundException: no native plugin class " + className, error);
  auto m = cls->second.find(method);
  if (m == cls->second.end())
    return fail(className, method, "NoSuchMethodError: no static method " + method + " in " + className, error);
  // A copy: the method may register classes while it runs.
  std::function<void()> fn = m->second;
  try {
    fn();
  } catch (const std::exception& e) {
    return fail(className, method, e.what(), error);
  } catch (...) {
    return fail(className, method, "unknown exception", error);
  }
  // Clears the reason left by an earlier failure when the caller reuses the string.
  if (error) error->clear();
  return true;
}

std::string NativePlugins::builtInClassName() { return registry().builtInName; }

bool NativePlugins::builtInStarted() { return registry().builtInStarted; }

}  // namespace pf
