#pragma once
// The simulated ad networks of one engine run, and the road their events take
// to the game: every SDK event is handed over to the main thread and delivered
// at the start of the next frame's input phase, where it is recorded as an
// "ad" event (network, what) before the adapter hears it.
//
// One per engine: AdSimulation::current(), made on first use. attachAds plugs
// the hand-over into the engine's frame (its adEvents place).
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads/ad_config.hpp"
#include "platform/core/log.hpp"

namespace pf {
class Engine;
}

namespace pf::ads {

class PrimaryAds;
class SecondaryAds;
class VideoAds;
class Presentation;

using AdFields = std::vector<std::pair<std::string, EventValue>>;

// Records one "ad" event: {"network", "what"} and the extra fields.
void recordAd(Network n, const std::string& what, AdFields extra = {});

// The shared core the simulated ad objects report through. They keep a weak
// reference, so an ad object that outlives its engine goes quiet.
class AdHub {
 public:
  // Hands fn to the main thread; safe from any thread. Runs at the next pump,
  // after what was handed over before it.
  void post(std::function<void()> fn);
  // Main thread: fn once `seconds` of game time have passed.
  void after(double seconds, std::function<void()> fn);
  // Main thread: puts a full-screen ad up and keeps it until it finishes.
  void present(std::shared_ptr<Presentation> p);
  // Main thread, once a frame: due timers, then what was handed over, then the
  // full-screen ads advance by the frame's real time.
  void pump(double now, float unscaledDt);

  // Who is asked before an ad's click-through leaves the game: it is given
  // what the click does and runs it, or not. None: clicks go through at once.
  using ClickGate = std::function<void(std::function<void()> through)>;
  void setClickGate(ClickGate gate) { clickGate_ = std::move(gate); }
  void clickThrough(std::function<void()> through);

  std::vector<Presentation*> presenting() const;
  std::size_t pendingEvents() const;
  std::size_t pendingTimers() const { return timers_.size(); }

 private:
  struct Timer {
    double due;
    std::uint64_t seq;
    std::function<void()> fn;
  };
  mutable std::mutex mutex_;
  std::deque<std::function<void()>> handed_;
  std::vector<Timer> timers_;
  std::uint64_t seq_ = 0;
  double now_ = 0;
  std::vector<std::shared_ptr<Presentation>> shows_;
  ClickGate clickGate_;
};

// A click-through by way of the hub's gate (straight through without a hub).
void clickThrough(const std::weak_ptr<AdHub>& hub, std::function<void()> through);

class AdSimulation {
 public:
  AdSimulation();
  ~AdSimulation();
  AdSimulation(const AdSimulation&) = delete;
  AdSimulation& operator=(const AdSimulation&) = delete;

  static AdSimulation& current();

  PrimaryAds& primary() { return *primary_; }
  SecondaryAds& secondary() { return *secondary_; }
  VideoAds& video() { return *video_; }
  const std::shared_ptr<AdHub>& hub() const { return hub_; }

  // Full-screen ads on the screen now, bottom to top.
  std::vector<Presentation*> presenting() const { return hub_->presenting(); }
  void pump();

 private:
  std::shared_ptr<AdHub> hub_;
  std::unique_ptr<PrimaryAds> primary_;
  std::unique_ptr<SecondaryAds> secondary_;
  std::unique_ptr<VideoAds> video_;
};

// Hooks the ad simulation into an engine's frame; a second call does nothing.
void attachAds(Engine& engine);

// The networks of the running engine.
PrimaryAds& primaryAds();
SecondaryAds& secondaryAds();
VideoAds& videoAds();

// Made by each network's simulation (in its own file).
std::unique_ptr<PrimaryAds> makeSimulatedPrimary(std::weak_ptr<AdHub> hub);
std::unique_ptr<SecondaryAds> makeSimulatedSecondary(std::weak_ptr<AdHub> hub);
std::unique_ptr<VideoAds> makeSimulatedVideo(std::weak_ptr<AdHub> hub);

}  // namespace pf::ads
