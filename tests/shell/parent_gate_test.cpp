/*
 * Drives the parental gate that stands between the game and its outside links, mostly by pressing
 * its panel through the input queue. A request to leave raises the gate, which freezes scaled time
 * and pauses audio. Holding the three named digits in order runs the stored callback; a wrong
 * digit, a cancel or the timeout only closes the gate. Either way the time scale and audio pause
 * go back to what they were. Since scaled time stands still, the helpers measure holds in unscaled
 * time. A gate must be closed before the next ask, as a second request is refused while one is up.
 */
#include "shell/ParentGate.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/audio/audio_source.hpp"
#include "platform/services/settings.hpp"
#include "platform/ui/input.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/text.hpp"
#include "shell/MoreGamesScript.hpp"
#include "shell/SettingsButton.hpp"
#include "shell/DialogsScript.hpp"
#include "shell/StoreLinks.hpp"
#include "shell/shell_fixture.hpp"

namespace kitchen::test {
namespace {

class ParentGateTest : public ShellTestBase {
 protected:
  void SetUp() override {
    ShellTestBase::SetUp();
    gateOn();
  }
  static void gateOn() { pf::Settings::setDeployment(ParentGate::kEnabledKey, std::int64_t{1}); }

  // The scene with every way out: the dialogs, the bar and the more-games corner.
  void ready() {
    ASSERT_TRUE(engine->scenes().loadNow("ShellTest"));
    run(0.6);
  }
  ParentGate* gate() { return ParentGate::shown(); }
  static std::vector<std::string> urls() { return events("url", "address"); }

  Vec2 pixelOf(GameObject* o) {
    const Vec3 s = pf::worldToScreen(o->position());
    return pf::screenToPixel({s.x, s.y});
  }
  Vec2 keyPixel(int digit) { return pixelOf(object("ParentGate/Panel/Keys/Key" + std::to_string(digit))); }
  pf::Input& input() { return engine->service<pf::Input>(); }
  // Unscaled time of the latest ask. The endings are lambdas built before their loop starts, so
  // they read the time from here when they run.
  double asked_ = 0;

