/*
 * Tests the worker thread that runs posted jobs in order and the queue that carries their results
 * back to the main thread. Jobs go in with post, hand results over with postToMain, and those run
 * when the main thread calls drainMain or, once the bridge is attached, steps the engine. Plain
 * variables shared with jobs are read only after waitIdle, shutdown or the engine's end has made
 * the worker finish, so these calls must stay ahead of the checks.
 */
#include "platform/bridge/ui_thread.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/bridge/bridge.hpp"
#include "support/engine_fixture.hpp"

namespace pf::test {
namespace {

class BridgeUiThread : public EngineTest {
 protected:
  // Looked up through the engine, so it must not be called after a test has reset the engine.
  UiThread& ui() { return engine->service<UiThread>(); }
};

TEST_F(BridgeUiThread, JobsRunOnTheWorkerInPostedOrder) {
  struct Ran {
    int index;
    std::thread::id thread;
  };
  std::vector<Ran> ran;  // touched by the worker only until waitIdle returns
  for (int i = 0; i < 50; ++i) ui().post([&ran, i] { ran.push_back({i, std::this_thread::get_id()}); });
  ui().waitIdle();

  ASSERT_EQ(ran.size(), 50u);
  EXPECT_NE(ui().threadId(), std::this_thread::get_id());
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(ran[i].index, i);
    EXPECT_EQ(ran[i].thread, ui().threadId());
  }
  EXPECT_EQ(ui().jobsRun(), 50u);
  EXPECT_EQ(ui().pendingJobs(), 0u);
}

TEST_F(BridgeUiThread, ResultsComeBackOnlyWhenTheMainLoopDrains) {
  std::vector<std::string> journal;  // main thread only
  // Stands in for the input part of the frame and notes when it runs, so the journal shows whether
  // results arrive before or after input.
  CallPart input([&journal] { journal.push_back("input"); });
  engine->frame.input = &input;
  attachBridge(*engine);
  const auto mainId = std::this_thread::get_id();
  std::thread::id resultThread;

  UiThread& u = ui();
  for (int i = 1; i <= 3; ++i)
    u.post([&u, &journal, &resultThread, i] {
      int squared = i * i;  // the job's own work, on the worker
      // squared is captured by value, because the job and its locals are gone by the time the main
      // thread runs this.
      u.postToMain([&journal, &resultThread, squared] {
        journal.push_back("result " + std::to_string(squared));
        resultThread = std::this_thread::get_id();
      });
    });
  u.waitIdle();
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(u.pendingMain(), 3u);

  engine->step(1.0f / 60);
  // Results run in posted order and ahead of input, so the same frame's input already sees their
  // effects.
  EXPECT_EQ(journal, (std::vector<std::string>{"result 1", "result 4", "result 9", "input"}));
  EXPECT_EQ(resultThread, mainId);
  EXPECT_EQ(u.pendingMain(), 0u);

  engine->step(1.0f / 60);
  // Four entries from the first frame plus one more "input".
  EXPECT_EQ(journal.size(), 5u);  // nothing ran twice
}

TEST_F(BridgeUiThread, WaitIdleWaitsForRunningJobsAndTheJobsTheyPost) {
  std::mutex m;
  std::condition_variable cv;
  bool gateOpen = false;
  std::vector<std::string> done;  // worker only until waitIdle returns

  UiThread& u = ui();
  u.post([&] {
    std::unique_lock<std::mutex> lock(m);
    // The condition is checked under the lock before sleeping, so the job does not hang if the
    // gate was opened before it got here.
    cv.wait(lock, [&] { return gateOpen; });
    done.push_back("first");
    u.post([&] {
      done.push_back("follow-up");
      u.postToMain([] {});
    });
  });
  // Opened from a third thread while the main thread is already waiting (or about to).
  std::thread opener([&] {
    std::lock_guard<std::mutex> lock(m);
    gateOpen = true;
    cv.notify_all();
  });
  // Returning after the first job alone would let the check on done race with the follow-up still
  // writing to it.
  u.waitIdle();
  opener.join();

  EXPECT_EQ(done, (std::vector<std::string>{"first", "follow-up"}));
  // waitIdle covers jobs only: the result is still queued, since nothing has drained it.
  EXPECT_EQ(u.pendingMain(), 1u);
}

TEST_F(BridgeUiThread, WaitIdleWithNothingPostedReturnsAtOnce) {
  ui().waitIdle();
  EXPECT_FALSE(ui().running());  // no thread until the first job
}

TEST_F(BridgeUiThread, AThrowingJobIsLoggedOnTheMainThreadAndTheNextStillRuns) {
  std::atomic<bool> after{false};
  ui().post([] { throw std::runtime_error("clipboard service gone"); });
  ui().post([&after] { after = true; });
  ui().waitIdle();
  EXPECT_TRUE(after);
  EXPECT_FALSE(Log::contains("UI thread job failed: clipboard service gone"));  // not before the drain

  // The failure travels to the main thread as a queued entry of its own, hence the count of 1.
  EXPECT_EQ(ui().drainMain(), 1u);
  EXPECT_TRUE(Log::contains("UI thread job failed: clipboard service gone"));
}

TEST_F(BridgeUiThread, AThrowingResultIsLoggedAndTheOthersStillRun) {
  std::vector<int> ran;
  ui().postToMain([] { throw std::runtime_error("no toast today"); });
  ui().postToMain([&ran] { ran.push_back(2); });
  // The count includes the result that threw.
  EXPECT_EQ(ui().drainMain(), 2u);
  EXPECT_EQ(ran, std::vector<int>{2});
  EXPECT_TRUE(Log::contains("Exception in engine.uiThreadResult: no toast today"));
}

TEST_F(BridgeUiThread, ShutdownFinishesQueuedJobsThenDropsNewOnes) {
  std::vector<int> ran;  // worker only until shutdown joins
  UiThread& u = ui();
  // Nothing waits for these jobs before shutdown, so some may still be queued when it is called;
  // all five must run and post their results.
  for (int i = 0; i < 5; ++i)
    u.post([&ran, &u, i] {
      ran.push_back(i);
      u.postToMain([] {});
    });
  u.shutdown();
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_TRUE(u.stopped());
  EXPECT_FALSE(u.running());

  bool late = false;
  u.post([&late] { late = true; });
  // Must return although the worker is gone: the dropped job may not count as pending.
  u.waitIdle();
  EXPECT_FALSE(late);
  EXPECT_TRUE(Log::contains("UI thread is shut down: job dropped"));
  EXPECT_EQ(u.drainMain(), 5u);  // results of finished jobs still arrive
  u.shutdown();                  // a second time is harmless
}

TEST_F(BridgeUiThread, IsOneEngineServiceAndTheEngineJoinsIt) {
  EXPECT_EQ(&Engine::current().service<UiThread>(), &ui());
  attachBridge(*engine);
  engine->step(1.0f / 60);
  EXPECT_FALSE(ui().running());  // the frame hook starts nothing

  std::atomic<bool> ran{false};
  ui().post([&ran] { ran = true; });
  // The first post starts the thread, before anyone waits for it.
  EXPECT_TRUE(ui().running());
  engine.reset();  // joins the worker, which finishes what was queued
  EXPECT_TRUE(ran);
}

TEST_F(BridgeUiThread, WaitIdleFromAJobIsRefused) {
  UiThread& u = ui();
  EXPECT_FALSE(u.onUiThread());
  bool onWorker = false;
  u.post([&u, &onWorker] {
    onWorker = u.onUiThread();
    // The running job would be waiting for itself to finish and never end. The call throws
    // instead, which fails this job and lets the outer waitIdle return.
    u.waitIdle();
  });
  u.waitIdle();
  EXPECT_TRUE(onWorker);
  // The failure is logged only when drained, so the check below needs this first.
  u.drainMain();
  EXPECT_TRUE(Log::contains("UI thread job failed: UiThread::waitIdle called from a job"));
}

}  // namespace
}  // namespace pf::test
