#include "platform/core/scheduler.hpp"

#include <algorithm>

#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace pf {
namespace {
// Times are sums of float steps: treat a hair's breadth as reached.
constexpr double kEps = 1e-6;
}  // namespace

double routineClockNow() { return Engine::exists() ? Engine::current().scheduler().logicalNow() : 0.0; }

void Scheduler::invoke(Component* owner, const std::string& method, double delay, double interval) {
  if (!owner) return;
  if (delay < 0) delay = 0;
  calls_.push_back({logicalNow_ + delay, seq_++, interval, Ref<Component>(owner), owner, method});
}

void Scheduler::cancel(Component* owner, const std::string& method) {
  for (auto& c : calls_)
    if (c.ownerKey == owner && c.method == method) c.cancelled = true;
}

void Scheduler::cancelAll(Component* owner) {
  for (auto& c : calls_)
    if (c.ownerKey == owner) c.cancelled = true;
}

bool Scheduler::isInvoking(const Component* owner, const std::string& method) const {
  for (auto& c : calls_)
    if (!c.cancelled && c.ownerKey == owner && c.method == method && c.owner) return true;
  return false;
}

int Scheduler::pendingCalls() const {
  int n = 0;
  for (auto& c : calls_)
    if (!c.cancelled && c.owner) ++n;
  return n;
}

RoutineId Scheduler::start(Component* owner, Routine r) {
  auto h = r.release();
  if (!h) return 0;
  RoutineId id = nextRoutine_++;
  routines_.push_back({id, seq_++, Ref<Component>(owner), owner, h});
  // Runs at once up to its first wait. The entry may move while it runs.
  resume(routines_.back(), logicalNow_);
  return id;
}

void Scheduler::resume(RoutineEntry& entry, double logical) {
  const RoutineId id = entry.id;
  Routine::Handle h = entry.h;
  Component* owner = entry.owner.get();
  const double saved = logicalNow_;
  logicalNow_ = logical;
  h.promise().wait = Routine::Wait::None;
  ++depth_;
  h.resume();
  --depth_;
  logicalNow_ = saved;
  // Find the entry again: routines started meanwhile may have moved it.
  auto it = std::find_if(routines_.begin(), routines_.end(), [id](const RoutineEntry& e) { return e.id == id; });
  if (it == routines_.end()) return;  // stopped from inside
  if (h.promise().error) {
    try {
      std::rethrow_exception(h.promise().error);
    } catch (const std::exception& ex) {
      Log::error(std::string("Exception in routine of ") + (owner ? owner->typeName() : "?") + ": " + ex.what());
    } catch (...) {
      Log::error(std::string("Exception in routine of ") + (owner ? owner->typeName() : "?"));
    }
    it->done = true;
  } else if (h.done()) {
    it->done = true;
  } else {
    it->seq = seq_++;
  }
}

void Scheduler::stop(RoutineId id) {
  for (auto& r : routines_)
    if (r.id == id) r.done = true;
  if (depth_ == 0) compact();
}

void Scheduler::stopAll(const Component* owner) {
  for (auto& r : routines_)
    if (r.ownerKey == owner) r.done = true;
  if (depth_ == 0) compact();
}

int Scheduler::runningRoutines() const {
  int n = 0;
  for (auto& r : routines_)
    if (!r.done) ++n;
  return n;
}

void Scheduler::compact() {
  for (auto& r : routines_)
    if (r.done && r.h) {
      r.h.destroy();
      r.h = {};
    }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const RoutineEntry& r) { return r.done; }),
                  routines_.end());
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                              [](const CallEntry& c) { return c.cancelled || !c.owner; }),
               calls_.end());
}

void Scheduler::runDue(double now) {
  const std::uint64_t horizon = seq_;
  ++depth_;
  for (;;) {
    // Earliest due entry among calls and routine waits scheduled before the phase.
    int bestCall = -1, bestRoutine = -1;
    double bestDue = 0;
    std::uint64_t bestSeq = 0;
    auto better = [&](double due, std::uint64_t seq) {
      return (bestCall < 0 && bestRoutine < 0) || due < bestDue - kEps ||
             (std::abs(due - bestDue) <= kEps && seq < bestSeq);
    };
    for (size_t i = 0; i < calls_.size(); ++i) {
      const auto& c = calls_[i];
      if (c.cancelled || c.seq >= horizon || c.due > now + kEps) continue;
      if (better(c.due, c.seq)) {
        bestCall = static_cast<int>(i);
        bestRoutine = -1;
        bestDue = c.due;
        bestSeq = c.seq;
      }
    }
    for (size_t i = 0; i < routines_.size(); ++i) {
      const auto& r = routines_[i];
      if (r.done || r.seq >= horizon) continue;
      const auto& p = r.h.promise();
      double due;
      if (p.wait == Routine::Wait::Seconds)
        due = p.until;
      else if (p.wait == Routine::Wait::NextFrame)
        due = -1e300;  // first in the phase
      else
        continue;
      if (due > now + kEps) continue;
      if (better(due, r.seq)) {
        bestRoutine = static_cast<int>(i);
        bestCall = -1;
        bestDue = due;
        bestSeq = r.seq;
      }
    }
    if (bestCall >= 0) {
      CallEntry& c = calls_[static_cast<size_t>(bestCall)];
      Component* owner = c.owner.get();
      const std::string method = c.method;
      const double due = c.due;
      if (!owner) {  // destruction cancels calls; this only guards a freed owner
        c.cancelled = true;
        continue;
      }
      if (c.interval >= 0) {
        // Reschedule first so the call may cancel itself. A zero period runs once a frame.
        c.due = due + std::max(c.interval, 0.0);
        if (c.interval <= 0) c.seq = seq_++;
      } else {
        c.cancelled = true;
      }
      const double saved = logicalNow_;
      logicalNow_ = std::max(due, 0.0);
      if (!callMethod(*owner, method))
        Log::warn("Named call " + method + " not found on " + owner->typeName());
      logicalNow_ = saved;
    } else if (bestRoutine >= 0) {
      RoutineEntry& r = routines_[static_cast<size_t>(bestRoutine)];
      Component* owner = r.owner.get();
      if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
        r.done = true;
        continue;
      }
      const double due = r.h.promise().wait == Routine::Wait::Seconds ? r.h.promise().until : now;
      resume(r, std::min(due, now));
    } else {
      break;
    }
  }
  --depth_;
  compact();
}

void Scheduler::runEndOfFrame(double now) {
  const std::uint64_t horizon = seq_;
  ++depth_;
  // In the order they started waiting.
  std::vector<RoutineId> order;
  std::vector<std::pair<std::uint64_t, RoutineId>> waiting;
  for (auto& r : routines_)
    if (!r.done && r.seq < horizon && r.h.promise().wait == Routine::Wait::EndOfFrame) waiting.push_back({r.seq, r.id});
  std::sort(waiting.begin(), waiting.end());
  for (auto& [seq, id] : waiting) {
    auto it = std::find_if(routines_.begin(), routines_.end(), [id = id](const RoutineEntry& e) { return e.id == id; });
    if (it == routines_.end() || it->done) continue;
    Component* owner = it->owner.get();
    if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
      it->done = true;
      continue;
    }
    resume(*it, now);
  }
  --depth_;
  compact();
}

void Scheduler::clear() {
  for (auto& r : routines_)
    if (r.h) r.h.destroy();
  routines_.clear();
  calls_.clear();
}

}  // namespace pf