  // Pointer down at px, `seconds` of frames, pointer up, a frame.
  void hold(Vec2 px, double seconds) {
    // A frame follows the press and another the release, so that each event is handled before the
    // next is queued. The wait is unscaled because an open gate holds the time scale at 0.
    input().queueDown(px);
    frames(1, dt);
    untilUnscaled(engine->unscaledTime() + seconds);
    input().queueUp(px);
    frames(1, dt);
  }
  void holdKey(int digit, double seconds = 1.0) { hold(keyPixel(digit), seconds); }
  // What a grown-up does: hold each named number in turn.
  void answerRight() {
    ASSERT_NE(gate(), nullptr);
    // Copied before the first hold, as the gate closes once the last digit is accepted. The
    // assertion above returns from this helper rather than use a null gate.
    const std::vector<int> digits = gate()->answer();
    for (int d : digits) holdKey(d);
  }
  // Finds the lowest digit that is not the first of the answer: 1 if the answer starts with 0,
  // otherwise 0. The -1 is out of reach, since 0 and 1 cannot both equal that digit.
  int wrongDigit() {
    for (int d = 0; d < 10; ++d)
      if (d != gate()->answer()[0]) return d;
    return -1;
  }
};

// Every way out of the game, from the button a child would press.
struct WayOut {
  const char* name;
  std::function<void(ParentGateTest&)> press;
  const char* address;
};

class ParentGateWays : public ParentGateTest {
 protected:
  std::vector<WayOut> waysOut() {
    return {
        {"rate dialog", [](ParentGateTest&) { pf::findComponent<DialogsScript>("Dialogs")->RateClicked(); },
         "market://details?id=org.example.cookiekitchen"},
        {"social page", [](ParentGateTest&) { pf::findComponent<SettingsButton>("NavBar")->FBLikeClicked(); },
         "fb://page/1234567890"},
        {"more-games corner", [](ParentGateTest&) { pf::findComponent<MoreGamesScript>("MoreGames")->MoreGamesClicked(); },
         "https://store.example.org/store/search?q=pub:Example%20Kitchen%20Studio"},
        {"a more-games game", [](ParentGateTest&) { pf::findComponent<MoreGamesScript>("MoreGames")->GameClicked("links.game.2"); },
         "market://details?id=org.example.candyworkshop"},
    };
  }
};

TEST_F(ParentGateWays, EveryWayOutWaitsForTheGateAndTheRightAnswerOpensExactlyItsLink) {
  ready();
  for (const WayOut& w : waysOut()) {
    SCOPED_TRACE(w.name);
    // Cleared for each way out, so the exact comparison below also fails on a second opening or on
    // an address left from the previous round.
    pf::Events::clear();
    w.press(*this);
    frames(1, dt);
    ASSERT_NE(gate(), nullptr);
    EXPECT_TRUE(urls().empty());
    EXPECT_EQ(pf::Time::timeScale(), 0.0f);
    EXPECT_TRUE(pf::AudioListener::paused());
    answerRight();
    frames(1, dt);
    EXPECT_EQ(gate(), nullptr);
    EXPECT_EQ(urls(), std::vector<std::string>{w.address});
    EXPECT_EQ(pf::Time::timeScale(), 1.0f);
    EXPECT_FALSE(pf::AudioListener::paused());
  }
}

TEST_F(ParentGateWays, WithTheGateOffEveryWayOutOpensAtOnce) {
  ready();
  // Set after the scene is up, so the gate has to look at the setting when asked. No frame runs
  // before the checks: the link must open within the press itself.
  pf::Settings::setDeployment(ParentGate::kEnabledKey, std::int64_t{0});
  for (const WayOut& w : waysOut()) {
    SCOPED_TRACE(w.name);
    pf::Events::clear();
    w.press(*this);
    EXPECT_EQ(gate(), nullptr);
    EXPECT_EQ(urls(), std::vector<std::string>{w.address});
  }
}

// A child's ways of pressing, on a seeded generator: none of them gets through.
TEST_F(ParentGateTest, NoChildLikeTappingEverPasses) {
  ready();
  struct Try {
    const char* name;
    std::function<void(std::mt19937&)> act;  // one move of the child's
  };
  auto screenW = [] { return static_cast<float>(pf::Screen::width()); };
  auto screenH = [] { return static_cast<float>(pf::Screen::height()); };
  const std::vector<Try> tries = {
      {"random quick taps anywhere",
       [&](std::mt19937& r) {
         std::uniform_real_distribution<float> x(0, screenW()), y(0, screenH());
         hold({x(r), y(r)}, 0.1);
       }},
      {"random quick taps on the keys",
       [&](std::mt19937& r) { holdKey(std::uniform_int_distribution<int>(0, 9)(r), 0.2); }},
      {"holding the first key", [&](std::mt19937&) { holdKey(1, 2.0); }},
      {"holding every key in turn",
       [&](std::mt19937&) {
         // A hold looks up a key object of the panel, so the gate is checked first; an earlier
         // wrong digit may have closed it.
         for (int d : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0})
           if (gate()) holdKey(d, 1.5);
       }},
      {"holding random keys",
       [&](std::mt19937& r) { holdKey(std::uniform_int_distribution<int>(0, 9)(r), 1.0 + (r() % 100) / 50.0); }},
      {"sliding a held finger over every key",
       [&](std::mt19937&) {
         // One press with no release while the finger moves. The up event goes in at the last key
         // visited, where the finger is.
         input().queueDown(keyPixel(1));
         frames(1, dt);
         Vec2 at = keyPixel(1);
         for (int d : {2, 3, 4, 5, 6, 7, 8, 9, 0}) {
           if (!gate()) break;  // its time ran out under the finger
           input().queueMove(at = keyPixel(d));
           frames(20, dt);
         }
         input().queueUp(at);
         frames(1, dt);
       }},
  };
  // One seeded generator runs through all the tries, so reordering them or changing the rounds
  // changes the later moves. Random holds could hit the three digits by luck; fixed seeds keep the
  // outcome the same from run to run.
  std::mt19937 child(20261225);
  int opened = 0;
  for (const Try& t : tries) {
    SCOPED_TRACE(t.name);
    for (int round = 0; round < 25; ++round) {
      engine->seed(static_cast<std::uint32_t>(1000 + round));
      pf::Events::clear();
      ParentGate::ask([&] { ++opened; });
      frames(1, dt);
      ASSERT_NE(gate(), nullptr);
      // The child goes on until the gate closes on them.
      const double until = engine->unscaledTime() + ParentGate::kTimeoutSeconds + 1;
      while (gate() && engine->unscaledTime() < until) t.act(child);
      EXPECT_EQ(gate(), nullptr);
      EXPECT_EQ(opened, 0);
      EXPECT_TRUE(urls().empty());
      EXPECT_EQ(pf::Time::timeScale(), 1.0f);
      EXPECT_FALSE(pf::AudioListener::paused());
    }
  }
}

// The gate puts back what it found: asked from a frozen, silent game it
// leaves the game frozen and silent.
TEST_F(ParentGateTest, TimeoutAndWrongAnswersOpenNothingAndRestoreThePauseState) {
  ready();
  struct Ending {
    const char* name;
    std::function<void()> act;
    double closesAfter;  // unscaled seconds from the ask, at the latest
  };
  // closesAfter bounds the whole ending, counted from the ask: three one-second holds fit in 3.5,
  // and the check adds 0.1 of slack. The third hold repeats a[0], which is wrong there because the
  // digits differ.
  const std::vector<Ending> endings = {
      {"no answer", [this] { untilUnscaled(asked_ + ParentGate::kTimeoutSeconds + 0.05); }, 15.05},
      {"a wrong first number", [this] { holdKey(wrongDigit()); }, 1.2},
      {"two right, then a wrong one",
       [this] {
         const std::vector<int> a = gate()->answer();
         holdKey(a[0]);
         holdKey(a[1]);
         holdKey(a[0]);
       },
       3.5},
      {"the cross", [this] { tap("ParentGate/Panel/Close"); }, 0.1},
      {"a tap beside the panel", [this] { hold({5, 5}, 0.05); }, 0.1},
      {"the back key",
       [this] {
         input().queueKey("Escape");
         frames(2, dt);
       },
       0.1},
  };
  struct Before {
    float timeScale;
    bool audioPaused;
  };
  // The 0.5 tells putting back the found value from resetting to 1, and the 0 with paused audio
  // tells it from simply resuming the game.
  for (const Before& before : {Before{1, false}, Before{0, true}, Before{0.5f, false}}) {
    for (const Ending& e : endings) {
      SCOPED_TRACE(std::string(e.name) + " from time scale " + std::to_string(before.timeScale));
      pf::Events::clear();
      pf::Time::setTimeScale(before.timeScale);
      pf::AudioListener::setPause(before.audioPaused);
      int opened = 0;
      const double asked = asked_ = engine->unscaledTime();
      ParentGate::ask([&] { ++opened; });
      frames(1, dt);
      ASSERT_NE(gate(), nullptr);
      // Waiting until 0.1 s before the limit catches a gate that gives up early; the ending itself
      // then covers the rest.
      if (std::string(e.name) == "no answer") {
        untilUnscaled(asked + ParentGate::kTimeoutSeconds - 0.1);
        EXPECT_NE(gate(), nullptr) << "closed before its time";
      }
      e.act();
      EXPECT_EQ(gate(), nullptr);
      EXPECT_LE(engine->unscaledTime() - asked, e.closesAfter + 0.1);
      // One more frame lets a delayed callback, link or scene load show itself. For the back key,
      // no scene event and no quit mean the press stayed with the gate.
      frames(1, dt);
      EXPECT_EQ(opened, 0);
      EXPECT_TRUE(urls().empty());
      EXPECT_EQ(pf::Events::ofKind("scene").size(), 0u);
      EXPECT_FALSE(engine->quitRequested());
      EXPECT_EQ(pf::Time::timeScale(), before.timeScale);
      EXPECT_EQ(pf::AudioListener::paused(), before.audioPaused);
    }
  }
}

TEST_F(ParentGateTest, AGrownUpPassesInAFewSecondsAndOnPassRunsOnce) {
  ready();
  int opened = 0;
  const double asked = engine->unscaledTime();
  ParentGate::ask([&] { ++opened; });
  // A second ask while the first is up is turned down.
  ParentGate::ask([&] { opened += 100; });
  frames(1, dt);
  answerRight();
  // The extra frames give a repeated callback time to show. A total of 1 rules out both that and
  // the second ask, which would add 100.
  frames(30, dt);
  EXPECT_EQ(opened, 1);
  EXPECT_LT(engine->unscaledTime() - asked, 4.0);
}

TEST_F(ParentGateTest, TheNumbersAreThreeDifferentDigitsNamedInWords) {
  ready();
  for (std::uint32_t seed : {1u, 2u, 3u, 77u}) {
    engine->seed(seed);
    ParentGate::ask([] {});
    frames(1, dt);
    ASSERT_NE(gate(), nullptr);
    const std::vector<int> a = gate()->answer();
    ASSERT_EQ(a.size(), 3u);
    EXPECT_TRUE(a[0] != a[1] && a[1] != a[2] && a[0] != a[2]);
    const std::string shown = component<pf::Text>("ParentGate/Panel/Numbers")->getText();
    EXPECT_EQ(shown, ParentGate::spoken(a));
    EXPECT_EQ(shown.find_first_of("0123456789"), std::string::npos) << shown;
    // Closed before the next seed, because an ask while a gate is up is turned down and the old
    // digits would be read again.
    gate()->Close();
    frames(1, dt);
  }
  EXPECT_EQ(ParentGate::spoken({7, 2, 0}), "seven, two, zero");
}

}  // namespace
}  // namespace kitchen::test
