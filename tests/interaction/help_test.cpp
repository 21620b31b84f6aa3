// The hint hand: the travelling cycle with T = d / 5, the blink and the
// back-and-forth loops, and StopHelp wherever it lands.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "interaction/Help.hpp"
#include "interaction/game_fixture.hpp"
#include "platform/tween/ease.hpp"
#include "platform/tween/tween.hpp"

namespace kitchen::test {
namespace {

// The hint object sits on the canvas at (10, 20) with the hand as its first
// child; From and To are loose objects with a depth.
constexpr const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "From", "position": [1, 2, 3]},
  {"name": "To", "position": [-2, 1, 5]},
  {"name": "Canvas", "rect": {"size": [768, 1024]}, "scale": 0.01, "children": [
    {"name": "Hint", "rect": {"pos": [10, 20], "size": [0, 0]}, "components": [{"type": "Help"}],
     "children": [{"name": "Hand", "rect": {"pos": [40, -50], "size": [140, 160]},
                   "components": [{"type": "Image", "raycastTarget": false}]},
                  {"name": "Other", "rect": {"size": [10, 10]}}]}]}]})";

class HelpTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    dt = 1.0f / 40.0f;  // every hint time is a multiple of 0.025 s
    loadScene(kScene);
    hint = object("Hint");
    hand = hint->childByName("Hand");
    help = hint->getComponent<Help>();
    ASSERT_TRUE(hint && hand && help);
  }
  bool visible() const { return hand->activeSelf(); }
  // Checks the hand's visibility at each time (seconds from now).
  void expectVisibility(const std::vector<std::pair<double, bool>>& samples) {
    // Times count from this call and must ascend, because until() only runs forward. Samples sit
    // 0.025 s, one frame, to either side of a change, which leaves the frame of the change itself
    // unchecked.
    const double t0 = engine->time();
    for (auto [t, shown] : samples) {
      until(t0 + t);
      EXPECT_EQ(visible(), shown) << "at " << t;
    }
  }

  GameObject* hint = nullptr;
  GameObject* hand = nullptr;
  Help* help = nullptr;
};

TEST_F(HelpTest, WakeFindsTheHandAndHidesIt) {
  EXPECT_EQ(help->hand(), hand);
  EXPECT_FALSE(visible());
  EXPECT_FALSE(help->showing());
}

TEST_F(HelpTest, CycleWithStartOnEndPressesTapsAndHidesEvery2_6Seconds) {
  const Vec3 at = hint->position();
  // Equal ends make T = 0. The hand shows for 1.1 s + T and the cycle lasts 2.6 s + 2T, so with a
  // delay of 0.5 it shows from 0.5 to 1.6, from 3.1 to 4.2 and again from 5.7.
  help->ShowHelp(at, at, 0.5f);
  expectVisibility({{0.475, false}, {0.525, true}, {1.575, true}, {1.625, false}, {3.075, false},
                    {3.125, true}, {4.175, true}, {4.225, false}, {5.675, false}, {5.725, true}});
  EXPECT_NEAR(hint->position().x, at.x, 1e-5f);
}

struct CycleCase {
  const char* name;
  bool isLocal;
};

class HintCycle : public HelpTest, public testing::WithParamInterface<CycleCase> {};

