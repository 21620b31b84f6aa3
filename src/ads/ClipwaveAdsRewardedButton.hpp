#pragma once
// A button that shows a video of the video network on its own, without any
// reward. An empty zoneId means the network's default placement.
#include <string>

#include "platform/core/component.hpp"

namespace pf {
template <class T>
class TypeBuilder;
}  // namespace pf

namespace kitchen {

class ClipwaveAdsRewardedButton : public pf::Component {
 public:
  std::string zoneId;  // scene value; empty: the default placement

  void ShowAd();

  static void Bind(pf::TypeBuilder<ClipwaveAdsRewardedButton>& b);
};

}  // namespace kitchen
