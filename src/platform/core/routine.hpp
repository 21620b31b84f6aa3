#pragma once
// Timed routines as C++20 coroutines:
//
//   Routine Blink(float d) {
//     co_await WaitSeconds(d);   // game seconds: halts while the time scale is 0
//     ...
//     co_await EndOfFrame();     // after the frame's contacts, before it is drawn
//   }
//   startRoutine(Blink(0.5f));
//
// A routine runs at once up to its first wait. Waits count from the logical
// time of the step that is running, so chained waits add up exactly.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace pf {

using RoutineId = std::uint64_t;

class Routine {
 public:
  enum class Wait { None, Seconds, EndOfFrame, NextFrame };
  struct promise_type {
    Wait wait = Wait::None;
    double until = 0;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle release() { return std::exchange(h_, {}); }

 private:
  Handle h_;
};

// The logical time at which waits start (see calls/scheduler.hpp).
double routineClockNow();

struct WaitSeconds {
  float seconds;
  explicit WaitSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Routine::Wait::Seconds;
    h.promise().until = routineClockNow() + static_cast<double>(seconds);
  }
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = Routine::Wait::EndOfFrame; }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = Routine::Wait::NextFrame; }
  void await_resume() const noexcept {}
};

}  // namespace pf
