#include <gtest/gtest.h>

#include "platform/core/bind.hpp"
#include "platform/core/component.hpp"
#include "support/engine_fixture.hpp"

namespace pf::test {
namespace {

class Caller : public Component {
 public:
  std::vector<double> at;           // game times of Tick
  std::vector<double> logicalAt;    // logical times of Tick
  int selfRepeats = 0;              // Again reschedules itself this many times
  int stopAfter = -1;               // Tick cancels its repeat after this many
  void Tick() {
    at.push_back(Time::time());
    logicalAt.push_back(Engine::current().logicalTime());
    if (stopAfter >= 0 && static_cast<int>(at.size()) >= stopAfter) cancelInvoke("Tick");
  }
  void Again() {
    at.push_back(Engine::current().logicalTime());
    if (selfRepeats-- > 0) invoke("Again", 0.5f);
  }
  Routine Waits(std::vector<double>* out) {
    for (int i = 0; i < 3; ++i) {
      co_await WaitSeconds(0.1f);
      out->push_back(Engine::current().logicalTime());
    }
  }
  // Calls that only note their name, for the order tests.
  std::vector<std::string> order;
  void A() {
    order.push_back("A");
    cancelInvoke("B");  // due in this same phase: must not run now
  }
  void B() { order.push_back("B"); }
  void C() {
    order.push_back("C");
    invoke("E", 0);  // due now, but made during the phase: the next frame runs it
  }
  void D() { order.push_back("D"); }
  void E() { order.push_back("E"); }
  Routine Noted(float wait, const char* name) {
    co_await WaitSeconds(wait);
    order.push_back(name);
  }
  static void Bind(TypeBuilder<Caller>& b) {
    b.method("Tick", &Caller::Tick);
    b.method("Again", &Caller::Again);
    b.method("A", &Caller::A);
    b.method("B", &Caller::B);
    b.method("C", &Caller::C);
    b.method("D", &Caller::D);
    b.method("E", &Caller::E);
  }
};

class Calls : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    registerType<Caller>("Caller");
    loadScene(R"({"objects": [{"name": "C", "components": [{"type": "Caller"}]}]})");
    c = engine->find("C")->getComponent<Caller>();
  }
  Caller* c = nullptr;
};

TEST_F(Calls, DelayedCallRunsOnceAtTheFirstFrameReachingItsTime) {
  c->invoke("Tick", 0.1f);
  EXPECT_TRUE(c->isInvoking("Tick"));
  engine->advance(0.08);  // five frames
  EXPECT_TRUE(c->at.empty());
  engine->advance(0.02);
  ASSERT_EQ(c->at.size(), 1u);
  EXPECT_NEAR(c->logicalAt[0], 0.1, 1e-6);  // the call sees its own due time
  EXPECT_FALSE(c->isInvoking("Tick"));
  engine->advance(1);
  EXPECT_EQ(c->at.size(), 1u);
}

TEST_F(Calls, CallThatSchedulesItselfKeepsGoingWithoutDrift) {
  c->selfRepeats = 3;
  c->invoke("Again", 0.5f);
  engine->advance(3);
  ASSERT_EQ(c->at.size(), 4u);
  for (size_t i = 0; i < c->at.size(); ++i) EXPECT_NEAR(c->at[i], 0.5 * static_cast<double>(i + 1), 1e-6);
}

TEST_F(Calls, RepeatingCallCatchesUpAndCanCancelItself) {
  c->stopAfter = 5;
  c->invokeRepeating("Tick", 0.035f, 0.035f);
  engine->step(0.1f);  // spans two periods
  EXPECT_EQ(c->at.size(), 2u);
  engine->advance(1);
  EXPECT_EQ(c->at.size(), 5u);  // cancelled itself on the fifth call
  EXPECT_FALSE(c->isInvoking("Tick"));
  for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(c->logicalAt[i], 0.035 * static_cast<double>(i + 1), 1e-5);
}

TEST_F(Calls, CancelByNameLeavesOtherNames) {
  c->invoke("Tick", 0.2f);
  c->invoke("Tick", 0.3f);
  c->invoke("Again", 0.2f);
  c->cancelInvoke("Tick");
  EXPECT_FALSE(c->isInvoking("Tick"));
  EXPECT_TRUE(c->isInvoking("Again"));
  engine->advance(1);
  EXPECT_EQ(c->at.size(), 1u);  // only Again ran
}

TEST_F(Calls, TimeScaleZeroStopsCallsAndRoutines) {
  std::vector<double> waits;
  c->invoke("Tick", 0.1f);
  c->startRoutine(c->Waits(&waits));
  engine->setTimeScale(0);
  engine->advance(2);
  EXPECT_TRUE(c->at.empty());
  EXPECT_TRUE(waits.empty());
  EXPECT_DOUBLE_EQ(engine->time(), 0.0);
  EXPECT_NEAR(engine->unscaledTime(), 2.0, 1e-3);
  engine->setTimeScale(1);
  engine->advance(0.5);
  EXPECT_EQ(c->at.size(), 1u);
  ASSERT_EQ(waits.size(), 3u);
  EXPECT_NEAR(waits[0], 0.1, 1e-6);
  EXPECT_NEAR(waits[2], 0.3, 1e-6);  // chained waits add up exactly
}

TEST_F(Calls, RoutinesStopWithTheirObject) {
  std::vector<double> waits;
  c->startRoutine(c->Waits(&waits));
  engine->advance(0.15);
  EXPECT_EQ(waits.size(), 1u);
  c->gameObject()->setActive(false);
  engine->advance(1);
  EXPECT_EQ(waits.size(), 1u);
  c->gameObject()->setActive(true);
  engine->advance(1);
  EXPECT_EQ(waits.size(), 1u);  // a stopped routine does not come back
}

TEST_F(Calls, DueCallsAndWaitsRunByDueTimeThenByScheduling) {
  c->invoke("E", 0.2f);
  c->invoke("B", 0.1f);
  c->startRoutine(c->Noted(0.1f, "R"));
  c->invoke("C", 0.1f);
  c->invokeRepeating("D", 0.05f, 0.12f);
  engine->step(0.25f);  // one frame past all of them
  EXPECT_EQ(c->order, (std::vector<std::string>{"D", "B", "R", "C", "D", "E"}));
  c->order.clear();
  engine->step(0.01f);
  EXPECT_EQ(c->order, (std::vector<std::string>{"E"}));  // the one C asked for, a frame later
}

TEST_F(Calls, ACallCancelsAnotherDueInTheSameFrame) {
  c->invoke("A", 0.1f);
  c->invoke("B", 0.1f);
  c->invoke("E", 0.1f);
  engine->step(0.2f);
  EXPECT_EQ(c->order, (std::vector<std::string>{"A", "E"}));
  EXPECT_FALSE(c->isInvoking("B"));
  EXPECT_EQ(engine->scheduler().pendingCalls(), 0);
}

TEST_F(Calls, CallsOfADestroyedComponentNeverRun) {
  c->invoke("Tick", 0.1f);
  destroy(c->gameObject());
  engine->advance(1);  // must not touch the freed component
  EXPECT_EQ(engine->scheduler().pendingCalls(), 0);
}

}  // namespace
}  // namespace pf::test
