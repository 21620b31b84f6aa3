#pragma once
// The app's native plugin classes, found by their full class name, each with
// static methods (no arguments, no result) that the game calls by name without
// making an instance.
//
// The registry belongs to the engine's run. When first used it registers the
// built-in plugin under the class name in the setting "plugin.className"
// (a deployment may change it); its "InitDagger" starts the plugin.
// Main thread only.
#include <functional>
#include <map>
#include <string>

namespace pf {

class NativePlugins {
 public:
  using Methods = std::map<std::string, std::function<void()>>;

  static constexpr const char* kClassNameSetting = "plugin.className";
  // Without the setting (a deployment names the app's own class).
  static constexpr const char* kDefaultClassName = "app.plugin.BuiltIn";

  // Registers a class; one of the same name is replaced whole.
  static void add(const std::string& className, Methods staticMethods);
  static bool has(const std::string& className);
  // Calls a static method. False, with the reason in *error (when given) and
  // in the log, when the class or the method is unknown or the method throws.
  static bool callStatic(const std::string& className, const std::string& method, std::string* error = nullptr);

  // The name the built-in plugin went under in this run.
  static std::string builtInClassName();
  // Whether the built-in plugin's InitDagger has run in this run.
  static bool builtInStarted();
};

}  // namespace pf