// From (0, 0) to (3, 4): d = 5 and T = 1, so the hand shows for 2.1 s of a 4.6 s cycle.
TEST_P(HintCycle, PressWaitMoveTapHideAndAgain) {
  const bool local = GetParam().isLocal;
  // The expected points are the same in both modes; only the space they are read in differs.
  auto where = [&] { return local ? hint->localPosition() : hint->position(); };
  help->ShowHelp({0, 0, 0}, {3, 4, 0}, 0.5f, local);
  EXPECT_EQ(help->local(), local);
  struct Sample {
    double t;  // from the start of the cycle
    bool shown;
    Vec2 at;
    float scale;
  };
  // The press shrinks the hint from 1.2 to 1 in 0.25 s and the tap from 1 to 0.8 in 0.3 s. Both
  // values are taken at half time, where the easing decides the result.
  const float pressMid = 1.2f + (1 - 1.2f) * pf::ease(pf::Ease::InBack, 0.5f);
  const float tapMid = 1 + (0.8f - 1) * pf::ease(pf::Ease::OutBounce, 0.5f);
  // One cycle: press until 0.25, wait until 0.4, move until 1.4, tap until 1.7, hide at 2.1, start
  // again at 4.6. The move is linear, so 0.9 is its midpoint (1.5, 2). The last two samples fall
  // in the second and third cycles, to show that no drift builds up.
  const std::vector<Sample> samples = {
      {0.0, true, {0, 0}, 1.2f},  {0.125, true, {0, 0}, pressMid}, {0.25, true, {0, 0}, 1},
      {0.4, true, {0, 0}, 1},     {0.9, true, {1.5f, 2}, 1},       {1.4, true, {3, 4}, 1},
      {1.55, true, {3, 4}, tapMid}, {1.7, true, {3, 4}, 0.8f},     {2.075, true, {3, 4}, 0.8f},
      {2.125, false, {3, 4}, 0.8f}, {4.575, false, {3, 4}, 0.8f},  {4.6, true, {0, 0}, 1.2f},
      {4.6 + 0.9, true, {1.5f, 2}, 1}, {9.2 + 1.4, true, {3, 4}, 1},
  };
  until(0.5);
  const double t0 = engine->time();
  for (const Sample& s : samples) {
    until(t0 + s.t);
    SCOPED_TRACE(testing::Message() << "at " << s.t);
    EXPECT_EQ(visible(), s.shown);
    EXPECT_NEAR(where().x, s.at.x, 1e-3f);
    EXPECT_NEAR(where().y, s.at.y, 1e-3f);
    EXPECT_NEAR(hint->localScale().x, s.scale, 1e-3f);
  }
  // The hand itself never moves inside the hint object.
  EXPECT_EQ(hand->anchoredPosition(), (Vec2{40, -50}));
  EXPECT_EQ(hand->localScale(), Vec3::one());
}

INSTANTIATE_TEST_SUITE_P(Modes, HintCycle, testing::Values(CycleCase{"World", false}, CycleCase{"Local", true}),
                         [](const testing::TestParamInfo<CycleCase>& info) { return std::string(info.param.name); });

TEST_F(HelpTest, StopDuringTheDelayShowsNothing) {
  help->ShowHelp({0, 0, 0}, {3, 4, 0}, 1.0f);
  until(0.5);
  help->StopHelp();
  // These 400 frames make 10 s, more than two whole cycles, so a request that survived the stop
  // would show itself.
  for (int i = 0; i < 10 * 40; ++i) {
    frames(1, dt);
    ASSERT_FALSE(visible()) << "frame " << i;
  }
  EXPECT_FALSE(help->isInvoking("ShowHelp"));
}

TEST_F(HelpTest, StopMidCycleHidesAtOnceAndResetsTheScaleWhereverTheHintIs) {
  // The four times fall in the press, the move, the tap and the hidden pause, so each phase is
  // interrupted once.
  for (double stopAt : {0.1, 0.9, 1.55, 3.0}) {
    SCOPED_TRACE(stopAt);
    help->ShowHelp({0, 0, 0}, {3, 4, 0}, 0.0f);
    const double t0 = engine->time();
    until(t0 + stopAt);
    const Vec3 at = hint->position();
    help->StopHelp();
    EXPECT_FALSE(visible());
    EXPECT_EQ(hint->localScale(), Vec3::one());
    EXPECT_EQ(hint->position(), at);  // stays where the move had taken it
    // Ten more seconds would bring in a leftover tween or a next cycle if the stop had missed one.
    until(t0 + stopAt + 10);
    EXPECT_FALSE(visible());
    EXPECT_EQ(hint->position(), at);
    EXPECT_EQ(hint->localScale(), Vec3::one());
  }
}

