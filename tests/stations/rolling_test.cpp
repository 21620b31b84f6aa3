// The rolling and cutting station through its scene file: the roll's steps
// and progress, the pin's sound, the shape choice and the "Shape" setting,
// the four cuts and the way on to the oven.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "state/Constants.hpp"
#include "interaction/Help.hpp"
#include "platform/physics/colliders.hpp"
#include "platform/services/resources.hpp"
#include "platform/services/settings.hpp"
#include "platform/tween/tween_component.hpp"
#include "stations/rolling_fixture.hpp"

namespace kitchen::test {
namespace {

int soundEvents(const std::string& clip, const std::string& what) {
  int n = 0;
  for (const auto& e : pf::Events::ofKind("sound"))
    if (e.text("clip") == clip && e.text("what") == what) ++n;
  return n;
}

TEST_F(RollingTest, AFullRollIs303StepsAndTheFillerMovesOnlyOnTheGrowthSteps) {
  openStation("Mint");
  EXPECT_EQ(spriteOf(dough()), "GameImages/RollingDoughScene/Dough/Mint/1");
  EXPECT_FLOAT_EQ(station->progressOffset, 395.0f / (((1.3f - 1) / 0.003f) * 3));
  EXPECT_FLOAT_EQ(filler()->anchoredPosition().x, -395);
  // The first hint runs from where the hand stands to just below the dough's middle.
  auto* help = component<Help>("Canvas/Hint");
  EXPECT_NEAR(help->startPos().x, 0, 1e-5);  // the hand starts on the pin
  EXPECT_NEAR(help->startPos().y, pin()->position().y, 1e-5);
  EXPECT_NEAR(help->endPos().x, dough()->position().x - 0.5f, 1e-5);
  EXPECT_NEAR(help->endPos().y, dough()->position().y - 0.5f, 1e-5);
  EXPECT_TRUE(help->showing());

  Vec2 finger = pinOntoDough();
  ASSERT_TRUE(station->isCollidingWithDough);
  // The contact's own step grows the dough and moves the filler.
  EXPECT_FLOAT_EQ(dough()->localScale().x, 1.003f);
  EXPECT_FLOAT_EQ(filler()->anchoredPosition().x, -395 + station->progressOffset);
  int steps = 1, growth = 1, pictures = 0, fillerMoves = 1, fillerMovesOffGrowth = 0;
  float lastScale = dough()->localScale().x, lastFiller = filler()->anchoredPosition().x;
  std::vector<std::string> shown;
  while (station->frameCount < 4 && steps < 400) {
    wiggle(finger);
    ++steps;
    const float s = dough()->localScale().x, f = filler()->anchoredPosition().x;
    const bool grew = s > lastScale;
    if (grew) ++growth;
    if (s == 1.0f) {
      ++pictures;
      shown.push_back(spriteOf(dough()));
      EXPECT_EQ(dough()->localScale(), (Vec3{1, 1, 1}));
      EXPECT_EQ(dough()->size(), (Vec2{600, 420}));  // the picture's own size
    }
    if (f != lastFiller) (grew ? fillerMoves : fillerMovesOffGrowth)++;
    lastScale = s;
    lastFiller = f;
  }
  EXPECT_EQ(steps, 303);
  EXPECT_EQ(growth, 300);
  EXPECT_EQ(pictures, 3);
  EXPECT_EQ(fillerMoves, 300);
  EXPECT_EQ(fillerMovesOffGrowth, 0);
  EXPECT_NEAR(filler()->anchoredPosition().x, 0, 0.01);  // float sums, 300 of them
  EXPECT_EQ(shown, (std::vector<std::string>{"GameImages/RollingDoughScene/Dough/Mint/2",
                                              "GameImages/RollingDoughScene/Dough/Mint/3",
                                              "GameImages/RollingDoughScene/Dough/Mint/4"}));

  // The roll is done: the pin is locked at home and the bar is gone.
  auto* pinItem = pin()->getComponent<Item>();
  EXPECT_FALSE(pinItem->canDrag);
  EXPECT_EQ(pin()->parent(), at("Stage"));
  EXPECT_EQ(pin()->anchoredPosition(), (Vec2{pinItem->startPosition.x, pinItem->startPosition.y}));
  EXPECT_FALSE(at("Stage/ProgressBar")->activeSelf());

  // Steps asked for now change nothing.
  station->isCollidingWithDough = true;
  for (int i = 0; i < 5; ++i) station->FlattenDough();
  EXPECT_EQ(station->frameCount, 4);
  EXPECT_EQ(dough()->localScale(), (Vec3{1, 1, 1}));
  up(finger);
}

TEST_F(RollingTest, ThePinRollsOnlyOverTheDoughOneStepPerMovement) {
  openStation();
  // Carried about well away from the dough: nothing.
  Vec2 finger = carry(pin(), pixelOf(pin()) + Vec2{0, 40});
  for (int i = 0; i < 10; ++i) wiggle(finger);
  EXPECT_EQ(dough()->localScale().x, 1.0f);
  EXPECT_FALSE(station->isCollidingWithDough);

  // Onto the dough: the contact takes one step, every movement one more.
  finger = untilDough(finger);
  ASSERT_TRUE(station->isCollidingWithDough);
  EXPECT_FLOAT_EQ(dough()->localScale().x, 1.003f);
  for (int i = 0; i < 9; ++i) wiggle(finger);
  EXPECT_NEAR(dough()->localScale().x, 1.03f, 1e-5);

  // Let go over the dough: the pin goes home (the contact ends), and dragging it there later rolls nothing.
  up(finger);
  const float rolled = dough()->localScale().x;
  Vec2 again = carry(pin(), pixelOf(pin()) + Vec2{0, 30});
  for (int i = 0; i < 5; ++i) wiggle(again);
  EXPECT_EQ(dough()->localScale().x, rolled);
  up(again);
}

TEST_F(RollingTest, TheRollingSoundLoopsOnTheDoughAndStaysOffWhenTheContactEndsTheRoll) {
  openStation();
  const std::string rolling = "Sounds/rolling";
  Vec2 finger = pinOntoDough();
  ASSERT_NE(station->rollingPinAudio.get(), nullptr);
  EXPECT_TRUE(station->rollingPinAudio->getLoop());
  EXPECT_TRUE(station->rollingPinAudio->isPlaying());
  EXPECT_EQ(soundEvents("Sounds/itempick", "one-shot"), 1);

  // Off the dough and back: the same channel stops and plays again.
  const Vec2 away = finger + Vec2{0, 200};
  for (int i = 1; i <= 6; ++i) move(finger + (away - finger) * (i / 6.0f));
  EXPECT_FALSE(station->rollingPinAudio->isPlaying());
  for (int i = 1; i <= 6; ++i) move(away + (finger - away) * (i / 6.0f));
  EXPECT_TRUE(station->rollingPinAudio->isPlaying());
  const int plays = soundEvents(rolling, "play");
  EXPECT_EQ(plays, 2);

  // Roll up to one step short of the end, let go, and end the roll with a fresh contact.
  for (int i = 0; i < 400 && !(station->frameCount == 3 && dough()->localScale().x >= station->scaleToValue); ++i)
    wiggle(finger);
  ASSERT_EQ(station->frameCount, 3);
  up(finger);
  EXPECT_FALSE(station->rollingPinAudio->isPlaying());
  EXPECT_EQ(soundEvents("Sounds/itemdrop", "one-shot"), 1);
  const int before = soundEvents(rolling, "play");
  pinOntoDough();
  EXPECT_EQ(station->frameCount, 4);
  EXPECT_EQ(soundEvents(rolling, "play"), before);
  EXPECT_FALSE(station->rollingPinAudio->isPlaying());
}

TEST_F(RollingTest, TheShapesComeInHalfASecondAfterTheRollAndTheHandBlinksOnThem) {
  openStation();
  rollFlat();
  GameObject* panel = at("Stage/Shapes");
  EXPECT_FLOAT_EQ(panel->localPosition().x, 657);
  run(0.45);
  EXPECT_FLOAT_EQ(panel->localPosition().x, 657);
  run(0.5);
  EXPECT_NEAR(panel->localPosition().x, 0, 1e-3);
  EXPECT_EQ(soundEvents("Sounds/itemin", "play"), 1);
  run(0.6);
  EXPECT_TRUE(component<Help>("Canvas/Hint")->showing());
  EXPECT_NEAR(hint()->position().x, at("Stage/Shapes/Circle")->position().x, 1e-4);
}

struct ShapeCase {
  const char* tapped;
  int movedTo;  // the button's place among its siblings when it is tapped; -1 as in the scene
  int group;    // the placeholder group that comes out
  const char* cutterPicture;
};
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.tapped << " at " << c.movedTo; }

class RollingShapeTest : public RollingTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(RollingShapeTest, TheButtonsPlacePicksTheGroupAndTheShapeIsStoredAtTheTap) {
  const ShapeCase c = GetParam();
  openStation();
  rollFlat();
  run(1.0);
  if (c.movedTo >= 0) at(std::string("Stage/Shapes/") + c.tapped)->setSiblingIndex(c.movedTo);

