// The simulated primary network: loads answer after the load delay with a
// fill or the failure of the configured mode; banners refresh now and then.
#include <algorithm>
#include <utility>

#include "platform/ads/ad_screens.hpp"
#include "platform/ads/ad_simulation.hpp"
#include "platform/ads/primary_ads.hpp"
#include "platform/ui/screen.hpp"

namespace pf::ads {

bool AdRequest::isTestRequest() const {
  // The identifier must match exactly; an empty list gives false.
  return std::find(testDevices.begin(), testDevices.end(), kSimulatorTestDevice) != testDevices.end();
}

// Sizes in dp are scaled by the pixels per dp, while Smart and FullWidth take the screen's width
// in pixels as it is.
void AdSize::pixels(int screenW, int screenH, float& w, float& h) const {
  const float ppd = pixelsPerDp();
  switch (kind) {
    case Kind::Standard:
    case Kind::Custom:
      w = width * ppd;
      h = height * ppd;
      return;
    case Kind::FullWidth:
      w = static_cast<float>(screenW);
      h = height * ppd;
      return;
    case Kind::Smart: {
      // The strip's height follows the screen's height, as phone and tablet banners do.
      const float tallDp = screenH / ppd;
      // Both limits are inclusive. At 2 pixels per dp, a screen 1440 pixels high is 720 dp and
      // gets a 50 dp strip, 100 pixels; one 1600 high is 800 dp and gets 90 dp, 180 pixels.
      const float dp = tallDp <= 400 ? 32.0f : (tallDp <= 720 ? 50.0f : 90.0f);
      w = static_cast<float>(screenW);
      h = dp * ppd;
      return;
    }
  }
}

std::string AdSize::describe() const {
  switch (kind) {
    case Kind::Standard: return "standard 320x50";
    case Kind::Smart: return "smart";
    case Kind::FullWidth: return "full width x" + std::to_string(height);
    case Kind::Custom: return "custom " + std::to_string(width) + "x" + std::to_string(height);
  }
  return "standard 320x50";
}

namespace {

constexpr Network kNet = Network::Primary;

// The fields common to the request records. Devices are joined with commas, as in "a,b", and
// childDirected appears only when the request sets it, so the record tells "not set" from false.
AdFields requestFields(const std::string& unit, const AdRequest& r) {
  std::string devices;
  for (auto& d : r.testDevices) devices += (devices.empty() ? "" : ",") + d;
  AdFields f{{"unit", unit}, {"test", r.isTestRequest()}, {"testDevices", devices}};
  if (r.childDirected) f.emplace_back("childDirected", *r.childDirected);
  return f;
}

// Hands an event to the main thread; on delivery it is recorded and emitted,
// unless the object has gone or asks for silence.
template <class T, class Fn>
void deliver(const std::weak_ptr<AdHub>& hub, const std::shared_ptr<T>& self, std::string what, AdFields fields, Fn fn) {
  // Without a hub there is no road to the game, so the event is dropped.
  auto h = hub.lock();
  if (!h) return;
  // A weak reference, so a waiting event doesn't keep an ad alive that the game has let go of.
  std::weak_ptr<T> weak = self;
  h->post([weak, what = std::move(what), fields = std::move(fields), fn = std::move(fn)]() mutable {
    // Checked on delivery, not when posting: a destroy() in between silences events already
    // queued. The locked pointer also keeps the object alive if a handler lets go of the last
    // reference to it.
    auto s = weak.lock();
    if (!s || s->silent()) return;
    recordAd(kNet, what, std::move(fields));
    fn(*s);
  });
}

// A banner that loads, shows itself and refreshes through hub timers. Each load and destroy()
// advance serial_, and a timer that wakes with an older serial does nothing, so at most one chain
// of load and refresh is live however often loadAd is called.
class SimBanner final : public PrimaryBannerView, public std::enable_shared_from_this<SimBanner> {
 public:
  SimBanner(std::weak_ptr<AdHub> hub, std::string unit, AdSize size, AdPosition pos)
      : hub_(std::move(hub)), unit_(std::move(unit)), size_(size), pos_(pos), strip_(AdLook{kNet, "Primary network banner", "", false}) {
    strip_.place(pos == AdPosition::Top ? BannerStrip::Anchor::Top : BannerStrip::Anchor::Bottom);
    // Asked with the current screen size, so the strip follows a resize or rotation. It captures a
    // copy of the size and needs no reference to the banner.
    strip_.sizePx = [size](int w, int h) {
      float pw = 0, ph = 0;
      size.pixels(w, h, pw, ph);
      return Vec2{pw, ph};
    };
  }
  // Kept out of the constructor because shared_from_this() works only once a shared_ptr owns the
  // object. Must run after make_shared, or taps on the strip do nothing.
  void wire() {
    std::weak_ptr<SimBanner> weak = shared_from_this();
    strip_.onClicked = [weak] {
      // The gate may hold the click back and run it later, so the banner is looked up again then.
      // A strong reference here would keep the banner on the screen while the gate waits.
      if (auto s = weak.lock()) clickThrough(s->hub_, [weak] {
          if (auto again = weak.lock()) again->clicked();
        });
    };
  }

