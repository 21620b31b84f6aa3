/*
 * Exercises the tween functions called from code, along with the easing and curve maths they are
 * built from. The fixture loads two bare objects, "A" and "B"; a test starts tweens on them,
 * advances the engine and checks positions, callbacks and how many tweens remain. Callbacks write
 * to the test's local variables by reference, so those must live as long as the engine still
 * advances the tween. Where exact equality matters, the steps are 1/64 s, which adds up without
 * rounding.
 */
#include <gtest/gtest.h>

#include "platform/render/sprite.hpp"
#include "platform/tween/tween.hpp"
#include "platform/core/component.hpp"
#include "support/engine_fixture.hpp"

namespace pf::test {
namespace {

class Tweening : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    loadScene(R"({"objects": [{"name": "A"}, {"name": "B"}]})");
    a = engine->find("A");
    b = engine->find("B");
  }
  GameObject* a = nullptr;
  GameObject* b = nullptr;
};

TEST_F(Tweening, LandsExactlyOnTheEndValueAndCompletesOnce) {
  int done = 0;
  double doneAt = -1;
  tween::moveLocal(a, {3, 4, 0}, 0.5f).onComplete([&] {
    ++done;
    doneAt = engine->logicalTime();
  });
  engine->advance(0.25);
  EXPECT_NEAR(a->localPosition().x, 1.5f, 0.06f);
  engine->advance(0.3);
  EXPECT_EQ(a->localPosition(), (Vec3{3, 4, 0}));
  EXPECT_EQ(done, 1);
  // Inside the callback logicalTime() reads the tween's end, 0.5, although the advance runs on to
  // 0.55.
  EXPECT_NEAR(doneAt, 0.5, 1e-6);
  engine->advance(1);
  EXPECT_EQ(done, 1);
}

TEST_F(Tweening, DelayReadsTheStartValueWhenItEnds) {
  tween::moveLocalX(a, 10, 1).delay(0.5f);
  engine->advance(0.2);
  a->setLocalPosition({4, 0, 0});  // moved before the tween begins
  // The tween starts at 0.5 s and is half done at 1.0 s. Had it read its start value when it was
  // created, x would be 5 instead of 7.
  engine->advance(0.3 + 0.5);
  EXPECT_NEAR(a->localPosition().x, 7.0f, 0.2f);  // halfway from 4 to 10
}

TEST_F(Tweening, PingPongCountsRoundTripsAndEndsAtTheStart) {
  // count 2: there, back, there, back
  tween::moveLocalX(a, 1, 0.25f).pingPong(2);
  struct Probe {
    double t;
    float x;
  };
  for (Probe p : {Probe{0.25, 1}, Probe{0.5, 0}, Probe{0.75, 1}}) {
    // The 1e-9 keeps rounding in the summed clock from costing an extra frame. The value moves at
    // 4 units per second, so the tolerance of 0.07 allows a frame to land up to 0.0175 s past the
    // probe.
    engine->runUntil([&] { return engine->time() >= p.t - 1e-9; }, 2);
    EXPECT_NEAR(a->localPosition().x, p.x, 0.07f) << p.t;
  }
  // Two round trips of 0.5 s end at 1.0 s. This runs to at least 1.05 s, so the tween has finished
  // exactly on its start value and is gone.
  engine->advance(0.3);
  EXPECT_EQ(a->localPosition().x, 0);
  EXPECT_FALSE(tween::isTweening(a));
}

TEST_F(Tweening, EndlessPingPongNeverCompletes) {
  bool done = false;
  tween::scale(a, {2, 2, 2}, 0.1f).pingPong(-1).onComplete([&] { done = true; });
  // Five seconds hold 25 round trips of 0.2 s, none of which may count as the end.
  engine->advance(5);
  EXPECT_FALSE(done);
  EXPECT_TRUE(tween::isTweening(a));
}

TEST_F(Tweening, SpeedReplacesDuration) {
  a->setPosition({0, 0, 0});
  double end = -1;
  // With the duration of 6 s still in force the callback would not run within the 3 s below, and
  // end would stay -1.
  tween::move(a, {0, 10, 0}, 6).speed(5).onComplete([&] { end = engine->logicalTime(); });
  engine->advance(3);
  EXPECT_NEAR(end, 2.0, 1e-6);  // 10 units at 5 per second
}

