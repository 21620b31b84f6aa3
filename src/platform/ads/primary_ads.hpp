#pragma once
// The primary ad network's SDK, as the game's adapter sees it: initialise,
// banner views with a size and a place, interstitials, and one rewarded-video
// object for the whole app. Each ad reports by events (see signal.hpp), always
// on the main thread.
//
// Objects live as long as someone holds them: letting go of a banner view
// takes it off the screen. A shown interstitial or video stays up until the
// player closes it, and still reports its close.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/signal.hpp"

namespace pf::ads {

// The identifier under which the SDK knows the emulator, for test requests.
inline constexpr const char* kSimulatorTestDevice = "SIMULATOR";

// Built fresh for every load.
struct AdRequest {
  std::vector<std::string> testDevices;
  std::optional<bool> childDirected;  // none: the network's own default
  bool isTestRequest() const;         // this device is one of the test devices
};

// Banner sizes in density-independent units (160 dots per inch is one pixel).
struct AdSize {
  enum class Kind { Standard, Smart, FullWidth, Custom };
  Kind kind = Kind::Standard;
  int width = 320;  // Custom only; the others are worked out on the screen
  int height = 50;  // Standard, FullWidth and Custom

  static AdSize standard() { return {Kind::Standard, 320, 50}; }
  // The width of the screen, and a height that suits the screen's height.
  static AdSize smart() { return {Kind::Smart, 0, 0}; }
  static AdSize fullWidth(int height) { return {Kind::FullWidth, 0, height}; }
  static AdSize custom(int width, int height) { return {Kind::Custom, width, height}; }
  bool operator==(const AdSize&) const = default;

  // Width and height in pixels on a screen of this size.
  void pixels(int screenW, int screenH, float& w, float& h) const;
  std::string describe() const;  // "standard 320x50", "smart", "full width x50"
};

enum class AdPosition { Top, Bottom };

struct Reward {
  std::string type;
  double amount = 0;
};

class PrimaryBannerView {
 public:
  virtual ~PrimaryBannerView() = default;
  // Loads an ad; a loaded banner shows itself unless hidden. It keeps loading
  // new ads now and then, each reported as a load (or a failure).
  virtual void loadAd(const AdRequest& request) = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  // Off the screen for good; it reports nothing more.
  virtual void destroy() = 0;

  virtual const std::string& unitId() const = 0;
  virtual AdSize size() const = 0;
  virtual AdPosition position() const = 0;
  virtual bool isDestroyed() const = 0;
  virtual bool isOnScreen() const = 0;

  Signal<> onAdLoaded;
  Signal<const std::string&> onAdFailedToLoad;  // the message
  Signal<> onAdOpening;
  Signal<> onAdClosed;
  Signal<> onAdLeavingApplication;
};

class PrimaryInterstitial {
 public:
  virtual ~PrimaryInterstitial() = default;
  virtual void loadAd(const AdRequest& request) = 0;
  virtual bool isLoaded() const = 0;
  // Shows a loaded ad over the whole screen; nothing when none is loaded.
  virtual void show() = 0;
  virtual void destroy() = 0;
  virtual const std::string& unitId() const = 0;

  Signal<> onAdLoaded;
  Signal<const std::string&> onAdFailedToLoad;
  Signal<> onAdOpening;
  Signal<> onAdClosed;
  Signal<> onAdLeavingApplication;
};

// The SDK's one rewarded-video object.
class PrimaryRewardedVideo {
 public:
  virtual ~PrimaryRewardedVideo() = default;
  // Loads a video for the unit; while one is loading or loaded this does nothing.
  virtual void loadAd(const AdRequest& request, const std::string& unitId) = 0;
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;

  Signal<> onAdLoaded;
  Signal<const std::string&> onAdFailedToLoad;
  Signal<> onAdOpening;
  Signal<> onAdStarted;
  Signal<const Reward&> onAdRewarded;
  Signal<> onAdClosed;
  Signal<> onAdLeavingApplication;
};

class PrimaryAds {
 public:
  virtual ~PrimaryAds() = default;
  virtual void initialize(const std::string& appId) = 0;
  virtual bool isInitialized() const = 0;
  virtual std::shared_ptr<PrimaryBannerView> createBanner(const std::string& unitId, AdSize size, AdPosition position) = 0;
  virtual std::shared_ptr<PrimaryInterstitial> createInterstitial(const std::string& unitId) = 0;
  virtual PrimaryRewardedVideo& rewardedVideo() = 0;
};

}  // namespace pf::ads
