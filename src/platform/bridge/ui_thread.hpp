#pragma once
// The device's UI thread, played by a real worker thread (in a page without
// threads, by the main thread at the start of each drain).
//
// The main thread posts jobs; the worker runs them one at a time, in the order
// they were posted. A job hands its results back with postToMain(), and the
// main loop runs those at the start of its next input phase (see
// attachBridge() in platform/bridge/bridge.hpp).
//
// Rules for jobs, because they run on another thread:
//   - never touch engine objects: no GameObject, Component, Engine::current(),
//     services, Settings, Log or Events. Copy what the job needs into it.
//   - anything that must reach the game (a toast, a log line, a field) goes
//     through postToMain().
//   - a main-thread callback may outlive the component that asked for it (a
//     scene load in between): capture a Ref<> to it, not a raw `this`.
// A job that throws is caught on the worker; its message comes back to the
// main thread as an error in the log.
//
// One per engine: Engine::current().service<UiThread>(). The thread starts with
// the first post and is joined when the engine goes (or at shutdown()).
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace pf {

class UiThread {
 public:
  UiThread();
  ~UiThread();
  UiThread(const UiThread&) = delete;
  UiThread& operator=(const UiThread&) = delete;

  // Queues a job for the worker. Safe from any thread (a job may post a
  // follow-up). After shutdown the job is dropped and that is logged.
  void post(std::function<void()> job);

  // Queues a callback for the main thread. Safe from any thread.
  void postToMain(std::function<void()> callback);

  // Main thread: runs the callbacks queued so far, in order; ones they queue
  // wait for the next drain. Returns how many ran. A callback that throws is
  // logged and the others still run.
  std::size_t drainMain();

  // Main thread (tests, the scripted driver): blocks until every job posted so
  // far, and every job those post, has run, so their main-thread results are
  // queued. Returns at once when nothing is pending. Must not be called from
  // a job (it would wait for itself); that throws std::logic_error.
  void waitIdle();

  // Main thread: stops taking jobs, lets the worker finish the ones already
  // queued, and joins it. Results already queued can still be drained.
  // Called by the destructor; a second call does nothing.
  void shutdown();

  bool running() const;       // the worker has started and not been shut down
  bool stopped() const;       // shutdown() has been called
  std::size_t pendingJobs() const;  // posted and not finished (the running one included)
  std::size_t pendingMain() const;  // callbacks waiting for drainMain()
  std::uint64_t jobsRun() const;    // jobs finished since start
  // The worker's id (a default id before the first post), and whether the
  // caller is on it.
  std::thread::id threadId() const;
  bool onUiThread() const;

 private:
  void workerLoop();
  // Runs the job at the front; called and returns with the lock held.
  void runOneLocked(std::unique_lock<std::mutex>& lock);
  // Where there is no worker: runs every queued job on the calling thread.
  void runJobsHere();
  void startLocked();
  void logDroppedLocked(std::unique_lock<std::mutex>& lock);

  mutable std::mutex mutex_;
  std::condition_variable work_;  // jobs arrived, or shutdown
  std::condition_variable idle_;  // a job finished
  std::deque<std::function<void()>> jobs_;
  std::deque<std::function<void()>> main_;
  std::thread thread_;
  std::thread::id workerId_;
  std::thread::id mainId_;
  bool started_ = false;
  bool stopping_ = false;
  bool busy_ = false;  // the worker is inside a job
  std::uint64_t jobsRun_ = 0;
  std::size_t droppedUnlogged_ = 0;  // dropped off the main thread, logged at the next chance
};

}  // namespace pf
