// The simulated video network. Videos become ready a load delay after the
// start and after each show, unless its mode is "none"; a video plays its
// length, or the simulated viewer skips it halfway ("skip"), or it breaks off
// after a second ("fail"). The player can always skip.
#include <algorithm>
#include <memory>
#include <utility>

#include "platform/ads/ad_screens.hpp"
#include "platform/ads/ad_simulation.hpp"
#include "platform/ads/video_ads.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/settings.hpp"

namespace pf::ads {

// Runs one video at a time on the engine's clock: initialize() sets when the first is ready,
// show() chooses the planned ending from the mode and presents a screen, and the screen's end
// starts the next wait and posts the result. Results go through the hub, so a callback never runs
// inside the show() that caused it. Because the network has a single owner and cannot hand out
// weak pointers to itself, queued work watches a token that dies with it.
const char* showResultName(ShowResult r) {
  switch (r) {
    case ShowResult::Failed: return "failed";
    case ShowResult::Skipped: return "skipped";
    case ShowResult::Finished: return "finished";
  }
  // Reached only by a value outside the enum.
  return "failed";
}

namespace {

constexpr Network kNet = Network::Video;
constexpr double kFailAfterSeconds = 1.0;

double now() { return Engine::exists() ? Engine::current().time() : 0.0; }

// Trims spaces around each part and drops empty ones: " a, ,b" gives "a" and "b". A part of spaces
// alone is erased whole by the first erase, and the second then has nothing to cut.
std::vector<std::string> splitList(const std::string& s) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= s.size()) {
    const std::size_t comma = s.find(',', start);
    std::string part = s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    part.erase(0, part.find_first_not_of(' '));
    part.erase(part.find_last_not_of(' ') + 1);
    if (!part.empty()) out.push_back(part);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

class SimVideo final : public VideoAds {
 public:
  explicit SimVideo(std::weak_ptr<AdHub> hub) : hub_(std::move(hub)), alive_(std::make_shared<int>(0)) {}

  bool isSupported() const override { return Settings::getInt(AdKeys::kVideoSupported, 1) != 0; }
  bool isInitialized() const override { return initialized_; }
  void initialize(const std::string& gameId, bool testMode) override {
    // The first successful call wins: a later one changes neither the test mode nor the ready
    // time. On an unsupported device the network stays uninitialised, so isReady() stays false.
    if (initialized_ || !isSupported()) return;
    initialized_ = true;
    testMode_ = testMode;
    readyAt_ = now() + loadDelaySeconds();
    recordAd(kNet, "initialize", {{"game", gameId}, {"testMode", testMode}});
  }
  bool isTestMode() const override { return testMode_; }

  std::vector<std::string> placements() const override {
    auto list = splitList(Settings::getString(AdKeys::kVideoPlacements, "video,rewardedVideo"));
    // Keeps the list from being empty, which defaultPlacement() relies on when it takes the front.
    if (list.empty()) list.push_back("video");
    return list;
  }
  std::string defaultPlacement() const override { return placements().front(); }
  bool isReady() const override { return isReady(defaultPlacement()); }
  bool isReady(const std::string& placementId) const override {
    // The small margin absorbs rounding in summed frame times: ten steps of 0.1 add up to just
    // under 1.0 and still count as reaching a ready time of 1.0.
    if (!initialized_ || showing_ || now() + 1e-9 < readyAt_ || videoMode() == VideoMode::None) return false;
    const auto list = placements();
    return std::find(list.begin(), list.end(), placementId) != list.end();
  }
  void show() override { show(defaultPlacement(), {}); }
  void show(const std::string& placementId) override { show(placementId, {}); }
  void show(const std::string& placementId, ShowOptions options) override {
    // Taken before showing_ is set, which would turn the answer false. A show() during another
    // video lands here as not ready and ends as failed.
    const bool ready = isReady(placementId);
    recordAd(kNet, "video show", {{"placement", placementId}, {"ready", ready}});
    auto h = hub_.lock();
    if (!h) return;
    if (!ready) {
      deliverResult(placementId, ShowResult::Failed, std::move(options.resultCallback), "not ready");
      return;
    }
    const VideoMode mode = videoMode();
    const double length = videoSeconds();
    VideoScreen::End planned = VideoScreen::End::Finished;
    double endAt = -1;
    if (mode == VideoMode::Skip) {
      planned = VideoScreen::End::Skipped;
      endAt = length / 2;
    } else if (mode == VideoMode::Fail) {
      planned = VideoScreen::End::Failed;
      // Half the length caps the one-second break so that it always falls before the end: a 30
      // second video fails at 1 second, a 1.5 second one at 0.75.
      endAt = std::min(kFailAfterSeconds, length / 2);
    }
    auto screen = std::make_shared<VideoScreen>(AdLook{kNet, "Video ad", placementId, testMode_}, length, planned, endAt);
    showing_ = true;
    std::weak_ptr<int> alive = alive_;
    // Shared so that the handler below, whose own captures are const, can still move the function
    // out. It is handed on once.
    auto callback = std::make_shared<std::function<void(ShowResult)>>(std::move(options.resultCallback));
    screen->onEnded = [this, alive, placementId, callback](VideoScreen::End how) {
      // Must come before any member is touched: the screen can outlast the network, and this would
      // then dangle.
      if (alive.expired()) return;
      showing_ = false;
      // The state is settled before the result is posted, so a callback that asks sees no video
      // showing and the next one waiting out its delay.
      readyAt_ = now() + loadDelaySeconds();
      const ShowResult r = how == VideoScreen::End::Finished ? ShowResult::Finished
                           : how == VideoScreen::End::Skipped ? ShowResult::Skipped
                                                              : ShowResult::Failed;
      deliverResult(placementId, r, std::move(*callback), "");
    };
    h->present(screen);
    h->post([alive, placementId] {
      if (!alive.expired()) recordAd(kNet, "video started", {{"placement", placementId}});
    });
  }
  bool isShowing() const override { return showing_; }

 private:
  void deliverResult(const std::string& placement, ShowResult r, std::function<void(ShowResult)> callback, const std::string& why) {
    auto h = hub_.lock();
    if (!h) return;
    std::weak_ptr<int> alive = alive_;
    h->post([alive, placement, r, callback = std::move(callback), why] {
      // With the network gone the result is neither recorded nor passed on. Otherwise the record
      // comes first, so whatever the callback records follows it.
      if (alive.expired()) return;
      AdFields f{{"placement", placement}};
      if (!why.empty()) f.emplace_back("message", why);
      recordAd(kNet, std::string("video ") + showResultName(r), std::move(f));
      if (callback) callback(r);
    });
  }

  std::weak_ptr<AdHub> hub_;
  std::shared_ptr<int> alive_;  // callbacks check it: the network may go first
  bool initialized_ = false;
  bool testMode_ = false;
  bool showing_ = false;
  // In engine seconds; it means something only once initialized_ is set.
  double readyAt_ = 0;
};

}  // namespace

std::unique_ptr<VideoAds> makeSimulatedVideo(std::weak_ptr<AdHub> hub) { return std::make_unique<SimVideo>(std::move(hub)); }

}  // namespace pf::ads