TEST_F(HelpTest, ReplayRepeatsTheLatestRequest) {
  help->ShowHelp({0, 0, 0}, {3, 4, 0}, 0.0f, true);
  until(1.0);
  help->StopHelp();
  // This overload takes only a delay and reuses the start, end and space of the last full request,
  // which StopHelp therefore must not erase.
  help->ShowHelp(0.25f);
  EXPECT_TRUE(help->showing());
  const double t0 = engine->time();
  until(t0 + 0.25);
  EXPECT_TRUE(visible());
  EXPECT_NEAR(hint->localPosition().x, 0, 1e-4f);  // local, as asked the first time
  until(t0 + 0.25 + 1.4);
  EXPECT_NEAR(hint->localPosition().x, 3, 1e-3f);
  EXPECT_NEAR(hint->localPosition().y, 4, 1e-3f);
}

TEST_F(HelpTest, BetweenObjectsTheEndKeepsTheTargetsDepth) {
  // The start is From plus the whole offset, (1.5, 2.25, 5). The end is To plus x and y only, (-1,
  // 0, 5). An offset z of 2 puts both ends at depth 5, so the distance is purely in x and y.
  help->ShowHelp(object("From"), object("To"), {0.5f, 0.25f, 2}, {1, -1, 99});
  EXPECT_EQ(help->startPos(), (Vec3{1.5f, 2.25f, 5}));
  EXPECT_EQ(help->endPos(), (Vec3{-1, 0, 5}));  // the z of toOffset is ignored
  EXPECT_FALSE(help->local());
  until(0.975);
  EXPECT_FALSE(visible());  // one second of delay
  until(1.025);
  EXPECT_TRUE(visible());
  EXPECT_NEAR(hint->position().x, 1.5f, 1e-3f);
  // d = |(-2.5, -2.25, 0)|, so the move ends 0.4 + d / 5 after the start.
  const double d = std::sqrt(2.5 * 2.5 + 2.25 * 2.25);
  // Here d is about 3.36, so the move takes about 0.67 s and ends near 2.07; the extra 0.05 s
  // steps past its last frame.
  until(1.0 + 0.4 + d / 5 + 0.05);
  EXPECT_NEAR(hint->position().x, -1, 1e-3f);
  EXPECT_NEAR(hint->position().y, 0, 1e-3f);
  EXPECT_NEAR(hint->position().z, 5, 1e-3f);

  help->StopHelp();
  help->ShowHelp(nullptr, object("To"), {}, {});  // an object that is gone: nothing
  until(engine->time() + 3);
  EXPECT_FALSE(visible());
}

TEST_F(HelpTest, BlinkTwiceEveryThreeSecondsWhereTheHintStands) {
  const Vec3 at = hint->position();
  help->ShowBlinkHelp(0.5f);
  // After the delay of 0.5 the hand shows from 0.6 to 0.8 and from 1.0 to 1.2, and the pair
  // repeats every 3 s: 3.6 to 3.8, 4.0 to 4.2, and so on.
  expectVisibility({{0.575, false}, {0.625, true}, {0.775, true}, {0.825, false}, {0.975, false},
                    {1.025, true}, {1.175, true}, {1.225, false}, {3.575, false}, {3.625, true},
                    {4.175, true}, {4.225, false}, {6.625, true}, {7.175, true}, {7.225, false}});
  EXPECT_EQ(hint->position(), at);
  EXPECT_EQ(hint->localScale(), Vec3::one());
  help->StopHelp();
  EXPECT_FALSE(help->isInvoking("ShowBlinkHelp"));
  // The stop comes at 7.225, so these samples fall at 9.625 and 10.025, inside the two flashes of
  // the pair due from 9.6.
  expectVisibility({{2.4, false}, {2.8, false}});  // when the next pair would have shown
}

