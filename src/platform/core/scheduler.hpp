#pragma once
// Named calls and timed routines, run on the main thread in due order.
//
// Rules:
// - A call or routine step is due when game time has reached its due time.
//   Due entries run in order of due time, then of scheduling.
// - Only entries scheduled before the phase began run in it: something a call
//   schedules for "now" runs in the next frame, so nothing loops within a frame.
// - A one-shot call is removed before it runs, so a call may schedule itself
//   again; a repeating call is rescheduled before it runs, so it may cancel
//   itself. A repeating call catches up when a frame spans several periods.
// - While an entry runs, the logical time is its due time: delays it asks for
//   count from there, so chains do not drift with the frame rate.
#include <coroutine>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/routine.hpp"
#include "platform/core/ref.hpp"

namespace pf {

class Component;

class Scheduler {
 public:
  // Named calls.
  void invoke(Component* owner, const std::string& method, double delay, double interval = -1);
  void cancel(Component* owner, const std::string& method);
  void cancelAll(Component* owner);
  bool isInvoking(const Component* owner, const std::string& method) const;
  int pendingCalls() const;

  // Routines.
  RoutineId start(Component* owner, Routine r);
  void stop(RoutineId id);
  void stopAll(const Component* owner);
  int runningRoutines() const;

  // Frame phases.
  void runDue(double now);         // named calls and routine waits that are due
  void runEndOfFrame(double now);  // routines waiting for the end of the frame
  void clear();

  // The logical time of the entry being run (or the frame's time outside).
  double logicalNow() const { return logicalNow_; }
  void setLogicalNow(double t) { logicalNow_ = t; }

 private:
  struct CallEntry {
    double due;
    std::uint64_t seq;
    double interval;
    Ref<Component> owner;
    const Component* ownerKey;
    std::string method;
  };
  struct DueOrder {
    bool operator()(const CallEntry* a, const CallEntry* b) const {
      return a->due < b->due || (a->due == b->due && a->seq < b->seq);
    }
  };
  struct RoutineEntry {
    RoutineId id;
    std::uint64_t seq;  // order of the current wait
    Ref<Component> owner;
    const Component* ownerKey;
    Routine::Handle h;
    bool done = false;
  };
  void resume(RoutineEntry& e, double logical);
  void compact();
  void removeCall(CallEntry* e);
  CallEntry* nextDueCall(double now, std::uint64_t horizon) const;
  int bestRoutine(double now, std::uint64_t horizon, double& due, std::uint64_t& seq) const;

  // Calls are owned by their component's list (cancelling by owner touches
  // only its own) and ordered by due time (a frame looks only at what is due).
  std::unordered_map<const Component*, std::vector<std::unique_ptr<CallEntry>>> calls_;
  std::set<CallEntry*, DueOrder> due_;
  std::vector<RoutineEntry> routines_;
  std::uint64_t seq_ = 0;
  RoutineId nextRoutine_ = 1;
  double logicalNow_ = 0;
  int depth_ = 0;
};

}  // namespace pf
