#pragma once
// Starts the app's own native plugin once, when the component starts: a
// static call of "InitDagger" on the plugin class named by the setting
// "plugin.className", without making an instance. A failure is reported by
// the bridge in the log; nothing reaches the game.
#include "platform/core/component.hpp"

namespace pf {
template <class T>
class TypeBuilder;
}  // namespace pf

namespace kitchen {

class MyLibCaller : public pf::Component {
 public:
  static constexpr const char* kStartMethod = "InitDagger";

  void start() override;

  static void Bind(pf::TypeBuilder<MyLibCaller>& b);
};

}  // namespace kitchen