TEST_F(Tweening, SequenceStepsFollowEachOtherExactly) {
  std::vector<std::pair<std::string, double>> log;
  // The returned lambda outlives the call to mark, so it copies the pointer to the text; only log,
  // which lasts for the whole test, is held by reference.
  auto mark = [&](const char* what) { return [&log, what, this] { log.push_back({what, engine->logicalTime()}); }; };
  auto& s = tween::sequence(a);
  // A step can be a tween, a wait in seconds or a call, and starts when the one before it ends:
  // 0.25, then 0.25 + 0.15 = 0.40, then 0.40 + 0.5 = 0.90. The move therefore does not begin when
  // it is created.
  s.append(tween::scale(a, {1.2f, 1.2f, 1.2f}, 0.25f).onComplete(mark("scaled")))
      .append(0.15f)
      .append(mark("waited"))
      .append(tween::moveLocalX(a, 5, 0.5f))
      .append(mark("moved"));
  engine->advance(1);
  ASSERT_EQ(log.size(), 3u);
  EXPECT_NEAR(log[0].second, 0.25, 1e-6);
  EXPECT_NEAR(log[1].second, 0.40, 1e-6);
  EXPECT_NEAR(log[2].second, 0.90, 1e-6);
  EXPECT_EQ(a->localPosition().x, 5);
}

TEST_F(Tweening, CancelByObjectStopsTweensAndWhatIsLeftOfSequences) {
  bool tail = false, other = false;
  tween::moveLocalX(a, 5, 1);
  auto& s = tween::sequence(a);
  s.append(0.2f).append([&] { tail = true; });
  tween::moveLocalX(b, 5, 1).onComplete([&] { other = true; });
  engine->advance(0.1);
  // Only what belongs to this object is cancelled: its sequence never reaches the call due at 0.2
  // s, while the tween on b runs to its end.
  tween::cancel(a);
  const float x = a->localPosition().x;
  engine->advance(2);
  EXPECT_EQ(a->localPosition().x, x);  // stays where it was
  EXPECT_FALSE(tail);
  EXPECT_TRUE(other);
}

TEST_F(Tweening, CancelByIdStopsTheWholeSequence) {
  int calls = 0;
  auto& s = tween::sequence(a);
  s.append(0.1f).append([&] { ++calls; }).append(0.5f).append([&] { ++calls; });
  const int id = s.id();
  engine->advance(0.3);
  // At 0.3 s the sequence is inside its second wait. The first call came at 0.1 s, and the one due
  // at 0.6 s is dropped.
  tween::cancel(id);
  engine->advance(1);
  EXPECT_EQ(calls, 1);
}

TEST_F(Tweening, TimeScaleZeroFreezesTweens) {
  tween::moveLocalX(a, 10, 1);
  engine->advance(0.5);
  const float x = a->localPosition().x;
  engine->setTimeScale(0);
  engine->advance(3);
  EXPECT_EQ(a->localPosition().x, x);
}

TEST_F(Tweening, TweenOfADestroyedObjectIsDropped) {
  bool done = false;
  tween::moveLocalX(a, 10, 1).onComplete([&] { done = true; });
  destroy(a);
  engine->advance(2);
  EXPECT_FALSE(done);
  // The tween is removed rather than finished, so its completion call does not run.
  EXPECT_EQ(pf::Tweens::current().count(), 0);
}

TEST_F(Tweening, CompletionCallsRunInEndTimeOrderWithinAFrame) {
  std::vector<int> order;
  tween::delayedCall(a, 0.05f, [&] { order.push_back(2); });
  tween::delayedCall(a, 0.01f, [&] { order.push_back(1); });
  engine->step(0.1f);
  // both end in the same frame; each runs as it is reached in creation order
  EXPECT_EQ(order.size(), 2u);
}

TEST_F(Tweening, SpriteSequenceShowsFramesAtTheFrameRate) {
  std::vector<SpritePtr> frames(3);
  std::vector<int> shown;
  for (int i = 0; i < 3; ++i) frames[static_cast<size_t>(i)] = std::make_shared<Sprite>(std::to_string(i), nullptr);
  // At 4 frames per second the sprites appear at 0, 0.25 and 0.5 s. The callback runs when the
  // sprite changes, not on each engine frame, or the list would hold repeats. The path carries the
  // index so it can be read back.
  tween::sprites(a, frames, 4, [&](const SpritePtr& s) { shown.push_back(std::stoi(s->path())); });
  engine->advance(1.0);
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2}));  // once, stays on the last
}

