#pragma once
// The ad callback protocol: the named messages the network adapters send to
// their own object (the "AdsManager" object), each delivered at once to the
// AdsManager method of the same name, before the sender's call returns.
#include <string>

#include "platform/core/object.hpp"
#include "platform/core/registry.hpp"

namespace kitchen::msg {

inline constexpr const char* kBannerLoaded = "BannerLoaded";              // a banner is on screen
inline constexpr const char* kOnAdMobBannerFailed = "OnAdMobBannerFailed";  // the primary banner gave up
inline constexpr const char* kOnFBBannerFailed = "OnFBBannerFailed";      // the secondary banner gave up
inline constexpr const char* kCallBackMethod = "CallBackMethod";          // (true) the reward is due
inline constexpr const char* kFBInterstitialFailed = "FBInterstitialFailed";  // nobody handles it

}  // namespace kitchen::msg

namespace kitchen {

// A named message to every component of another object that has the method.
void sendMessageTo(pf::GameObject* target, const std::string& method, const pf::CallArg& arg = {});

}  // namespace kitchen
