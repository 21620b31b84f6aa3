#include "platform/core/scheduler.hpp"

#include <algorithm>
#include <cmath>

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
  if (!(delay >= 0)) delay = 0;  // NaN too: the order of due times must stay strict
  auto e = std::make_unique<CallEntry>(CallEntry{logicalNow_ + delay, seq_++, interval, Ref<Component>(owner), owner, method});
  due_.insert(e.get());
  calls_[owner].push_back(std::move(e));
}

void Scheduler::removeCall(CallEntry* e) {
  due_.erase(e);
  auto it = calls_.find(e->ownerKey);
  if (it == calls_.end()) return;
  std::erase_if(it->second, [e](const std::unique_ptr<CallEntry>& p) { return p.get() == e; });
  if (it->second.empty()) calls_.erase(it);
}

void Scheduler::cancel(Component* owner, const std::string& method) {
  auto it = calls_.find(owner);
  if (it == calls_.end()) return;
  std::erase_if(it->second, [&](const std::unique_ptr<CallEntry>& e) {
    if (e->method != method) return false;
    due_.erase(e.get());
    return true;
  });
  if (it->second.empty()) calls_.erase(it);
}

void Scheduler::cancelAll(Component* owner) {
  auto it = calls_.find(owner);
  if (it == calls_.end()) return;
  for (auto& e : it->second) due_.erase(e.get());
  calls_.erase(it);
}

bool Scheduler::isInvoking(const Component* owner, const std::string& method) const {
  auto it = calls_.find(owner);
  if (it == calls_.end()) return false;
  for (auto& e : it->second)
    if (e->method == method && e->owner) return true;
  return false;
}

int Scheduler::pendingCalls() const {
  int n = 0;
  for (const CallEntry* e : due_)
    if (e->owner) ++n;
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
  bool any = false;
  for (auto& r : routines_)
    if (r.id == id && !r.done) r.done = any = true;
  if (any && depth_ == 0) compact();
}

void Scheduler::stopAll(const Component* owner) {
  bool any = false;
  for (auto& r : routines_)
    if (r.ownerKey == owner && !r.done) r.done = any = true;
  if (any && depth_ == 0) compact();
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
}

// The call to run next: the earliest due, and among those due within a
// hair's breadth of it the first scheduled. Only calls scheduled before the
// phase began (seq below the horizon) count.
Scheduler::CallEntry* Scheduler::nextDueCall(double now, std::uint64_t horizon) const {
  CallEntry* best = nullptr;
  double first = 0;  // due time of the earliest one that counts
  for (CallEntry* c : due_) {
    if (c->due > now + kEps) break;
    if (best && c->due > first + kEps) break;
    if (c->seq >= horizon) continue;
    if (!best) first = c->due;
    if (!best || c->seq < best->seq) best = c;
  }
  return best;
}

// The routine wait to resume next, by the same order; -1 if none is due.
int Scheduler::bestRoutine(double now, std::uint64_t horizon, double& bestDue, std::uint64_t& bestSeq) const {
  int best = -1;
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
    if (best < 0 || due < bestDue - kEps || (std::abs(due - bestDue) <= kEps && r.seq < bestSeq)) {
      best = static_cast<int>(i);
      bestDue = due;
      bestSeq = r.seq;
    }
  }
  return best;
}

void Scheduler::runDue(double now) {
  const std::uint64_t horizon = seq_;
  ++depth_;
  // The best routine wait is looked for again only after a routine ran or the
  // one found was stopped: a call cannot move another routine's wait, and
  // routines started meanwhile wait for the next phase. Nothing is removed
  // from routines_ while depth_ is up, so the index holds.
  int routine = -1;
  double routineDue = 0;
  std::uint64_t routineSeq = 0;
  bool routinesStale = true;
  for (;;) {
    if (routinesStale || (routine >= 0 && routines_[static_cast<size_t>(routine)].done)) {
      routine = bestRoutine(now, horizon, routineDue, routineSeq);
      routinesStale = false;
    }
    CallEntry* c = nextDueCall(now, horizon);
    const bool callFirst = c && (routine < 0 || !(routineDue < c->due - kEps ||
                                                  (std::abs(routineDue - c->due) <= kEps && routineSeq < c->seq)));
    if (callFirst) {
      Component* owner = c->owner.get();
      const std::string method = c->method;
      const double due = c->due;
      if (!owner) {  // destruction cancels calls; this only guards a freed owner
        removeCall(c);
        continue;
      }
      if (c->interval >= 0) {
        // Reschedule first so the call may cancel itself. A zero period runs once a frame.
        due_.erase(c);
        c->due = due + std::max(c->interval, 0.0);
        if (c->interval <= 0) c->seq = seq_++;
        due_.insert(c);
      } else {
        removeCall(c);
      }
      const double saved = logicalNow_;
      logicalNow_ = std::max(due, 0.0);
      if (!callMethod(*owner, method))
        Log::warn("Named call " + method + " not found on " + owner->typeName());
      logicalNow_ = saved;
    } else if (routine >= 0) {
      RoutineEntry& r = routines_[static_cast<size_t>(routine)];
      routinesStale = true;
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
  due_.clear();
  calls_.clear();
}

}  // namespace pf
