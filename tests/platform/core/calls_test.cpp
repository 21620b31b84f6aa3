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
  static void Bind(TypeBuilder<Caller>& b) {
    b.method("Tick", &Caller::Tick);
    b.method("Again", &Caller::Again);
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

TEST_F(Calls, CallsOfADestroyedComponentNeverRun) {
  c->invoke("Tick", 0.1f);
  destroy(c->gameObject());
  engine->advance(1);  // must not touch the freed component
  EXPECT_EQ(engine->scheduler().pendingCalls(), 0);
}

}  // namespace
}  // namespace pf::test