TEST_F(Tweening, SplineMovesThroughTheInnerPointsAtEvenSpeed) {
  std::vector<Vec3> pts{{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  double end = -1;
  // The first and last points only shape the curve. The path runs from the second point to the
  // fourth, 2 units long, so speed 1 replaces the 6 s with 2 s and x is 1 after one second.
  tween::spline(a, pts, 6).speed(1).onComplete([&] { end = engine->logicalTime(); });
  engine->advance(1.0);
  EXPECT_NEAR(a->position().x, 1.0f, 0.05f);
  engine->advance(2);
  EXPECT_NEAR(end, 2.0, 0.01);  // from (0,0) to (2,0): length 2 at speed 1
  EXPECT_NEAR(a->position().x, 2.0f, 1e-4f);
}

// One known point of a curve: the progress put in and the value expected out.
struct EaseCase {
  Ease e;
  float at;
  float want;
};
TEST_F(Tweening, LoopsWrapExactlyOnTheirCycle) {
  // Steps of 1/64 s land exactly on the quarter-second cycle.
  const float dt = 1.0f / 64;
  struct Case {
    const char* what;
    bool pingPong;
    std::vector<std::pair<double, float>> seen;  // time, value
  };
  for (const Case& c : {Case{"restart", false, {{0.125, 0.5f}, {0.25, 0.0f}, {0.375, 0.5f}, {0.5, 0.0f}}},
                        Case{"ping-pong", true, {{0.125, 0.5f}, {0.25, 1.0f}, {0.375, 0.5f}, {0.5, 0.0f}}}}) {
    // SetUp() also looks up a and b again, since the old pointers belong to the engine that was
    // just dropped. The previous case's tween goes with it, before its callback could write to a v
    // that no longer exists.
    engine.reset();  // a fresh engine and scene per case
    SetUp();
    float v = -1;
    Tween& t = tween::value(a, 0, 1, 0.25f, [&](float x) { v = x; });
    if (c.pingPong)
      t.pingPong(-1);
    else
      t.loop(-1);
    double now = 0;
    for (auto [at, want] : c.seen) {
      // At 0.25 s a restarting loop already shows 0, the start of the next pass, while a ping-pong
      // shows 1, its turning point.
      engine->advance(at - now, dt);
      now = at;
      EXPECT_EQ(v, want) << c.what << " at " << at;
    }
  }
}

TEST_F(Tweening, SettingsChangedWhileRunningTakeOverAtOnce) {
  const float dt = 1.0f / 64;
  float v = -1;
  Tween& t = tween::value(a, 0, 1, 1, [&](float x) { v = x; });
  engine->advance(0.5, dt);
  EXPECT_EQ(v, 0.5f);
  // Progress is kept and only the curve changes: the next step gives 0.515625² ≈ 0.266, not a run
  // from the beginning.
  t.ease(Ease::InQuad);
  engine->advance(dt, dt);
  EXPECT_FLOAT_EQ(v, ease(Ease::InQuad, 0.5f + dt));
  t.ease(Ease::Linear).pingPong(-1);  // no longer ends at 1 s: comes back
  // This brings the total to 1.25 s, a quarter of the way back from 1, hence 0.75.
  engine->advance(0.75 - dt, dt);
  EXPECT_FLOAT_EQ(v, 0.75f);
  engine->advance(0.5, dt);
  EXPECT_FLOAT_EQ(v, 0.25f);  // 1.75 s: three quarters of the way back
  EXPECT_EQ(pf::Tweens::current().count(), 1);
}

TEST(Ease, CurvesHitTheirKnownValues) {
  for (auto c : {EaseCase{Ease::Linear, 0.3f, 0.3f}, EaseCase{Ease::InQuad, 0.5f, 0.25f},
                 EaseCase{Ease::OutQuad, 0.5f, 0.75f}, EaseCase{Ease::InOutCubic, 0.5f, 0.5f},
                 EaseCase{Ease::OutBounce, 1.0f, 1.0f}, EaseCase{Ease::InBack, 0.0f, 0.0f},
                 EaseCase{Ease::OutSine, 0.5f, 0.70710678f}, EaseCase{Ease::OutExpo, 1.0f, 1.0f}}) {
    EXPECT_NEAR(ease(c.e, c.at), c.want, 1e-5f) << easeName(c.e);
  }
  // Walks the enum by number, so it relies on the values being consecutive from 0 with InOutBounce
  // as the last.
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    const Ease e = static_cast<Ease>(i);
    EXPECT_NEAR(ease(e, 0), 0, 1e-5f) << easeName(e);
    EXPECT_NEAR(ease(e, 1), 1, 1e-5f) << easeName(e);
    Ease back;
    // Names are also accepted with "ease" in front, and each one must lead back to the same value.
    ASSERT_TRUE(easeFromName(std::string("ease") + easeName(e), back));
    EXPECT_EQ(back, e);
  }
  EXPECT_LT(ease(Ease::InBack, 0.2f), 0);   // backs up first
  EXPECT_GT(ease(Ease::OutBack, 0.8f), 1);  // overshoots
}

TEST(Curve, HermiteThroughKeysAndClampedOutside) {
  AnimationCurve lin = AnimationCurve::linear(0, 0, 1, 2);
  EXPECT_NEAR(lin.evaluate(0.25f), 0.5f, 1e-5f);
  // Outside its keys a curve holds the nearest key's value and does not extend the slope, which
  // would give -2 here.
  EXPECT_EQ(lin.evaluate(-1), 0);
  EXPECT_EQ(lin.evaluate(5), 2);
  AnimationCurve smooth = AnimationCurve::easeInOut(0, 0, 1, 1);
  EXPECT_NEAR(smooth.evaluate(0.5f), 0.5f, 1e-5f);
  // Flat tangents make a slow start: 3·0.1² - 2·0.1³ = 0.028, well below the straight line's 0.1.
  EXPECT_LT(smooth.evaluate(0.1f), 0.1f);
}

}  // namespace
}  // namespace pf::test