TEST_F(HelpTest, BackAndForthMovesFor4_8sHides0_4sLaterAndStartsAgain2sAfter) {
  // The target is in local units and the last argument is the length of one leg. Four legs of 1.2
  // s run from 0.5 to 5.3, the hand hides at 5.7 and the next run starts at 7.7, so everything
  // repeats after 7.2 s.
  help->ShowBackNForthHelp({110, 20, 0}, 0.5f, 1.2f);
  struct Sample {
    double t;
    bool shown;
    float x;
  };
  // Starts from (10, 20); legs of 1.2 s: there, back, there, back.
  const std::vector<Sample> samples = {
      {0.475, false, 10}, {0.5, true, 10},   {1.1, true, 60},  {1.7, true, 110}, {2.3, true, 60},
      {2.9, true, 10},    {4.1, true, 110},  {5.3, true, 10},  {5.675, true, 10}, {5.725, false, 10},
      {7.675, false, 10}, {7.7, true, 10},   {8.3, true, 60},  {12.5, true, 10},  {12.925, false, 10},
  };
  const double t0 = engine->time();
  for (const Sample& s : samples) {
    until(t0 + s.t);
    SCOPED_TRACE(testing::Message() << "at " << s.t);
    EXPECT_EQ(visible(), s.shown);
    EXPECT_NEAR(hint->localPosition().x, s.x, 1e-2f);
    EXPECT_NEAR(hint->localPosition().y, 20, 1e-3f);
  }
  help->StopHelp();
  expectVisibility({{5, false}, {10, false}});
  EXPECT_FALSE(help->isInvoking("ShowBackNForthHelp"));
}

TEST_F(HelpTest, StopCancelsEveryKindAndTheHandsOwnTweens) {
  help->ShowHelp({0, 0, 0}, {3, 4, 0}, 0.2f);
  help->ShowBlinkHelp(0.3f);
  help->ShowBackNForthHelp({50, 50, 0}, 0.4f, 1);
  // This tween is started by the test and not by the hint, and lasts 5 s, so it is still running
  // when the stop has to cancel it.
  pf::tween::alpha(hand, 0.5f, 5);
  until(1.0);
  help->StopHelp();
  EXPECT_FALSE(help->showing());
  EXPECT_FALSE(visible());
  for (const char* m : {"ShowHelp", "ShowBlinkHelp", "ShowBackNForthHelp"}) EXPECT_FALSE(help->isInvoking(m)) << m;
  EXPECT_FALSE(pf::tween::isTweening(hint));
  EXPECT_FALSE(pf::tween::isTweening(hand));
  expectVisibility({{2, false}, {6, false}});
}

TEST_F(HelpTest, ARunThatStartsAfterStopDoesNothing) {
  help->ShowBlinkHelp(0.5f);
  help->StopHelp();
  // StopHelp cancels pending calls, but a run may still be entered after it. Each run therefore
  // has to find its request still on before it shows anything.
  pf::callMethod(*help, "ShowBlinkHelp");  // as a late named call would
  pf::callMethod(*help, "ShowHelp");
  pf::callMethod(*help, "ShowBackNForthHelp");
  // A blink started now would be in its second flash, 0.5 to 0.7, at the first sample.
  expectVisibility({{0.65, false}, {3.0, false}});
}

TEST_F(HelpTest, SceneEventsReachTheRequestsWithADelay) {
  // With a number the name reaches the request, which schedules a run; without one, as in the test
  // above, it reaches the run itself.
  EXPECT_TRUE(pf::callMethod(*help, "ShowBlinkHelp", 0.5f));
  EXPECT_TRUE(help->showing());
  expectVisibility({{0.575, false}, {0.625, true}});
  EXPECT_TRUE(pf::callMethod(*help, "StopHelp"));
  EXPECT_FALSE(visible());
}

}  // namespace
}  // namespace kitchen::test