  tapBound("RollingDoughScene.ShapeClicked", std::string("\"") + c.tapped + "\"");
  EXPECT_EQ(pf::Settings::getString("Shape", ""), c.tapped);  // before the cutter arrives
  EXPECT_EQ(station->selectedShape, c.group);
  EXPECT_EQ(spriteOf(cutter()), c.cutterPicture);
  EXPECT_FALSE(at("Stage/BiscuitCuttingHelp")->activeSelf());

  run(0.45 + 0.6);  // the panel leaves, then the pin
  EXPECT_FLOAT_EQ(at("Stage/Shapes")->localPosition().x, 657);
  EXPECT_NEAR(pin()->localPosition().y, -605, 1e-3);
  EXPECT_TRUE(at("Stage/BiscuitCuttingHelp")->activeSelf());
  run(0.5 + 0.6 + 0.05);
  EXPECT_NEAR(cutter()->localPosition().y, -390, 1e-3);
  EXPECT_EQ(cutter()->getComponent<Item>()->startPosition, (Vec3{0, -390, 0}));
  EXPECT_EQ(cutter()->getComponent<Item>()->origionalSprite->path(), c.cutterPicture);

  GameObject* guide = at("Stage/BiscuitCuttingHelp");
  for (int i = 0; i < guide->childCount(); ++i) EXPECT_EQ(guide->child(i)->activeSelf(), i == c.group) << i;
  EXPECT_EQ(station->biscuits.get(), guide->child(c.group));
  // The hand goes from the cutter to the fourth placeholder.
  auto* help = component<Help>("Canvas/Hint");
  const Vec3 fourth = guide->child(c.group)->child(3)->position();
  EXPECT_NEAR(help->startPos().x, cutter()->position().x - 0.5f, 1e-4);
  EXPECT_NEAR(help->endPos().x, fourth.x - 0.5f, 1e-4);
  EXPECT_NEAR(help->endPos().y, fourth.y - 0.5f, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RollingShapeTest,
    ::testing::Values(ShapeCase{"Circle", -1, 0, "GameImages/RollingDoughScene/Shapes/circle"},
                      ShapeCase{"Gingerman", -1, 4, "GameImages/RollingDoughScene/Shapes/gingerman"},
                      // Moved to the front, the heart takes the first group.
                      ShapeCase{"Heart", 0, 0, "GameImages/RollingDoughScene/Shapes/heart"}),
    [](const ::testing::TestParamInfo<ShapeCase>& i) {
      return std::string(i.param.tapped) + (i.param.movedTo >= 0 ? "MovedFirst" : "");
    });

TEST_F(RollingTest, AShapeTapThatWobblesStillCounts) {
  openStation();
  rollFlat();
  run(1.0);
  const Vec2 star = pixelOf(at("Stage/Shapes/Star"));
  down(star);
  move(star + Vec2{9, -6});  // a small finger slides a little
  up(star + Vec2{9, -6});
  EXPECT_EQ(pf::Settings::getString("Shape", ""), "Star");
}

TEST_F(RollingTest, TheCutterCannotBeTakenWhileItSlidesIn) {
  openStation();
  rollFlat();
  run(1.0);
  tapBound("RollingDoughScene.ShapeClicked", "\"Tree\"");
  EXPECT_FALSE(cutter()->getComponent<Item>()->canDrag);
  run(0.45 + 0.6 + 0.5 + 0.3);  // half way up
  const Vec2 grab = carry(cutter(), pixelOf(dough()), 4);
  EXPECT_FALSE(cutter()->getComponent<Item>()->isHoldingItem);
  run(0.4);
  up(grab);
  EXPECT_NEAR(cutter()->localPosition().y, -390, 1e-3);
  EXPECT_TRUE(cutter()->getComponent<Item>()->canDrag);
  EXPECT_EQ(station->biscuits.get(), at("Stage/BiscuitCuttingHelp")->child(3));
}

TEST_F(RollingTest, OnlyTheFirstShapeTapCounts) {
  openStation();
  rollFlat();
  run(1.0);
  tapBound("RollingDoughScene.ShapeClicked", "\"Star\"");
  run(0.1);
  tapBound("RollingDoughScene.ShapeClicked", "\"Tree\"");
  run(3);
  EXPECT_EQ(pf::Settings::getString("Shape", ""), "Star");
  GameObject* guide = at("Stage/BiscuitCuttingHelp");
  EXPECT_TRUE(guide->child(1)->activeSelf());
  EXPECT_FALSE(guide->child(3)->activeSelf());
}

struct FlavourCase {
  const char* stored;  // "" = nothing stored
  const char* folder;
};
void PrintTo(const FlavourCase& c, std::ostream* os) { *os << (*c.stored ? c.stored : "nothing stored"); }

class RollingFlavourTest : public RollingTest, public ::testing::WithParamInterface<FlavourCase> {};

TEST_P(RollingFlavourTest, FourCutsAndNoFewerOfferNextTowardsTheOven) {
  openStation(GetParam().stored);
  EXPECT_EQ(spriteOf(dough()), std::string("GameImages/RollingDoughScene/Dough/") + GetParam().folder + "/1");
  rollFlat();
  run(1.0);
  chooseShape("Star");
  GameObject* group = station->biscuits.get();
  ASSERT_NE(group, nullptr);
  GameObject* next = object("Canvas/NavBarPlace/NavBar/Front/Next");
  const Vec2 home = cutter()->anchoredPosition();

  for (int i = 1; i <= 3; ++i) {
    cut("Biscuit " + std::to_string(i));
    GameObject* b = group->childByName("Biscuit " + std::to_string(i));
    EXPECT_EQ(spriteOf(b), std::string("GameImages/RollingDoughScene/Biscuits/") + GetParam().folder + "/Star");
    EXPECT_EQ(b->localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(b->size(), (Vec2{140, 140}));
    EXPECT_EQ(b->getComponent<pf::CircleCollider2D>(), nullptr);
    EXPECT_EQ(b->getComponent<pf::TweenComponent>(), nullptr);
    EXPECT_EQ(station->biscuitCutCount, i);
    EXPECT_EQ(cutter()->parent(), at("Stage"));
    EXPECT_EQ(cutter()->anchoredPosition(), home);
    EXPECT_TRUE(cutter()->getComponent<Item>()->canDrag);
  }
  EXPECT_EQ(soundEvents("Sounds/cutter", "one-shot"), 3);

  // A cookie already cut cannot be cut again.
  cut("Biscuit 2");
  EXPECT_EQ(station->biscuitCutCount, 3);
  run(2);
  EXPECT_FALSE(next->activeSelf());
  EXPECT_FALSE(Constants::showAdOnLoad);

  // The fourth: the stamp takes 0.85 s from the contact, Next comes 0.5 s later.
  const Vec2 to = carry(cutter(), pixelOf(group->childByName("Biscuit 4")), 1);
  up(to);
  run(0.85);
  EXPECT_EQ(station->biscuitCutCount, 4);
  run(0.45);
  EXPECT_FALSE(next->activeSelf());
  run(0.05);
  EXPECT_TRUE(next->activeSelf());
  EXPECT_TRUE(Constants::showAdOnLoad);
  EXPECT_FALSE(Constants::sceneToLoad.has_value());  // written only at the press
  EXPECT_EQ(soundEvents("Sounds/applause", "play"), 1);
  EXPECT_TRUE(cutter()->getComponent<Item>()->canDrag);

  run(0.6);
  tapBound("SettingsButton.NextClicked");
  run(0.1);
  EXPECT_EQ(Constants::sceneToLoad.value_or(""), "BakingScene");
  EXPECT_EQ(scene(), "LoadingScene");
}

INSTANTIATE_TEST_SUITE_P(Flavours, RollingFlavourTest,
                         ::testing::Values(FlavourCase{"", "Plain"}, FlavourCase{"Strawberry", "Strawberry"}),
                         [](const ::testing::TestParamInfo<FlavourCase>& i) {
                           return std::string(*i.param.stored ? i.param.stored : "NothingStored");
                         });

TEST_F(RollingTest, OnlyPlaceholdersCountAsCookies) {
  openStation();
  rollFlat();
  run(1.0);
  chooseShape("Circle");
  // The cutter touching the dough, or anything not named for a cookie, cuts nothing.
  station->selectedItem = cutter()->getComponent<Item>();
  station->ItemOnTriggerEnter(dough());
  station->ItemOnTriggerEnter(station->biscuits.get());
  EXPECT_EQ(station->biscuitCutCount, 0);
  EXPECT_TRUE(cutter()->getComponent<Item>()->canDrag);
}

TEST_F(RollingTest, EveryFlavourHasItsDoughAndEveryShapeButtonItsCutterAndCookies) {
  openStation();
  GameObject* panel = at("Stage/Shapes");
  ASSERT_GE(panel->childCount(), 4);
  EXPECT_EQ(panel->child(0)->name(), "Circle");
  EXPECT_EQ(at("Stage/BiscuitCuttingHelp")->childCount(), panel->childCount());
  auto exists = [](const std::string& path) { return pf::Resources::locate(path, {".svg", ".png"}).has_value(); };
  for (const char* flavour : {"Plain", "Chocolate", "Strawberry", "Mint"}) {
    for (int n = 1; n <= 4; ++n) EXPECT_TRUE(exists(RollingDoughScene::doughPicture(flavour, n))) << flavour << n;
    for (int i = 0; i < panel->childCount(); ++i) {
      const std::string shape = panel->child(i)->name();
      EXPECT_TRUE(exists(RollingDoughScene::cutterPicture(shape))) << shape;
      EXPECT_TRUE(exists(RollingDoughScene::biscuitPicture(flavour, shape))) << flavour << shape;
      GameObject* group = at("Stage/BiscuitCuttingHelp")->child(i);
      EXPECT_EQ(group->childCount(), 4) << shape;
      for (int k = 0; k < group->childCount(); ++k)
        EXPECT_NE(group->child(k)->getComponent<pf::CircleCollider2D>(), nullptr) << shape << k;
    }
  }
}

}  // namespace
}  // namespace kitchen::test
