#pragma once
// What the simulated ads put on the screen, as overlays over the game:
// banners at their place and size, interstitials covering the screen with a
// big close button, videos with a countdown and a big skip button, and the
// icon a native ad draws into the game's own panel.
#include <functional>
#include <string>

#include "platform/ads/ad_config.hpp"
#include "platform/ads/ad_draw.hpp"
#include "platform/core/object.hpp"
#include "platform/ui/overlay.hpp"

namespace pf::ads {

// The simulated creative: which network it is from and what it says.
struct AdLook {
  Network network = Network::Primary;
  std::string title;  // "Interstitial ad"
  std::string line;   // a second line: the unit or placement
  bool testAd = false;
};

// Draw orders: toasts (1000) stay above all of these.
inline constexpr int kNativeOrder = 450;
inline constexpr int kBannerOrder = 500;
inline constexpr int kInterstitialOrder = 600;
inline constexpr int kVideoOrder = 700;
inline constexpr int kShieldOrder = 800;

// A second tap that lands just after a full-screen ad closed (a child's double
// tap on Close) is meant for the ad, not for whatever was under it: for this
// long after the close every press is swallowed, so it reaches no banner and
// no button of the game.
inline constexpr double kAfterCloseQuietSeconds = 0.3;

// Swallows presses for a moment after a full-screen ad has closed (one per engine).
class CloseShield : public Overlay {
 public:
  CloseShield();
  void armFor(double seconds);  // from now, in unscaled time
  bool quiet() const;

  int order() const override { return kShieldOrder; }
  void draw(DrawList&, int, int) override {}
  bool pointerDown(Vec2 px) override;
  bool pointerUp(Vec2 px) override;

 private:
  double until_ = -1;
  bool held_ = false;
};

// A full-screen ad. The simulation keeps it until it has finished, whoever
// let go of the ad object meanwhile (a shown interstitial must still report
// its close).
class Presentation : public Overlay {
 public:
  bool finished() const { return finished_; }
  // Real time, so an ad never hangs while the game is frozen.
  virtual void tick(float unscaledDt) { (void)unscaledDt; }

 protected:
  // Off the screen at once; the simulation drops it at its next frame.
  void finish();

 private:
  bool finished_ = false;
};

class InterstitialScreen : public Presentation {
 public:
  explicit InterstitialScreen(AdLook look) : look_(std::move(look)) {}
  std::function<void()> onClosed;   // the close button
  std::function<void()> onClicked;  // a tap on the ad itself

  const AdLook& look() const { return look_; }
  // As a tap on the close button does.
  void close();

  // Top right, below any banner at the top: never over a banner's rectangle.
  static PxRect closeRect(int screenW, int screenH);
  static PxRect cardRect(int screenW, int screenH);

  int order() const override { return kInterstitialOrder; }
  void draw(DrawList& list, int screenW, int screenH) override;
  bool pointerDown(Vec2 px) override;
  bool pointerUp(Vec2 px) override;

 private:
  enum class Held { None, Close, Card, Elsewhere };
  AdLook look_;
  Held held_ = Held::None;
};

class VideoScreen : public Presentation {
 public:
  enum class End { Finished, Skipped, Failed };
  // Plays `seconds`; the simulated viewer or player may end it early at
  // endAt with plannedEnd (a skip or a playback failure). endAt < 0: never.
  VideoScreen(AdLook look, double seconds, End plannedEnd = End::Finished, double endAt = -1);
  std::function<void(End)> onEnded;
  std::function<void()> onClicked;  // a tap on the film itself; it plays on

  const AdLook& look() const { return look_; }
  double elapsed() const { return elapsed_; }
  double length() const { return seconds_; }
  int secondsLeft() const;  // what the countdown shows
  // As a tap on the skip button does.
  void skip();

  static PxRect skipRect(int screenW, int screenH);
  static PxRect filmRect(int screenW, int screenH);

  int order() const override { return kVideoOrder; }
  void tick(float unscaledDt) override;
  void draw(DrawList& list, int screenW, int screenH) override;
  bool pointerDown(Vec2 px) override;
  bool pointerUp(Vec2 px) override;

 private:
  void end(End how);
  AdLook look_;
  double seconds_;
  End plannedEnd_;
  double endAt_;
  double elapsed_ = 0;
  bool heldSkip_ = false;
  bool heldFilm_ = false;
};

// A banner strip. Its size comes from the ad's size rule at the screen's
// current size; the place is the top, the bottom or a distance from the top.
class BannerStrip : public Overlay {
 public:
  enum class Anchor { Top, Bottom, FromTop };
  explicit BannerStrip(AdLook look) : look_(std::move(look)) {}
  ~BannerStrip() override;

  std::function<Vec2(int screenW, int screenH)> sizePx;  // width, height in pixels
  std::function<void()> onClicked;

  void place(Anchor a, float fromTopDp = 0) {
    anchor_ = a;
    fromTopDp_ = fromTopDp;
  }
  Anchor anchor() const { return anchor_; }
  float fromTopDp() const { return fromTopDp_; }
  void setShown(bool on);  // joins or leaves the overlays
  bool shown() const { return shown_; }
  PxRect rect(int screenW, int screenH) const;
  const AdLook& look() const { return look_; }
  void setLook(AdLook look) { look_ = std::move(look); }

  int order() const override { return kBannerOrder; }
  void draw(DrawList& list, int screenW, int screenH) override;
  bool pointerDown(Vec2 px) override;
  bool pointerUp(Vec2 px) override;

 private:
  AdLook look_;
  Anchor anchor_ = Anchor::Top;
  float fromTopDp_ = 0;
  bool shown_ = false;
  bool held_ = false;
};

// A native ad laid out in the game's own panel: the network draws the icon in
// the icon area and takes taps on the icon and call-to-action areas.
class NativeAreas : public Overlay {
 public:
  explicit NativeAreas(AdLook look) : look_(std::move(look)) {}
  ~NativeAreas() override;

  Ref<GameObject> iconArea, actionArea;
  std::function<void()> onClicked;
  std::function<void()> onFirstSeen;  // once, the first time the icon is drawn

  void setShown(bool on);
  bool shown() const { return shown_; }
  // A UI rectangle as it lies on the screen; false when it is not shown.
  static bool areaOnScreen(const GameObject* o, Corners& out);

  int order() const override { return kNativeOrder; }
  void draw(DrawList& list, int screenW, int screenH) override;
  bool pointerDown(Vec2 px) override;
  bool pointerUp(Vec2 px) override;

 private:
  bool hits(Vec2 px) const;
  AdLook look_;
  bool shown_ = false;
  bool seen_ = false;
  bool held_ = false;
};

}  // namespace pf::ads
