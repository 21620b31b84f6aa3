#pragma once
// The ads test panel: buttons that drive the ads manager by hand. It asks
// for a banner when it starts.
#include "platform/core/component.hpp"

namespace pf {
template <class T>
class TypeBuilder;
}  // namespace pf

namespace kitchen {

class AdsManager;

class TestScript : public pf::Component {
 public:
  pf::Ref<AdsManager> adsManager;  // scene value

  void start() override;

  void LoadBanner();
  void ShowBanner();
  void HideBanner();
  void LoadInterstitial();
  void ShowInterstitial();
  void ShowVideAd();

  static void Bind(pf::TypeBuilder<TestScript>& b);
};

}  // namespace kitchen
