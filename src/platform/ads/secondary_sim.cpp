// The simulated secondary network: loads answer after the load delay with a
// fill or the failure of the configured mode. An ad registered with a scene
// object goes quiet once that object is gone.
#include <utility>

#include "platform/ads/ad_screens.hpp"
#include "platform/ads/ad_simulation.hpp"
#include "platform/ads/secondary_ads.hpp"

namespace pf::ads {
namespace {

// Three ad kinds share one path: load() records the request and later() waits out the delay,
// answer() reads the fill mode, and deliver() posts the record and its event through the hub,
// where an ad that has gone quiet drops them. The hub is held weakly throughout, so once it is
// gone loads stay unanswered and events vanish without an error. Banner and native ads own the
// view that calls them back and need wire() once a shared_ptr holds them; the interstitial
// connects its screen inside show(). A fill by itself puts nothing on screen: the game has to ask
// afterwards.
constexpr Network kNet = Network::Secondary;

// What every simulated ad of this network shares: its placement, its owner
// and the road of its events to the main thread.
template <class Self, class Base>
class SimAd : public Base, public std::enable_shared_from_this<Self> {
 public:
  SimAd(std::weak_ptr<AdHub> hub, std::string placement) : hub_(std::move(hub)), placement_(std::move(placement)) {}

  void registerWithObject(GameObject* owner) override {
    owner_ = owner;
    // The flag tells an ad that was never tied, which still reports, from one whose object is
    // gone, since owner_ is empty in both cases. Passing null unties the ad.
    registered_ = owner != nullptr;
  }
  bool isDisposed() const override { return disposed_; }
  const std::string& placementId() const override { return placement_; }
  bool silent() const { return disposed_ || (registered_ && !owner_); }

 protected:
  // Recorded and emitted on the main thread, unless the ad has gone quiet by then.
  template <class Fn>
  void deliver(std::string what, AdFields fields, Fn fn) {
    auto h = hub_.lock();
    if (!h) return;
    // The queued work holds the ad weakly, so a waiting event does not keep an ad alive that the
    // game has let go of.
    std::weak_ptr<Self> weak = this->shared_from_this();
    h->post([weak, what = std::move(what), fields = std::move(fields), fn = std::move(fn)]() mutable {
      auto s = weak.lock();
      if (!s || s->silent()) return;
      recordAd(kNet, what, std::move(fields));
      fn(*s);
    });
  }
  template <class Fn>
  void later(Fn fn) {
    auto h = hub_.lock();
    if (!h) return;
    // Each call outdates the one before. Two loads in a row take serials 1 and 2; when the first
    // timer fires, 1 no longer equals serial_, so just the second load is answered.
    const auto serial = ++serial_;
    std::weak_ptr<Self> weak = this->shared_from_this();
    h->after(loadDelaySeconds(), [weak, serial, fn = std::move(fn)] {
      auto s = weak.lock();
      // Disposal stops the answer here, but a lost owner does not: such an ad still takes on its
      // loaded state, and deliver() then withholds the event.
      if (s && !s->disposed_ && serial == s->serial_) fn(*s);
    });
  }
  AdFields at() const { return {{"placement", placement_}}; }
  AdFields at(std::string key, EventValue v) const { return {{"placement", placement_}, {std::move(key), std::move(v)}}; }

  std::weak_ptr<AdHub> hub_;
  std::string placement_;
  Ref<GameObject> owner_;
  bool registered_ = false;
  bool disposed_ = false;
  std::uint64_t serial_ = 0;
};

class SimBanner final : public SimAd<SimBanner, SecondaryBannerView> {
 public:
  SimBanner(std::weak_ptr<AdHub> hub, std::string placement)
      : SimAd(std::move(hub), std::move(placement)), strip_(AdLook{kNet, "Secondary network banner", "", false}) {
    // The width follows the screen and the height follows the density: at 2 pixels per unit the
    // strip is 100 pixels high.
    strip_.sizePx = [](int w, int) { return Vec2{static_cast<float>(w), 50 * pixelsPerDp()}; };
  }
  // Kept out of the constructor because shared_from_this() works only once a shared_ptr owns the
  // banner. The handlers capture it weakly: strip_ belongs to the banner, so a strong capture
  // would be a cycle that never frees either.
  void wire() {
    std::weak_ptr<SimBanner> weak = shared_from_this();
    strip_.onClicked = [weak] {
      if (auto s = weak.lock())
        clickThrough(s->hub_, [weak] {
          // The banner is looked up a second time because it may have been freed between the click
          // and this callback.
          if (auto again = weak.lock()) again->deliver("banner clicked", again->at(), [](SimBanner& b) { b.onDidClick.emit(); });
        });
    };
  }