  void loadAd(const AdRequest& request) override {
    if (destroyed_) return;
    // Kept for the answer and for later refreshes, which take their test flag from it.
    request_ = request;
    recordAd(kNet, "banner request", withSize(requestFields(unit_, request)));
    startLoad();
  }
  void show() override {
    if (destroyed_) return;
    hidden_ = false;
    recordAd(kNet, "banner show", {{"unit", unit_}});
    // Before the first fill this only clears hidden_; answer() then puts the strip up when the ad
    // arrives.
    strip_.setShown(loaded_);
  }
  void hide() override {
    if (destroyed_) return;
    // Loading and refreshing go on while hidden; answer() reads this flag so that a new fill
    // doesn't bring the strip back.
    hidden_ = true;
    recordAd(kNet, "banner hide", {{"unit", unit_}});
    strip_.setShown(false);
  }
  void destroy() override {
    if (destroyed_) return;
    destroyed_ = true;
    // Makes the pending load or refresh timer stale, while silent() stops the events already
    // queued.
    ++serial_;
    strip_.setShown(false);
    recordAd(kNet, "banner destroy", {{"unit", unit_}});
  }
  const std::string& unitId() const override { return unit_; }
  AdSize size() const override { return size_; }
  AdPosition position() const override { return pos_; }
  bool isDestroyed() const override { return destroyed_; }
  bool isOnScreen() const override { return strip_.shown(); }
  bool silent() const { return destroyed_; }
  const BannerStrip& strip() const { return strip_; }

