// The baking station played through its scene file on the headless clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "interaction/Help.hpp"
#include "interaction/Item.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "stations/baking_fixture.hpp"

namespace kitchen::test {
namespace {

using pf::GameObject;
using pf::Vec3;

constexpr const char* kTray = "Stage/OvenUnit/CookiesTray";
constexpr const char* kHeatKnobOven = "Stage/OvenUnit/HeatKnobOven";

float bakedAlpha(const GameObject* group) { return group->getComponents<pf::Image>().back()->color.a; }
float alphaOf(const std::string& path) { return BakingTest::imageOf(path)->color.a; }

// ---- Which cookies ride on the tray ----

struct TrayCase {
  const char* flavour;  // "" stores nothing
  const char* shape;
  const char* shown;  // flavour/shape group that must be active
};

TEST_F(BakingTest, TheTrayShowsTheCookieGroupOfTheStoredFlavourAndShape) {
  for (const TrayCase& c : std::vector<TrayCase>{{"Mint", "Star", "Mint/Star"},
                                                 {"", "", "Plain/Circle"},
                                                 {"Chocolate", "", "Chocolate/Circle"},
                                                 {"Strawberry", "Gingerman", "Strawberry/Gingerman"}}) {
    SCOPED_TRACE(c.shown);
    pf::Settings::openInMemory();
    openBaking(c.flavour, c.shape);
    GameObject* tray = object(kTray);
    int active = 0;
    for (int f = 0; f < tray->childCount(); ++f)
      for (int s = 0; s < tray->child(f)->childCount(); ++s) active += tray->child(f)->child(s)->activeSelf();
    EXPECT_EQ(active, 1);
    EXPECT_TRUE(tray->find(c.shown)->activeSelf());
    EXPECT_EQ(station()->cookies.get(), tray->find(c.shown));
    EXPECT_EQ(bakedAlpha(tray->find(c.shown)), 0.0f);  // raw until baked
  }
}

// ---- The way in: lid, tray, lid ----

TEST_F(BakingTest, TheHintLeadsFromTheLidToTheTrayToTheOvenToTheLidToTheKnob) {
  openBaking("Mint", "Star");
  BakingScene* s = station();
  Help* help = component<Help>("Canvas/Hint");
  GameObject* hint = object("Canvas/Hint");
  auto expectHintAt = [&](const GameObject* target) {
    const Vec3 d = hint->position() - (target->position() - Vec3{0.5f, 0.5f, 0});
    EXPECT_NEAR(std::hypot(d.x, d.y), 0, 1e-3) << target->path();
  };
  GameObject* openDoor = object("Stage/OvenUnit/LidClose/OpenDoor");
  expectHintAt(openDoor);
  run(0.8);
  EXPECT_FALSE(help->hand()->activeSelf());  // the blink waits 0.75 s, then 0.1 s more
  run(0.1);
  EXPECT_TRUE(help->hand()->activeSelf());

  tapBound("BakingScene.OpenLid");
  EXPECT_FALSE(openDoor->activeInHierarchy());
  EXPECT_TRUE(object("Stage/OvenUnit/LidOpen")->activeSelf());
  EXPECT_FALSE(help->showing());
  Item* tray = s->cookiesTray;
  EXPECT_FALSE(tray->canDrag);
  run(1.4);
  EXPECT_FALSE(tray->canDrag);  // still sliding: 0.7 s wait and 0.75 s of slide
  run(0.1);
  EXPECT_TRUE(tray->canDrag);
  EXPECT_NEAR(tray->gameObject()->localPosition().x, 0, 1e-3);
  EXPECT_NEAR(tray->startPosition.x, 0, 1e-3);
  const Vec3 trayAt = tray->gameObject()->position(), ovenAt = s->oven->position();
  EXPECT_NEAR(help->startPos().x, trayAt.x - 0.5f, 1e-3);
  EXPECT_NEAR(help->startPos().y, trayAt.y - 0.5f, 1e-3);
  EXPECT_NEAR(help->endPos().x, ovenAt.x - 0.5f, 1e-3);
  EXPECT_NEAR(help->endPos().y, ovenAt.y - 0.75f, 1e-3);
  EXPECT_TRUE(help->showing());

  // Dropped short of the oven: back home with a plop and no hint.
  const pf::Vec2 from = pixelOf(tray->gameObject());
  drive("[{\"drag\": " + at(from) + ", \"to\": " + at({from.x + 150, from.y}) + ", \"seconds\": 0.3}]");
  EXPECT_GE(soundTime("Sounds/itemdrop"), 0);
  EXPECT_FALSE(help->showing());
  EXPECT_NEAR(tray->gameObject()->localPosition().x, 0, 1e-3);

  drive(R"([{"drag": {"name": "CookiesTray"}, "to": {"name": "Oven"}, "seconds": 0.5, "release": false}])");
  EXPECT_FALSE(tray->canDrag);
  EXPECT_EQ(tray->gameObject()->parent(), object("Stage/OvenUnit"));
  GameObject* closeDoor = object("Stage/OvenUnit/LidOpen/CloseDoor");
  EXPECT_FALSE(closeDoor->activeSelf());
  run(0.55);
  EXPECT_NEAR(tray->gameObject()->localPosition().x, -7, 1e-3);
  EXPECT_NEAR(tray->gameObject()->localPosition().y, -85, 1e-3);
  EXPECT_NEAR(tray->gameObject()->localScale().y, 0.14f, 1e-4);
  EXPECT_TRUE(closeDoor->activeSelf());
  expectHintAt(closeDoor);
  drive(R"([{"up": {"name": "CookiesTray"}}])");  // a release after the tray went in is ignored
  EXPECT_NEAR(tray->gameObject()->localPosition().y, -85, 1e-3);

  auto* knobButton = component<pf::Button>(kHeatKnobOven);
  EXPECT_FALSE(knobButton->enabled());
  tapBound("BakingScene.CloseLid");
  EXPECT_FALSE(object("Stage/OvenUnit/LidOpen")->activeSelf());
  EXPECT_TRUE(object("Stage/OvenUnit/LidClose")->activeSelf());
  EXPECT_TRUE(knobButton->enabled());
  expectHintAt(object(kHeatKnobOven));

  tapBound("BakingScene.HeatKnobClicked");
  EXPECT_TRUE(object("Canvas/KnobSettings")->activeSelf());
  EXPECT_FALSE(help->showing());
  EXPECT_TRUE(dragsOn("HeatKnob"));
  EXPECT_FALSE(dragsOn("TimeKnob"));

  std::vector<std::string> heard = sounds();
  heard.erase(std::remove(heard.begin(), heard.end(), "one-shot Sounds/button"), heard.end());
  EXPECT_EQ(heard, (std::vector<std::string>{"one-shot Sounds/lidopen", "play Sounds/itemin", "one-shot Sounds/itempick",
                                             "one-shot Sounds/itemdrop", "one-shot Sounds/itempick",
                                             "one-shot Sounds/itemdrop", "one-shot Sounds/lidclose",
                                             "one-shot Sounds/knob"}));
}

TEST_F(BakingTest, OnlyAContactWithTheOvenTakesTheTray) {
  openBaking();
  GameObject* table = engine->createObject("Table");
  station()->ItemOnTriggerEnter(table);
  run(0.6);
  EXPECT_FALSE(object("Stage/OvenUnit/LidOpen/CloseDoor")->activeSelf());
  EXPECT_NEAR(object(kTray)->localScale().x, 1, 1e-6);
}

// ---- The knobs ----

struct KnobCase {
  const char* knob;
  float dx, dy;  // where the finger ends, from the knob's middle (y up)
  float z;       // the knob's local angle afterwards
  bool set;
};

TEST_F(BakingTest, AKnobFollowsTheFingerOutsideTheUpperLeftAndSnapsToItsMark) {
  const std::vector<KnobCase> cases = {
      {"HeatKnob", -100, 50, 0, false},         // up and to the left: nothing moves
      {"HeatKnob", 100, 0, 259.86f, false},     // right: turned, not set
      {"HeatKnob", 0, -100, 169.86f, false},    // straight below: past the mark
      {"HeatKnob", -100, 0, 90, true},          // level to the left: 79.86, set
      {"HeatKnob", -100, -17.6f, 90, true},     // 10 degrees below left: 89.84, set
      {"HeatKnob", -100, -21.3f, 91.88f, false},  // 12 degrees below left: 91 is above the mark
      {"TimeKnob", -100, 50, 0, false},
      {"TimeKnob", 70, -70, 214.86f, false},    // lower right
      {"TimeKnob", 2, -100, 171.01f, false},    // just right of below: under the mark but on the right
      {"TimeKnob", -70, -70, 180, true},        // lower left: 124.86, set
      {"TimeKnob", -100, 0, 180, true},         // level left: 79.86, set
  };
  for (const KnobCase& c : cases) {
    SCOPED_TRACE(std::string(c.knob) + " to " + std::to_string(c.dx) + ", " + std::to_string(c.dy));
    openBaking();
    openCloseUp();
    const bool time = std::string(c.knob) == "TimeKnob";
    if (time) turn("HeatKnob", -100, 0);
    turn(c.knob, c.dx, c.dy);
    EXPECT_NEAR(localZ(kPanel + std::string(c.knob)), c.z, 0.02);
    EXPECT_EQ(dragsOn(c.knob), !c.set);
    // The time knob set is the start of the bake; the heat knob hands over to it.
    EXPECT_EQ(object("Stage/Progressbar")->activeSelf(), time && c.set);
    EXPECT_EQ(object(std::string(kPanel) + "TimeKnobHelp")->activeSelf(), time != c.set);
  }
}

TEST_F(BakingTest, TheTimeKnobWaitsForTheHeatKnobAndEachStopsOnceSet) {
  openBaking();
  openCloseUp();
  turn("TimeKnob", -70, -70);
  EXPECT_EQ(localZ(std::string(kPanel) + "TimeKnob"), 0);
  EXPECT_TRUE(object(std::string(kPanel) + "HeatKnobHelp")->activeSelf());

  turn("HeatKnob", -100, -10);
  EXPECT_FALSE(object(std::string(kPanel) + "HeatKnobHelp")->activeSelf());
  EXPECT_TRUE(object(std::string(kPanel) + "TimeKnobHelp")->activeSelf());
  turn("HeatKnob", 100, 0);  // set: it no longer turns
  EXPECT_EQ(localZ(std::string(kPanel) + "HeatKnob"), 90);

  turn("TimeKnob", -70, -70);
  EXPECT_EQ(localZ(std::string(kPanel) + "TimeKnob"), 180);
  EXPECT_FALSE(object("Canvas/KnobSettings")->activeSelf());
  EXPECT_EQ(localZ(kHeatKnobOven), 90);
  EXPECT_EQ(localZ("Stage/OvenUnit/TimeKnobOven"), 180);
}

TEST_F(BakingTest, TheHintStillShowingDecidesWhichKnobWasSetNotItsName) {
  openBaking();
  openCloseUp();
  object(std::string(kPanel) + "HeatKnobHelp")->setActive(false);
  turn("HeatKnob", -100, 0);
  EXPECT_EQ(localZ(std::string(kPanel) + "HeatKnob"), 90);  // the heat mark, by name
  EXPECT_TRUE(object("Stage/Progressbar")->activeSelf());    // but taken for the time knob: baking
  EXPECT_FALSE(dragsOn("TimeKnob"));
}

// ---- Baking and after ----

TEST_F(BakingTest, TheBakeLastsTenSecondsThenTheBakedTrayComesOutAndNextLeadsToDecoration) {
  openBaking("Mint", "Star");
  openCloseUp();
  turn("HeatKnob", -100, 0);
  const double t0 = turn("TimeKnob", -70, -70);  // set as the finger got there
  GameObject* group = object(kTray)->find("Mint/Star");
  GameObject* filler = object("Stage/Progressbar/Window/Filler");
  const std::string segments = "Stage/OvenUnit/HeatBar/Segments/Segment";
  EXPECT_NEAR(soundTime("Sounds/oven"), t0, kDt);

  until(t0 + 0.35);  // lamps light a quarter second apart
  EXPECT_EQ(alphaOf(segments + "1"), 1);
  EXPECT_EQ(alphaOf(segments + "2"), 1);
  EXPECT_LT(alphaOf(segments + "3"), 1);
  until(t0 + 5);
  EXPECT_EQ(alphaOf("Stage/OvenUnit/HeatLayer"), 1);
  EXPECT_NEAR(bakedAlpha(group), 0.5f, 0.02f);
  EXPECT_LT(filler->position().x, 0);
  until(t0 + 9.9);
  EXPECT_TRUE(object("Stage/Progressbar")->activeSelf());
  EXPECT_LT(soundTime("Sounds/ding"), 0);

  until(t0 + 10.05);
  EXPECT_FALSE(object("Stage/Progressbar")->activeSelf());
  EXPECT_NEAR(filler->position().x, 0, 1e-4);
  EXPECT_EQ(bakedAlpha(group), 1);
  EXPECT_NEAR(soundTime("Sounds/ding"), t0 + 10, kDt);
  EXPECT_EQ(localZ(kHeatKnobOven), 0);
  EXPECT_EQ(localZ("Stage/OvenUnit/TimeKnobOven"), 0);
  until(t0 + 10.3);
  EXPECT_TRUE(object("Stage/OvenUnit/LidOpen")->activeSelf());
  EXPECT_FALSE(object("Stage/OvenUnit/LidClose")->activeSelf());
  until(t0 + 10.5);  // the last lamp goes at once, the first 0.6 s later
  EXPECT_EQ(alphaOf(segments + "5"), 0);
  EXPECT_NEAR(alphaOf(segments + "1"), 1, 1e-3);
  EXPECT_EQ(alphaOf("Stage/OvenUnit/HeatLayer"), 0);
  until(t0 + 11.25);
  GameObject* tray = object(kTray);
  EXPECT_NEAR(tray->localPosition().y, -362, 1e-3);
  EXPECT_NEAR(tray->localScale().y, 1, 1e-5);
  EXPECT_NEAR(soundTime("Sounds/chime"), t0 + 10.25 + 0.3 + 0.651, kDt);
  EXPECT_EQ(alphaOf(segments + "1"), 0);

  GameObject* next = object("Canvas/NavCorner/NavBar/Front/Next");
  until(t0 + 12.15);
  EXPECT_FALSE(next->activeSelf());
  until(t0 + 12.25);
  EXPECT_TRUE(next->activeSelf());
  EXPECT_GE(soundTime("Sounds/applause"), 0);
  EXPECT_FALSE(Constants::showAdOnLoad);

  // Nothing is left to bake: the open door and the oven's knob stay quiet.
  station()->CloseLid();
  EXPECT_TRUE(object("Stage/OvenUnit/LidOpen")->activeSelf());
  EXPECT_FALSE(component<pf::Button>(kHeatKnobOven)->enabled());

  tapBound("SettingsButton.NextClicked");
  EXPECT_EQ(Constants::sceneToLoad, "DressingScene");
  EXPECT_FALSE(Constants::showAdOnLoad);
  EXPECT_EQ(sceneLoads().back(), "LoadingScene (loading)");
}

}  // namespace
}  // namespace kitchen::test
