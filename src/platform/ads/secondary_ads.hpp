#pragma once
// The secondary ad network's SDK, as the game's adapters see it: a banner
// view, a full-screen interstitial and a native banner whose parts the game
// lays out in its own panel. Each ad is registered with a scene object and
// reports by events (see signal.hpp), always on the main thread.
#include <memory>
#include <string>

#include "platform/ads/signal.hpp"
#include "platform/core/object.hpp"

namespace pf::ads {

// The network's banner size: the screen's width, 50 high.
enum class SecondaryBannerSize { Height50 };
// Where a banner shows: at a distance from the top, at the top, at the bottom.
enum class SecondaryPosition { Custom, Top, Bottom };

class SecondaryAd {
 public:
  virtual ~SecondaryAd() = default;
  // Ties the ad to a scene object: once that object is gone the ad goes quiet.
  virtual void registerWithObject(GameObject* owner) = 0;
  // Let go of the ad: off the screen, and nothing more is reported.
  virtual void dispose() = 0;
  virtual bool isDisposed() const = 0;
  virtual const std::string& placementId() const = 0;
};

class SecondaryBannerView : public SecondaryAd {
 public:
  virtual void load() = 0;
  // Shows a loaded banner at the top or the bottom (Custom counts as the top).
  virtual void show(SecondaryPosition position) = 0;
  // Shows a loaded banner this far from the top, in density-independent units.
  virtual void show(double y) = 0;
  virtual bool isLoaded() const = 0;
  virtual bool isOnScreen() const = 0;

  Signal<> onDidLoad;
  Signal<const std::string&> onDidFailWithError;
  Signal<> onWillLogImpression;
  Signal<> onDidClick;
};

class SecondaryInterstitial : public SecondaryAd {
 public:
  virtual void load() = 0;
  virtual bool isValid() const = 0;  // loaded, not shown, not disposed
  // Shows a loaded ad over the whole screen; false when there was none.
  virtual bool show() = 0;

  Signal<> onDidLoad;
  Signal<const std::string&> onDidFailWithError;
  Signal<> onWillLogImpression;
  Signal<> onDidClick;
  Signal<> onDidClose;
};

class SecondaryNativeBanner : public SecondaryAd {
 public:
  virtual void load() = 0;
  virtual bool isValid() const = 0;
  // The game's rectangles for the icon and the call to action: the network
  // draws the icon in the first and takes taps on both.
  virtual void registerForInteraction(GameObject* iconArea, GameObject* callToActionArea) = 0;

  // The loaded ad's texts ("" before it loads).
  virtual std::string advertiserName() const = 0;
  virtual std::string sponsoredTranslation() const = 0;
  virtual std::string socialContext() const = 0;
  virtual std::string callToAction() const = 0;

  Signal<> onDidLoad;
  Signal<> onDidDownloadMedia;
  Signal<const std::string&> onDidFailWithError;
  Signal<> onWillLogImpression;
  Signal<> onDidClick;
};

class SecondaryAds {
 public:
  virtual ~SecondaryAds() = default;
  virtual std::shared_ptr<SecondaryBannerView> createBanner(const std::string& placementId, SecondaryBannerSize size) = 0;
  virtual std::shared_ptr<SecondaryInterstitial> createInterstitial(const std::string& placementId) = 0;
  virtual std::shared_ptr<SecondaryNativeBanner> createNativeBanner(const std::string& placementId) = 0;
};

}  // namespace pf::ads
