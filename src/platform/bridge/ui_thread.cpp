#include "platform/bridge/ui_thread.hpp"

#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#if defined(__linux__)
#include <pthread.h>
#endif

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace pf {

UiThread::UiThread() : mainId_(std::this_thread::get_id()) {}

UiThread::~UiThread() {
  shutdown();
  std::deque<std::function<void()>> left;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    left.swap(main_);
  }
  // The engine is going: its objects are gone, so these must not run.
  if (!left.empty())
    Log::info("UI thread: " + std::to_string(left.size()) + " result(s) discarded at shutdown");
}

void UiThread::post(std::function<void()> job) {
  if (!job) return;
  std::unique_lock<std::mutex> lock(mutex_);
  if (stopping_) {
    if (std::this_thread::get_id() == mainId_) {
      lock.unlock();
      Log::warn("UI thread is shut down: job dropped");
    } else {
      ++droppedUnlogged_;  // the log belongs to the main thread
    }
    return;
  }
  if (!started_) {
    startLocked();
    if (stopping_) {  // the thread could not be made
      lock.unlock();
      Log::warn("UI thread is shut down: job dropped");
      return;
    }
  }
  jobs_.push_back(std::move(job));
  lock.unlock();
  work_.notify_one();
}

// A page without threads has no worker to give: there the jobs run in turn on
// the main thread, at the start of the next drain (same order, same rules).
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kNoThreads = true;
#else
constexpr bool kNoThreads = false;
#endif

void UiThread::startLocked() {
  started_ = true;
  if (kNoThreads) return;
  try {
    thread_ = std::thread(&UiThread::workerLoop, this);
    workerId_ = thread_.get_id();
  } catch (const std::system_error& e) {
    stopping_ = true;
    if (std::this_thread::get_id() == mainId_) Log::error(std::string("UI thread: cannot start: ") + e.what());
  }
}

void UiThread::workerLoop() {
#if defined(__linux__)
  pthread_setname_np(pthread_self(), "ui-thread");
#endif
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] { return !jobs_.empty() || stopping_; });
    if (jobs_.empty()) break;  // stopping, and everything asked for is done
    runOneLocked(lock);
  }
}

void UiThread::runOneLocked(std::unique_lock<std::mutex>& lock) {
  std::function<void()> job = std::move(jobs_.front());
  jobs_.pop_front();
  busy_ = true;
  lock.unlock();

  bool failed = false;
  std::string why;
  try {
    job();
  } catch (const std::exception& e) {
    failed = true;
    why = e.what();
  } catch (...) {
    failed = true;
    why = "unknown exception";
  }
  job = nullptr;  // its captures go before the job counts as done

  lock.lock();
  if (failed) main_.push_back([why] { Log::error("UI thread job failed: " + why); });
  busy_ = false;
  ++jobsRun_;
  idle_.notify_all();
}

void UiThread::runJobsHere() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!jobs_.empty()) runOneLocked(lock);
}

void UiThread::postToMain(std::function<void()> callback) {
  if (!callback) return;
  std::lock_guard<std::mutex> lock(mutex_);
  main_.push_back(std::move(callback));
}

void UiThread::logDroppedLocked(std::unique_lock<std::mutex>& lock) {
  std::size_t dropped = droppedUnlogged_;
  droppedUnlogged_ = 0;
  if (dropped == 0) return;
  lock.unlock();
  Log::warn("UI thread is shut down: " + std::to_string(dropped) + " job(s) dropped");
  lock.lock();
}

std::size_t UiThread::drainMain() {
  if (kNoThreads) runJobsHere();
  std::deque<std::function<void()>> batch;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    logDroppedLocked(lock);
    batch.swap(main_);
  }
  for (auto& fn : batch) Engine::guarded("uiThreadResult", nullptr, fn);
  return batch.size();
}

void UiThread::waitIdle() {
  if (onUiThread()) throw std::logic_error("UiThread::waitIdle called from a job");
  if (kNoThreads) return runJobsHere();
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void UiThread::shutdown() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  // From a job the worker can't join itself; the owner's shutdown will.
  if (thread_.joinable() && !onUiThread()) thread_.join();
  if (std::this_thread::get_id() == mainId_) {
    std::unique_lock<std::mutex> lock(mutex_);
    logDroppedLocked(lock);
  }
}

bool UiThread::running() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return started_ && !stopping_;
}

bool UiThread::stopped() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stopping_;
}

std::size_t UiThread::pendingJobs() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return jobs_.size() + (busy_ ? 1 : 0);
}

std::size_t UiThread::pendingMain() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return main_.size();
}

std::uint64_t UiThread::jobsRun() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return jobsRun_;
}

std::thread::id UiThread::threadId() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return workerId_;
}

// A default id never matches a running thread, so this is false before the start.
bool UiThread::onUiThread() const { return std::this_thread::get_id() == threadId(); }

}  // namespace pf