  void load() override {
    if (disposed_) return;
    recordAd(kNet, "banner request", at());
    later([](SimBanner& b) { b.answer(); });
  }
  void show(SecondaryPosition position) override {
    if (disposed_) return;
    recordAd(kNet, "banner show", at("position", std::string(position == SecondaryPosition::Bottom ? "bottom" : "top")));
    strip_.place(position == SecondaryPosition::Bottom ? BannerStrip::Anchor::Bottom : BannerStrip::Anchor::Top);
    // Placing the strip does not reveal it. Before a fill appear() returns at once, and the
    // request is not remembered, so the game must call show() again after onDidLoad.
    appear();
  }
  void show(double y) override {
    if (disposed_) return;
    recordAd(kNet, "banner show", at("y", y));
    strip_.place(BannerStrip::Anchor::FromTop, static_cast<float>(y));
    appear();
  }
  void dispose() override {
    if (disposed_) return;
    disposed_ = true;
    strip_.setShown(false);
    // Recorded directly, because deliver() would drop it now that disposed_ is set. The early
    // return above keeps a second dispose() from adding another record.
    recordAd(kNet, "banner dispose", at());
  }
  bool isLoaded() const override { return loaded_ && !disposed_; }
  bool isOnScreen() const override { return strip_.shown(); }
  const BannerStrip& strip() const { return strip_; }

 private:
  void answer() {
    // The mode is read when the delay ends, not when load() was called, so a change made while
    // waiting decides this answer.
    const FillMode mode = fillMode(kNet);
    if (mode == FillMode::Fill) {
      loaded_ = true;
      // loaded_ is already true when the event runs, so a handler can call show() straight from
      // onDidLoad.
      deliver("banner loaded", at(), [](SimBanner& b) { b.onDidLoad.emit(); });
    } else {
      const std::string message = failureMessage(mode);
      deliver("banner failed", at("message", message), [message](SimBanner& b) { b.onDidFailWithError.emit(message); });
    }
  }
  void appear() {
    if (!loaded_) return;
    strip_.setShown(true);
    // One impression per banner object: later shows, even after another load(), do not report it
    // again.
    if (!impression_) {
      impression_ = true;
      deliver("banner impression", at(), [](SimBanner& b) { b.onWillLogImpression.emit(); });
    }
  }

  BannerStrip strip_;
  bool loaded_ = false;
  bool impression_ = false;
};

class SimInterstitial final : public SimAd<SimInterstitial, SecondaryInterstitial> {
 public:
  using SimAd::SimAd;

  void load() override {
    if (disposed_) return;
    recordAd(kNet, "interstitial request", at());
    // Loading again gives up an ad that was ready: isValid() turns false until the new answer
    // arrives.
    state_ = State::Loading;
    later([](SimInterstitial& i) { i.answer(); });
  }
  bool isValid() const override { return !disposed_ && state_ == State::Loaded; }
  bool show() override {
    // The attempt is recorded before the check, so a show with nothing loaded also leaves a trace,
    // with ready false.
    recordAd(kNet, "interstitial show", at("ready", isValid()));
    if (!isValid()) return false;
    // A fill is good for one show. From here isValid() is false, and another show() needs a new
    // load() first.
    state_ = State::Shown;
    auto h = hub_.lock();
    if (!h) return false;
    auto screen = std::make_shared<InterstitialScreen>(AdLook{kNet, "Interstitial ad", placement_, false});
    // The screen keeps the ad alive until it is closed, so the close is still heard.
    auto self = shared_from_this();
    // The strong capture makes no cycle, as the ad keeps no pointer to the screen. deliver() still
    // applies its own test, so an ad disposed of while the screen is up does not report the close.
    screen->onClosed = [self] { self->deliver("interstitial closed", self->at(), [](SimInterstitial& i) { i.onDidClose.emit(); }); };
    screen->onClicked = [self] {
      clickThrough(self->hub_, [self] { self->deliver("interstitial clicked", self->at(), [](SimInterstitial& i) { i.onDidClick.emit(); }); });
    };
    h->present(screen);
    deliver("interstitial impression", at(), [](SimInterstitial& i) { i.onWillLogImpression.emit(); });
    return true;
  }
  void dispose() override {
    if (disposed_) return;
    disposed_ = true;
    recordAd(kNet, "interstitial dispose", at());
  }

