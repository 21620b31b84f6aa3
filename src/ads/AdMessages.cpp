#include "ads/AdMessages.hpp"

#include "platform/core/component.hpp"

namespace kitchen {

void sendMessageTo(pf::GameObject* target, const std::string& method, const pf::CallArg& arg) {
  if (!target || target->destroyed()) return;
  auto comps = target->components();  // a receiver may add or remove components
  for (auto& c : comps)
    if (!c->destroyed()) pf::callMethod(*c, method, arg);
}

}  // namespace kitchen