 private:
  AdFields withSize(AdFields f) const {
    f.emplace_back("size", size_.describe());
    return f;
  }
  void startLoad() {
    auto h = hub_.lock();
    if (!h) return;
    // From here on, an earlier load still waiting for its answer is outdated, and so is a
    // scheduled refresh.
    const auto serial = ++serial_;
    std::weak_ptr<SimBanner> weak = shared_from_this();
    h->after(loadDelaySeconds(), [weak, serial] {
      if (auto s = weak.lock()) s->answer(serial);
    });
  }
  void answer(std::uint64_t serial) {
    if (destroyed_ || serial != serial_) return;
    // The mode is read when the load answers, not when it was requested, so a change during the
    // delay already counts.
    const FillMode mode = fillMode(kNet);
    if (mode == FillMode::Fill) {
      loaded_ = true;
      strip_.setLook(AdLook{kNet, "Primary network banner", size_.describe(), request_.isTestRequest()});
      strip_.setShown(!hidden_);
      deliver(hub_, shared_from_this(), "banner loaded", withSize({{"unit", unit_}}), [](SimBanner& b) { b.onAdLoaded.emit(); });
    } else {
      // A failed refresh keeps showing the ad it had.
      const std::string message = failureMessage(mode);
      deliver(hub_, shared_from_this(), "banner failed", {{"unit", unit_}, {"message", message}},
              [message](SimBanner& b) { b.onAdFailedToLoad.emit(message); });
    }
    // Runs after a failure too, so a banner that has an ad keeps trying for a new one.
    scheduleRefresh();
  }
  void scheduleRefresh() {
    const double every = bannerRefreshSeconds();
    auto h = hub_.lock();
    // A banner that never had a fill isn't refreshed: after a failed first load the game must call
    // loadAd again. An interval of zero or less turns refreshing off.
    if (every <= 0 || !h || !loaded_) return;
    const auto serial = serial_;
    std::weak_ptr<SimBanner> weak = shared_from_this();
    // Counted from the answer, not the request. With a delay of 1 second and an interval of 30, a
    // load at 0 answers at 1, the refresh asks at 31 and is answered at 32.
    h->after(every, [weak, serial] {
      auto s = weak.lock();
      if (!s || s->destroyed_ || serial != s->serial_) return;
      recordAd(kNet, "banner refresh", {{"unit", s->unit_}});
      s->startLoad();
    });
  }
  void clicked() {
    // Nothing really leaves the game: the ad opens, "leaves" and comes back.
    auto self = shared_from_this();
    // The three events are queued in this order and delivered one by one; if a handler of the
    // first destroys the banner, the other two are dropped.
    deliver(hub_, self, "banner opened", {{"unit", unit_}}, [](SimBanner& b) { b.onAdOpening.emit(); });
    deliver(hub_, self, "banner left application", {{"unit", unit_}}, [](SimBanner& b) { b.onAdLeavingApplication.emit(); });
    deliver(hub_, self, "banner closed", {{"unit", unit_}}, [](SimBanner& b) { b.onAdClosed.emit(); });
  }

  std::weak_ptr<AdHub> hub_;
  std::string unit_;
  AdSize size_;
  AdPosition pos_;
  BannerStrip strip_;
  AdRequest request_;
  std::uint64_t serial_ = 0;
  bool loaded_ = false;
  bool hidden_ = false;
  bool destroyed_ = false;
};

// An interstitial is good for one showing: Loading leads to Loaded or Failed, and show() moves
// Loaded to Shown, after which only another loadAd makes it ready again.
class SimInterstitial final : public PrimaryInterstitial, public std::enable_shared_from_this<SimInterstitial> {
 public:
  SimInterstitial(std::weak_ptr<AdHub> hub, std::string unit) : hub_(std::move(hub)), unit_(std::move(unit)) {}

  void loadAd(const AdRequest& request) override {
    if (destroyed_) return;
    recordAd(kNet, "interstitial request", requestFields(unit_, request));
    test_ = request.isTestRequest();
    // An ad already loaded is given up at once: isLoaded() is false until the new answer comes.
    state_ = State::Loading;
    auto h = hub_.lock();
    if (!h) return;
    const auto serial = ++serial_;
    std::weak_ptr<SimInterstitial> weak = shared_from_this();
    h->after(loadDelaySeconds(), [weak, serial] {
      if (auto s = weak.lock()) s->answer(serial);
    });
  }
  bool isLoaded() const override { return !destroyed_ && state_ == State::Loaded; }
  void show() override {
    // Recorded even when nothing is ready, so the record also holds the shows that had no effect.
    recordAd(kNet, "interstitial show", {{"unit", unit_}, {"ready", isLoaded()}});
    if (!isLoaded()) return;
    // Set before the screen goes up, so a second show() finds nothing loaded and can't stack
    // another screen.
    state_ = State::Shown;
    auto h = hub_.lock();
    if (!h) return;
    auto screen = std::make_shared<InterstitialScreen>(AdLook{kNet, "Interstitial ad", unit_, test_});
    // The screen keeps the ad alive until it is closed, so the close is still heard.
    auto self = shared_from_this();
    // deliver() itself holds only a weak reference. For a tap between two pumps that is enough:
    // the next pump delivers the event before it drops the finished screen, which still holds
    // self.
    screen->onClosed = [self] {
      deliver(self->hub_, self, "interstitial closed", {{"unit", self->unit_}}, [](SimInterstitial& i) { i.onAdClosed.emit(); });
    };
    screen->onClicked = [self] {
      clickThrough(self->hub_, [self] {
        deliver(self->hub_, self, "interstitial left application", {{"unit", self->unit_}},
                [](SimInterstitial& i) { i.onAdLeavingApplication.emit(); });
      });
    };
    h->present(screen);
    deliver(hub_, self, "interstitial opened", {{"unit", unit_}}, [](SimInterstitial& i) { i.onAdOpening.emit(); });
  }
  void destroy() override {
    if (destroyed_) return;
    // A screen already up isn't taken down by this, but from now on its events are no longer
    // delivered.
    destroyed_ = true;
    recordAd(kNet, "interstitial destroy", {{"unit", unit_}});
  }
  const std::string& unitId() const override { return unit_; }
  bool silent() const { return destroyed_; }

