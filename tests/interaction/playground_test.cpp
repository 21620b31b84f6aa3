// The playground scene file: it loads, its items are taken at the bowl and
// sent home, and its hint points from the next item to the bowl.
#include <gtest/gtest.h>

#include "interaction/Help.hpp"
#include "interaction/Item.hpp"
#include "interaction/PlaygroundScene.hpp"
#include "interaction/Wiggle.hpp"
#include "interaction/game_fixture.hpp"
#include "platform/core/scene.hpp"

namespace kitchen::test {
namespace {

class PlaygroundTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_TRUE(engine->scenes().loadNow("Playground")) << lastLog();
    scene = component<PlaygroundScene>("SceneManager");
    hint = object("Hint");
    ASSERT_TRUE(scene && hint);
    frames(1);
  }
  // Canvas position of an object (the canvas is 0.01 world units a unit).
  Vec2 at(const std::string& name) const {
    const Vec3 w = object(name)->position();
    return {w.x * 100, w.y * 100};
  }
  void dragTo(const std::string& name, Vec2 to) {
    const Vec2 from = at(name);
    down(from);
    for (int i = 1; i <= 10; ++i) move(from + (to - from) * (static_cast<float>(i) / 10));
  }
  bool handShown() const { return hint->child(0)->activeSelf(); }

  PlaygroundScene* scene = nullptr;
  GameObject* hint = nullptr;
};

TEST_F(PlaygroundTest, EveryPieceIsThere) {
  for (const char* name : {"Flour", "MilkJug", "Egg", "RollingPin"}) EXPECT_NE(component<Item>(name), nullptr) << name;
  EXPECT_EQ(component<Item>("Flour")->animType, Item::AnimationType::Scale);
  EXPECT_EQ(component<Item>("MilkJug")->animType, Item::AnimationType::Bounce);
  EXPECT_EQ(component<Item>("Egg")->animType, Item::AnimationType::Wave);
  EXPECT_EQ(component<Item>("RollingPin")->animType, Item::AnimationType::None);
  // Both layout correctors ran: the background grew by 1024 / 960, the gift lost its depth scale.
  EXPECT_NEAR(object("Background")->size().y, 1024.0f * 1024 / 960, 1e-2f);
  EXPECT_EQ(object("Gift")->localScale(), (Vec3{1, 1, 0}));
  EXPECT_EQ(object("Buttons")->localScale(), (Vec3{1, 1, 0}));
}

TEST_F(PlaygroundTest, AnItemDroppedOnTheBowlIsTakenThenSentHomeAndTheHintMovesOn) {
  until(1.2);
  ASSERT_TRUE(handShown());  // from the flour, the first item
  auto* flour = component<Item>("Flour");
  const Vec2 home = object("Flour")->anchoredPosition();

  dragTo("Flour", at("Bowl"));
  EXPECT_FALSE(handShown());  // the pick-up stopped the hint
  EXPECT_FALSE(flour->canDrag);  // taken at the rim
  EXPECT_EQ(scene->takenItem.get(), flour);
  up(at("Bowl"));
  until(engine->time() + 0.7);
  EXPECT_EQ(object("Flour")->parent(), object("Shelf"));
  EXPECT_EQ(object("Flour")->anchoredPosition(), home);
  EXPECT_TRUE(flour->canDrag);
  EXPECT_EQ(scene->taken, 1);
  EXPECT_EQ(scene->nextItem, 1);

  until(engine->time() + 1.05);  // the next hint starts at the milk jug
  EXPECT_TRUE(handShown());
  EXPECT_NEAR(hint->position().x, object("MilkJug")->position().x, 1e-3f);
}

TEST_F(PlaygroundTest, TheRollingPinIsNotWantedAndGoesHomeOnRelease) {
  auto* pin = component<Item>("RollingPin");
  const Vec2 home = object("RollingPin")->anchoredPosition();
  dragTo("RollingPin", at("Bowl"));
  EXPECT_TRUE(pin->canDrag);
  EXPECT_TRUE(pin->isHoldingItem);
  up(at("Bowl"));
  EXPECT_EQ(object("RollingPin")->anchoredPosition(), home);
  EXPECT_EQ(scene->taken, 0);
}

TEST_F(PlaygroundTest, TheButtonsStopAndRestartTheGift) {
  down(at("Stop"));
  up(at("Stop"));
  until(engine->time() + 5);
  EXPECT_FALSE(object("Gift")->getComponent<Wiggle>()->canWiggle);
  down(at("Play"));
  up(at("Play"));
  EXPECT_TRUE(object("Gift")->getComponent<Wiggle>()->canWiggle);
}

}  // namespace
}  // namespace kitchen::test