 private:
  enum class State { Idle, Loading, Loaded, Failed, Shown };
  void answer() {
    if (state_ != State::Loading) return;
    const FillMode mode = fillMode(kNet);
    if (mode == FillMode::Fill) {
      state_ = State::Loaded;
      deliver("interstitial loaded", at(), [](SimInterstitial& i) { i.onDidLoad.emit(); });
    } else {
      state_ = State::Failed;
      const std::string message = failureMessage(mode);
      // The message is captured by value, since the local string is gone by the time the posted
      // handler runs.
      deliver("interstitial failed", at("message", message), [message](SimInterstitial& i) { i.onDidFailWithError.emit(message); });
    }
  }
  State state_ = State::Idle;
};

class SimNative final : public SimAd<SimNative, SecondaryNativeBanner> {
 public:
  SimNative(std::weak_ptr<AdHub> hub, std::string placement)
      : SimAd(std::move(hub), std::move(placement)), areas_(AdLook{kNet, "Native ad", "", false}) {}
  // Weak captures for the same reason as in the banner: areas_ is a member, and its handlers must
  // not own the object that holds them.
  void wire() {
    std::weak_ptr<SimNative> weak = shared_from_this();
    areas_.onClicked = [weak] {
      if (auto s = weak.lock())
        clickThrough(s->hub_, [weak] {
          if (auto again = weak.lock()) again->deliver("native banner clicked", again->at(), [](SimNative& n) { n.onDidClick.emit(); });
        });
    };
    // The impression hangs on the areas being seen, not on the load or on
    // registerForInteraction(), so an ad that is loaded but never seen reports none.
    areas_.onFirstSeen = [weak] {
      if (auto s = weak.lock()) s->deliver("native banner impression", s->at(), [](SimNative& n) { n.onWillLogImpression.emit(); });
    };
  }

  void load() override {
    if (disposed_) return;
    recordAd(kNet, "native banner request", at());
    later([](SimNative& n) { n.answer(); });
  }
  bool isValid() const override { return loaded_ && !disposed_; }
  void registerForInteraction(GameObject* iconArea, GameObject* callToActionArea) override {
    if (disposed_) return;
    areas_.iconArea = iconArea;
    areas_.actionArea = callToActionArea;
    // The areas show only if the ad is already loaded, and answer() does not reveal them later.
    // The game therefore registers its rectangles after onDidLoad.
    areas_.setShown(loaded_);
  }
  // This and the three texts below depend on loaded_ alone, so they stay readable after dispose(),
  // when isValid() is already false.
  std::string advertiserName() const override { return loaded_ ? "Sample advertiser" : ""; }
  std::string sponsoredTranslation() const override { return loaded_ ? "Sponsored" : ""; }
  std::string socialContext() const override { return loaded_ ? "A simulated native ad" : ""; }
  std::string callToAction() const override { return loaded_ ? "Learn more" : ""; }
  void dispose() override {
    if (disposed_) return;
    disposed_ = true;
    areas_.setShown(false);
    recordAd(kNet, "native banner dispose", at());
  }
  const NativeAreas& areas() const { return areas_; }

 private:
  void answer() {
    const FillMode mode = fillMode(kNet);
    if (mode == FillMode::Fill) {
      loaded_ = true;
      deliver("native banner loaded", at(), [](SimNative& n) { n.onDidLoad.emit(); });
      // There is nothing to download, so the media event is posted right behind the loaded one.
      deliver("native banner media downloaded", at(), [](SimNative& n) { n.onDidDownloadMedia.emit(); });
    } else {
      const std::string message = failureMessage(mode);
      deliver("native banner failed", at("message", message), [message](SimNative& n) { n.onDidFailWithError.emit(message); });
    }
  }
  NativeAreas areas_;
  bool loaded_ = false;
};

class SimSecondary final : public SecondaryAds {
 public:
  explicit SimSecondary(std::weak_ptr<AdHub> hub) : hub_(std::move(hub)) {}
  // The size goes unused because the enum has a single value, whose height SimBanner sets itself.
  std::shared_ptr<SecondaryBannerView> createBanner(const std::string& placementId, SecondaryBannerSize) override {
    auto b = std::make_shared<SimBanner>(hub_, placementId);
    b->wire();
    return b;
  }
  std::shared_ptr<SecondaryInterstitial> createInterstitial(const std::string& placementId) override {
    // No wire() step here: an interstitial has no view of its own until show() makes the screen.
    return std::make_shared<SimInterstitial>(hub_, placementId);
  }
  std::shared_ptr<SecondaryNativeBanner> createNativeBanner(const std::string& placementId) override {
    auto n = std::make_shared<SimNative>(hub_, placementId);
    n->wire();
    return n;
  }

 private:
  std::weak_ptr<AdHub> hub_;
};

}  // namespace

std::unique_ptr<SecondaryAds> makeSimulatedSecondary(std::weak_ptr<AdHub> hub) {
  return std::make_unique<SimSecondary>(std::move(hub));
}

}  // namespace pf::ads