 private:
  enum class State { Idle, Loading, Loaded, Failed, Shown };
  void answer(std::uint64_t serial) {
    // Ignores an answer to an older load as well as one after destroy().
    if (destroyed_ || serial != serial_ || state_ != State::Loading) return;
    const FillMode mode = fillMode(kNet);
    if (mode == FillMode::Fill) {
      state_ = State::Loaded;
      deliver(hub_, shared_from_this(), "interstitial loaded", {{"unit", unit_}}, [](SimInterstitial& i) { i.onAdLoaded.emit(); });
    } else {
      state_ = State::Failed;
      const std::string message = failureMessage(mode);
      deliver(hub_, shared_from_this(), "interstitial failed", {{"unit", unit_}, {"message", message}},
              [message](SimInterstitial& i) { i.onAdFailedToLoad.emit(message); });
    }
  }

  std::weak_ptr<AdHub> hub_;
  std::string unit_;
  State state_ = State::Idle;
  std::uint64_t serial_ = 0;
  bool test_ = false;
  bool destroyed_ = false;
};

// The one rewarded video, used again for each load. It needs no serial: a load is ignored while
// another is loading or loaded, so at most one load timer is pending.
class SimRewarded final : public PrimaryRewardedVideo, public std::enable_shared_from_this<SimRewarded> {
 public:
  explicit SimRewarded(std::weak_ptr<AdHub> hub) : hub_(std::move(hub)) {}

  void loadAd(const AdRequest& request, const std::string& unitId) override {
    AdFields f = requestFields(unitId, request);
    if (state_ == State::Loading || state_ == State::Loaded) {
      // The refused request is still recorded, with the reason, and the unit of the video in hand
      // stays as it was.
      f.emplace_back("ignored", std::string(state_ == State::Loading ? "already loading" : "already loaded"));
      recordAd(kNet, "rewarded video request", std::move(f));
      return;
    }
    recordAd(kNet, "rewarded video request", std::move(f));
    unit_ = unitId;
    test_ = request.isTestRequest();
    state_ = State::Loading;
    auto h = hub_.lock();
    if (!h) return;
    std::weak_ptr<SimRewarded> weak = shared_from_this();
    h->after(loadDelaySeconds(), [weak] {
      if (auto s = weak.lock()) s->answer();
    });
  }
  bool isLoaded() const override { return state_ == State::Loaded; }
  void show() override {
    recordAd(kNet, "rewarded video show", {{"unit", unit_}, {"ready", isLoaded()}});
    if (!isLoaded()) return;
    // Idle already while the video plays, so the game can load the next one from an opening or
    // closing handler.
    state_ = State::Idle;
    auto h = hub_.lock();
    if (!h) return;
    auto screen = std::make_shared<VideoScreen>(AdLook{kNet, "Rewarded video", unit_, test_}, videoSeconds());
    std::weak_ptr<SimRewarded> weak = shared_from_this();
    // A copy, because loading the next video during this one overwrites unit_; the end must be
    // reported for the unit that was shown.
    const std::string unit = unit_;
    screen->onEnded = [weak, unit](VideoScreen::End how) {
      auto s = weak.lock();
      if (!s) return;
      // Only a video played to its end earns the reward, and it is queued before the close, so the
      // game hears of the reward first. A skip or a failure reports just the close.
      if (how == VideoScreen::End::Finished) {
        const Reward reward{"reward", 1};
        deliver(s->hub_, s, "rewarded video rewarded", {{"unit", unit}}, [reward](SimRewarded& r) { r.onAdRewarded.emit(reward); });
      }
      const char* why = how == VideoScreen::End::Finished ? "finished" : (how == VideoScreen::End::Skipped ? "skipped" : "failed");
      deliver(s->hub_, s, "rewarded video closed", {{"unit", unit}, {"end", std::string(why)}},
              [](SimRewarded& r) { r.onAdClosed.emit(); });
    };
    screen->onClicked = [weak, unit] {
      // Nothing really leaves the game; the video plays on.
      if (auto s = weak.lock())
        clickThrough(s->hub_, [weak, unit] {
          if (auto again = weak.lock())
            deliver(again->hub_, again, "rewarded video left application", {{"unit", unit}},
                    [](SimRewarded& r) { r.onAdLeavingApplication.emit(); });
        });
    };
    h->present(screen);
    auto self = shared_from_this();
    deliver(hub_, self, "rewarded video opened", {{"unit", unit_}}, [](SimRewarded& r) { r.onAdOpening.emit(); });
    deliver(hub_, self, "rewarded video started", {{"unit", unit_}}, [](SimRewarded& r) { r.onAdStarted.emit(); });
  }
  // There is no destroy() here, so it never falls silent; deliver() needs the method on each type
  // it serves.
  bool silent() const { return false; }

