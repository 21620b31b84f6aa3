/*
 * On start, reads the plugin class name from the settings, falling back to the bridge's default,
 * and makes one static call on it.
 */
#include "android/MyLibCaller.hpp"

#include "platform/bridge/native_plugin.hpp"
#include "platform/core/bind.hpp"
#include "platform/services/settings.hpp"

namespace kitchen {

void MyLibCaller::Bind(pf::TypeBuilder<MyLibCaller>&) {}

void MyLibCaller::start() {
  const std::string className =
      pf::Settings::getString(pf::NativePlugins::kClassNameSetting, pf::NativePlugins::kDefaultClassName);
  pf::NativePlugins::callStatic(className, kStartMethod);
}

}  // namespace kitchen
