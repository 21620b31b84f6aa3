/*
 * Runs the ads' delayed and queued work once a frame on the main thread. A network object sets a
 * timer or posts an event on the hub. The pump fires due timers first, then the posted events,
 * then advances the full-screen ads, so an event posted by a timer is still delivered in the same
 * pump. AdSimulation owns the hub and the three networks, which get only a weak reference to it.
 * The frame hook pumps a simulation that exists but doesn't create one.
 */
#include "platform/ads/ad_simulation.hpp"

#include <algorithm>

#include "platform/ads/ad_screens.hpp"
#include "platform/ads/primary_ads.hpp"
#include "platform/ads/secondary_ads.hpp"
#include "platform/ads/video_ads.hpp"
#include "platform/core/engine.hpp"

namespace pf::ads {

void recordAd(Network n, const std::string& what, AdFields extra) {
  AdFields fields;
  fields.reserve(extra.size() + 2);
  fields.emplace_back("network", std::string(networkName(n)));
  fields.emplace_back("what", what);
  for (auto& f : extra) fields.push_back(std::move(f));
  Events::add("ad", std::move(fields));
}

void AdHub::post(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(mutex_);
  handed_.push_back(std::move(fn));
}

void AdHub::after(double seconds, std::function<void()> fn) {
  // Without an engine the delay counts from the last pump. A negative delay counts as zero, and
  // seq keeps timers with equal due times in the order they were set.
  const double base = Engine::exists() ? Engine::current().time() : now_;
  timers_.push_back({base + std::max(0.0, seconds), seq_++, std::move(fn)});
}

void AdHub::clickThrough(std::function<void()> through) {
  if (clickGate_) clickGate_(std::move(through));
  else through();
}

void clickThrough(const std::weak_ptr<AdHub>& hub, std::function<void()> through) {
  if (auto h = hub.lock()) h->clickThrough(std::move(through));
  else through();
}

void AdHub::present(std::shared_ptr<Presentation> p) {
  if (!p) return;
  // The overlays get a raw pointer, so this shared one must keep the ad alive while it is up.
  shows_.push_back(p);
  if (Engine::exists()) Engine::current().service<Overlays>().add(p.get());
}

void AdHub::pump(double now, float unscaledDt) {
  now_ = now;
  // Timers due now, in due order; ones they set wait for the next pump.
  std::vector<Timer> due;
  // Due timers leave the list before any of them runs, because a callback may call after() and
  // reallocate timers_.
  for (auto it = timers_.begin(); it != timers_.end();) {
    if (it->due <= now + 1e-9) {
      due.push_back(std::move(*it));
      it = timers_.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
  for (auto& t : due) Engine::guarded("ad timer", nullptr, t.fn);

  // Events handed over so far; ones their handlers cause come next frame.
  std::deque<std::function<void()>> batch;
  {
    // The lock covers the swap alone: a handler that posts would otherwise deadlock on this mutex.
    std::lock_guard<std::mutex> lock(mutex_);
    batch.swap(handed_);
  }
  for (auto& fn : batch) Engine::guarded("ad event", nullptr, fn);

  // Loops over a copy, so an ad presented during a tick can't invalidate the iteration.
  auto shows = shows_;
  for (auto& s : shows)
    if (!s->finished()) s->tick(unscaledDt);
  shows_.erase(std::remove_if(shows_.begin(), shows_.end(), [](const auto& s) { return s->finished(); }), shows_.end());
}

std::vector<Presentation*> AdHub::presenting() const {
  std::vector<Presentation*> out;
  for (auto& s : shows_)
    if (!s->finished()) out.push_back(s.get());
  // Stable, so ads of equal order stay in the order they were presented.
  std::stable_sort(out.begin(), out.end(), [](Presentation* a, Presentation* b) { return a->order() < b->order(); });
  return out;
}

std::size_t AdHub::pendingEvents() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return handed_.size();
}

AdSimulation::AdSimulation() : hub_(std::make_shared<AdHub>()) {
  primary_ = makeSimulatedPrimary(hub_);
  secondary_ = makeSimulatedSecondary(hub_);
  video_ = makeSimulatedVideo(hub_);
}

AdSimulation::~AdSimulation() = default;

AdSimulation& AdSimulation::current() { return Engine::current().service<AdSimulation>(); }

void AdSimulation::pump() {
  Engine& e = Engine::current();
  hub_->pump(e.time(), e.unscaledDeltaTime());
}

namespace {

// The networks are made on first use; until then there is nothing to hand over.
struct AdEvents : FramePart {
  void runFrame(Engine& engine) override {
    if (auto* sim = engine.findService<AdSimulation>()) sim->pump();
  }
};

}  // namespace

void attachAds(Engine& engine) { engine.frame.adEvents = &engine.service<AdEvents>(); }

PrimaryAds& primaryAds() { return AdSimulation::current().primary(); }
SecondaryAds& secondaryAds() { return AdSimulation::current().secondary(); }
VideoAds& videoAds() { return AdSimulation::current().video(); }

}  // namespace pf::ads