 private:
  enum class State { Idle, Loading, Loaded };
  void answer() {
    if (state_ != State::Loading) return;
    const FillMode mode = fillMode(kNet);
    if (mode == FillMode::Fill) {
      state_ = State::Loaded;
      deliver(hub_, shared_from_this(), "rewarded video loaded", {{"unit", unit_}}, [](SimRewarded& r) { r.onAdLoaded.emit(); });
    } else {
      // Back to Idle rather than a failed state, so the next loadAd is accepted.
      state_ = State::Idle;
      const std::string message = failureMessage(mode);
      deliver(hub_, shared_from_this(), "rewarded video failed", {{"unit", unit_}, {"message", message}},
              [message](SimRewarded& r) { r.onAdFailedToLoad.emit(message); });
    }
  }

  std::weak_ptr<AdHub> hub_;
  std::string unit_;
  State state_ = State::Idle;
  bool test_ = false;
};

// Makes the ad objects and owns just the rewarded video; its reference stays valid as long as this
// object lives. Initialising only sets a flag and makes a record: ads can be created and loaded
// without it.
class SimPrimary final : public PrimaryAds {
 public:
  explicit SimPrimary(std::weak_ptr<AdHub> hub) : hub_(hub), rewarded_(std::make_shared<SimRewarded>(hub)) {}

  void initialize(const std::string& appId) override {
    initialized_ = true;
    recordAd(kNet, "initialize", {{"app", appId}});
  }
  bool isInitialized() const override { return initialized_; }
  std::shared_ptr<PrimaryBannerView> createBanner(const std::string& unitId, AdSize size, AdPosition position) override {
    auto b = std::make_shared<SimBanner>(hub_, unitId, size, position);
    b->wire();
    // No copy is kept, so the caller's pointer decides how long the banner lives. Once it is let
    // go, the timers find their weak references empty and do nothing.
    return b;
  }
  std::shared_ptr<PrimaryInterstitial> createInterstitial(const std::string& unitId) override {
    return std::make_shared<SimInterstitial>(hub_, unitId);
  }
  PrimaryRewardedVideo& rewardedVideo() override { return *rewarded_; }

 private:
  std::weak_ptr<AdHub> hub_;
  std::shared_ptr<SimRewarded> rewarded_;
  bool initialized_ = false;
};

}  // namespace

std::unique_ptr<PrimaryAds> makeSimulatedPrimary(std::weak_ptr<AdHub> hub) { return std::make_unique<SimPrimary>(std::move(hub)); }

}  // namespace pf::ads
