// The draggable item: pick-up, drag, release and reset in their order, the
// idle animation's tracks and cycles, and the item messages.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "interaction/Item.hpp"
#include "interaction/game_fixture.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/resources.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/image.hpp"

namespace kitchen::test {
namespace {

using AnimationType = Item::AnimationType;

// A camera, the scene manager with a message log, and a canvas holding: a
// backdrop, a shelf with the egg item between two neighbours, the bowl (listed)
// and a plate (not listed) above it, and a top layer as the canvas's last child.
// The egg has a shadow and an inner picture; `itemFields` adds to its Item.
std::string scene(const std::string& itemFields = "", const std::string& logFields = "") {
  // Both arguments are JSON fragments with their quotes already in place. The comma is added only
  // for a non-empty fragment, since a stray one would break the JSON. The canvas is scaled by
  // 0.01, so 100 canvas units are one world unit.
  return R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    {"name": "SceneManager", "components": [{"type": "MessageLog")" +
         (logFields.empty() ? "" : ", " + logFields) + R"(}]},
    {"name": "Canvas", "rect": {"size": [768, 1024]}, "scale": 0.01, "children": [
      {"name": "Backdrop", "rect": {"size": [10, 10], "pos": [370, 500]}},
      {"name": "Shelf", "rect": {"pos": [0, -300], "size": [600, 150]}, "children": [
        {"name": "Left", "rect": {"pos": [-250, 0], "size": [10, 10]}},
        {"name": "Egg", "rect": {"pos": [-100, 0], "size": [100, 120]}, "rotation": 5,
         "components": [{"type": "Image"}, {"type": "BoxCollider2D"},
                        {"type": "Item", "itemsToInteractWith": ["Bowl"])" +
         (itemFields.empty() ? "" : ", " + itemFields) + R"(}],
         "children": [
           {"name": "Shadow", "rect": {"pos": [0, -60], "size": [80, 20]}, "components": [{"type": "Image", "raycastTarget": false}]},
           {"name": "Image", "rect": {"size": [100, 120]}, "components": [{"type": "Image", "raycastTarget": false}]}]},
        {"name": "Right", "rect": {"pos": [250, 0], "size": [10, 10]}}]},
      {"name": "Bowl", "rect": {"pos": [0, 200], "size": [200, 100]}, "components": [{"type": "BoxCollider2D"}]},
      {"name": "Plate", "rect": {"pos": [-300, 200], "size": [120, 60]}, "components": [{"type": "BoxCollider2D"}]},
      {"name": "Top", "rect": {"pos": [-370, 500], "size": [10, 10]}}]}]})";
}

// The sum of the shelf's (0, -300) and the egg's (-100, 0) inside it. Pointer events take canvas
// coordinates, while anchored() gives the place within the parent.
const Vec2 kEggAt{-100, -300};  // on the canvas
const Vec2 kBowlAt{0, 200};
const Vec2 kPlateAt{-300, 200};

class ItemTest : public GameTest {
 protected:
  // A test may call this repeatedly: each call builds a new scene and renews all three pointers,
  // so pointers taken from the scene before must not be used afterwards.
  void load(const std::string& itemFields = "", const std::string& logFields = "") {
    loadScene(scene(itemFields, logFields));
    egg = object("Egg");
    item = egg->getComponent<Item>();
    log = component<MessageLog>("SceneManager");
    ASSERT_TRUE(egg && item && log);
  }
  std::vector<std::string> childNames(const std::string& parent) const {
    std::vector<std::string> names;
    for (auto& c : object(parent)->children()) names.push_back(c->name());
    return names;
  }
  Vec2 anchored() const { return egg->anchoredPosition(); }
  bool hasBody() const {
    auto* b = egg->getComponent<pf::Rigidbody2D>();
    // A removed body can still be attached for a while, so being found is not enough.
    return b && !b->destroyed();
  }

  GameObject* egg = nullptr;
  Item* item = nullptr;
  MessageLog* log = nullptr;
};

// ---- Wake ----

TEST_F(ItemTest, WakeRecordsItsPlaceLookAndNeighbours) {
  load();
  EXPECT_EQ(item->startPosition, (Vec3{-100, 0, 0}));
  EXPECT_FLOAT_EQ(item->startRotation.z, 5);
  EXPECT_EQ(item->startScale, Vec3::one());
  // The egg's image has no sprite in this scene, so there is none to record; tests about sprites
  // set one first and record it again.
  EXPECT_EQ(item->origionalSprite, nullptr);
  EXPECT_TRUE(item->canDrag);
  EXPECT_FALSE(item->canAnimate);
  EXPECT_EQ(item->animType, AnimationType::Scale);
  EXPECT_FALSE(item->isHoldingItem);
  EXPECT_TRUE(item->resetsPosOnPointerUp());
  EXPECT_EQ(item->homeParent(), nullptr);  // first recorded at a pick-up
  EXPECT_FALSE(item->isInvoking("Animate"));
}

// ---- Idle animation ----

struct Pose {
  double t;
  float sx, sy;   // local scale
  float dy;       // local y minus the rest height
  float rz;       // local Euler z (signed)
};

struct AnimationCase {
  const char* name;
  AnimationType type;
  std::vector<Pose> poses;
};

// Maps 0 to 360 onto -180 to 180, so that a swing to the other side reads as -15 and not 345.
float signedAngle(float deg) { return deg > 180 ? deg - 360 : deg; }

class IdleAnimation : public ItemTest, public testing::WithParamInterface<AnimationCase> {};

// All track times are multiples of 0.025 s, so 40 frames a second land on them.
TEST_P(IdleAnimation, TracksFollowTheirStepsCycleAfterCycle) {
  const AnimationCase& c = GetParam();
  load(R"("canAnimate": true, "animType": )" + std::to_string(static_cast<int>(c.type)));
  dt = 1.0f / 40.0f;
  // The scene tilts the egg by 5 degrees. Setting that to zero makes the angles in the table the
  // swing alone.
  egg->setLocalEuler({});
  // Heights are compared with the rest height, so the table does not depend on where the egg sits.
  const float y0 = egg->localPosition().y;
  for (const Pose& p : c.poses) {
    until(p.t);
    SCOPED_TRACE(testing::Message() << c.name << " at " << p.t);
    EXPECT_NEAR(egg->localScale().x, p.sx, 1e-3f);
    EXPECT_NEAR(egg->localScale().y, p.sy, 1e-3f);
    EXPECT_NEAR(egg->localPosition().y - y0, p.dy, 1e-2f);
    EXPECT_NEAR(signedAngle(egg->localEuler().z), p.rz, 1e-2f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Types, IdleAnimation,
    testing::Values(
        // Squash: wait 1; pulse (1.125 wide, 1.25 tall, hold, back by 1.5). Every 2 s.
        AnimationCase{"Scale", AnimationType::Scale,
                      {{0.5, 1, 1, 0, 0}, {1.0, 1, 1, 0, 0}, {1.125, 1.1f, 0.9f, 0, 0}, {1.25, 0.9f, 1.1f, 0, 0},
                       {1.35, 0.9f, 1.1f, 0, 0}, {1.425, 0.95f, 1.05f, 0, 0}, {1.5, 1, 1, 0, 0}, {1.975, 1, 1, 0, 0},
                       {3.125, 1.1f, 0.9f, 0, 0}, {5.25, 0.9f, 1.1f, 0, 0}, {41.125, 1.1f, 0.9f, 0, 0}}},
        // Two pulses ending at 2.0, when the next cycle starts; a hop from 1.1 to 1.5.
        AnimationCase{"Bounce", AnimationType::Bounce,
                      {{1.1, 1.08f, 0.92f, 0, 0}, {1.125, 1.1f, 0.9f, 50.0f / 6.0f, 0}, {1.25, 0.9f, 1.1f, 50, 0},
                       {1.35, 0.9f, 1.1f, 50, 0}, {1.425, 0.95f, 1.05f, 25, 0}, {1.5, 1, 1, 0, 0},
                       {1.625, 1.1f, 0.9f, 0, 0}, {1.75, 0.9f, 1.1f, 0, 0}, {2.0, 1, 1, 0, 0},
                       {3.125, 1.1f, 0.9f, 50.0f / 6.0f, 0}, {3.25, 0.9f, 1.1f, 50, 0},
                       // Twenty cycles on, the pulses still swing around the same scale.
                       {41.125, 1.1f, 0.9f, 50.0f / 6.0f, 0}, {41.75, 0.9f, 1.1f, 0, 0}, {42.0, 1, 1, 0, 0}}},
        // Pulse, wait 1.2, mirrored pulse (ends 3.2); lift 1.1-2.9; eight swings from 1.375. Every 4.1 s.
        AnimationCase{"Wave", AnimationType::Wave,
                      {{1.125, 1.1f, 0.9f, 10, 0}, {1.2, 0.98f, 1.02f, 40, 0}, {1.375, 0.9f + 0.1f / 6, 1.1f - 0.1f / 6, 40, 0},
                       {1.525, 1, 1, 40, 15}, {1.675, 1, 1, 40, 0}, {1.825, 1, 1, 40, -15}, {1.975, 1, 1, 40, 0},
                       {2.125, 1, 1, 40, 15}, {2.425, 1, 1, 40, -15}, {2.575, 1, 1, 40, 0}, {2.7, 1, 1, 40, 0},
                       {2.825, 0.9f, 1.1f, 30, 0}, {2.85, 0.94f, 1.06f, 20, 0}, {2.9, 1.02f, 0.98f, 0, 0},
                       {2.95, 1.1f, 0.9f, 0, 0}, {3.2, 1, 1, 0, 0}, {4.075, 1, 1, 0, 0},
                       {4.1 + 1.125, 1.1f, 0.9f, 10, 0}, {4.1 + 1.525, 1, 1, 40, 15}, {8.2 + 2.95, 1.1f, 0.9f, 0, 0}}}),
    [](const testing::TestParamInfo<AnimationCase>& info) { return std::string(info.param.name); });

TEST_F(ItemTest, BounceShadowSinksAndRisesAndWaveHidesIt) {
  struct Case {
    AnimationType type;
    double t;
    float shadowDy;
    float shadowScale;
    bool shadowShown;
  };
  // The shadow sinks 40 and shrinks to 0.8 from 1.1 to 1.25, so 1.175 is half way: -20 and 0.9. On
  // the way back the two tracks differ: at 1.4 the place has covered a third, -26.667, but the
  // scale already half. In the wave the shadow is hidden for the length of the lift, 1.1 to 2.9.
  const std::vector<Case> cases = {
      {AnimationType::Bounce, 1.1, 0, 1, true},      {AnimationType::Bounce, 1.175, -20, 0.9f, true},
      {AnimationType::Bounce, 1.25, -40, 0.8f, true}, {AnimationType::Bounce, 1.35, -40, 0.8f, true},
      {AnimationType::Bounce, 1.4, -26.667f, 0.9f, true}, {AnimationType::Bounce, 1.5, 0, 1, true},
      {AnimationType::Bounce, 3.25, -40, 0.8f, true}, {AnimationType::Wave, 1.075, 0, 1, true},
      {AnimationType::Wave, 1.125, 0, 1, false},      {AnimationType::Wave, 2.875, 0, 1, false},
      {AnimationType::Wave, 2.925, 0, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " at " << c.t);
    load(R"("canAnimate": true, "animType": )" + std::to_string(static_cast<int>(c.type)));
    dt = 1.0f / 40.0f;
    GameObject* shadow = egg->childByName("Shadow");
    // Game time runs on from case to case within one test, so each case measures from its own
    // load.
    until(engine->time() + c.t);
    // The shadow rests at y = -60 inside the egg, as the scene places it.
    EXPECT_NEAR(shadow->localPosition().y - (-60), c.shadowDy, 1e-2f);
    EXPECT_NEAR(shadow->localScale().x, c.shadowScale, 1e-3f);
    EXPECT_EQ(shadow->activeSelf(), c.shadowShown);
  }
}

TEST_F(ItemTest, NoneNeverAnimatesWhateverCanAnimateSays) {
  load(R"("canAnimate": true, "animType": "None")");
  // Each of these calls could start the cycle for another animation type; with None neither the
  // pending call nor a tween may appear.
  item->DoAnimate(true);
  item->EnableDrag(false);
  item->EnableDrag(true);
  EXPECT_FALSE(item->isInvoking("Animate"));
  for (int i = 0; i < 5 * 60; ++i) {
    frames(1);
    ASSERT_FALSE(pf::tween::isTweening(egg)) << "frame " << i;
  }
  EXPECT_EQ(egg->localScale(), Vec3::one());
}

TEST_F(ItemTest, AnimationStartsAndStopsByTheFlags) {
  struct Case {
    const char* what;
    std::string fields;
    std::function<void(Item&)> act;
    bool pendingAfter;
  };
  // The cycle is pending after wake only when canAnimate and canDrag are both on. Later, switching
  // either one off cancels it, and EnableDrag(true) brings it back only for an item that has
  // canAnimate.
  const std::vector<Case> cases = {
      {"wake with both flags", R"("canAnimate": true)", [](Item&) {}, true},
      {"wake locked", R"("canAnimate": true, "canDrag": false)", [](Item&) {}, false},
      {"wake without animation", "", [](Item&) {}, false},
      {"DoAnimate(true)", "", [](Item& i) { i.DoAnimate(true); }, true},
      {"DoAnimate(false)", R"("canAnimate": true)", [](Item& i) { i.DoAnimate(false); }, false},
      {"EnableDrag(false)", R"("canAnimate": true)", [](Item& i) { i.EnableDrag(false); }, false},
      {"EnableDrag(true) when animating", R"("canAnimate": true, "canDrag": false)", [](Item& i) { i.EnableDrag(true); }, true},
      {"EnableDrag(true) when not", R"("canDrag": false)", [](Item& i) { i.EnableDrag(true); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    loadScene(scene(c.fields));
    Item* it = object("Egg")->getComponent<Item>();
    // No frame is run in between: the cycle's next call is already scheduled at wake and cancelled
    // at once, so the flags can be read straight away.
    c.act(*it);
    EXPECT_EQ(it->isInvoking("Animate"), c.pendingAfter);
  }
}

TEST_F(ItemTest, StoppingTheCycleLetsTheRunningTracksFinish) {
  load(R"("canAnimate": true)");
  // At 1.2 the pulse, which lasts from 1.0 to 1.5, is under way.
  until(1.2);
  item->DoAnimate(false);
  until(1.25);
  EXPECT_NEAR(egg->localScale().x, 0.9f, 1e-2f);  // the pulse goes on
  until(1.6);
  // The scale track also writes z and leaves it at 0, so the rest value is not Vec3::one() once a
  // pulse has run.
  EXPECT_EQ(egg->localScale(), (Vec3{1, 1, 0}));
  until(4.5);
  EXPECT_EQ(egg->localScale(), (Vec3{1, 1, 0}));  // and no cycle follows
  EXPECT_FALSE(item->isInvoking("Animate"));
}

TEST_F(ItemTest, EnableDragWithTheSameValueDoesNotRestartTheAnimation) {
  load(R"("canAnimate": true)");
  until(0.5);
  item->EnableDrag(true);
  // A second chain of cycles from 0.5 would squash from 1.5 to 2.0; the one from wake rests then.
  until(1.75);
  // A second chain would be 1.25 s into its cycle here, 0.9 wide and 1.1 tall.
  EXPECT_NEAR(egg->localScale().x, 1, 1e-5f);
  EXPECT_NEAR(egg->localScale().y, 1, 1e-5f);
}

// ---- Pick-up, drag, release ----

TEST_F(ItemTest, PickUpLiftsTheItemAboveAllButTheRootsLastChild) {
  load();
  down(kEggAt);
  EXPECT_TRUE(item->isHoldingItem);
  EXPECT_EQ(egg->parent(), object("Canvas"));
  // The egg is put just before the last child, so the top layer stays last and keeps its place
  // above a held item.
  EXPECT_EQ(childNames("Canvas"), (std::vector<std::string>{"Backdrop", "Shelf", "Bowl", "Plate", "Egg", "Top"}));
  // The home has to be recorded before the item changes parent; index 1 is its place between Left
  // and Right.
  EXPECT_EQ(item->homeParent(), object("Shelf"));
  EXPECT_EQ(item->homeSiblingIndex(), 1);
  EXPECT_NEAR(egg->position().x, -1.0f, 1e-5f);  // where it was, in the world
  EXPECT_NEAR(egg->position().y, -3.0f, 1e-5f);
  EXPECT_TRUE(hasBody());
  // A kinematic body gives the item contacts while forces and gravity leave it where the pointer
  // puts it.
  EXPECT_EQ(egg->getComponent<pf::Rigidbody2D>()->bodyType, pf::BodyType2D::Kinematic);
  EXPECT_FALSE(egg->childByName("Shadow")->activeSelf());
}

TEST_F(ItemTest, SelectedMessageComesWithTheHoldLookBeforeTheAnimationStops) {
  // A hold scale or rotation takes effect only with its useDefault flag off.
  load(R"("canAnimate": true, "useDefaultScale": false, "holdScale": [1.3, 1.3, 1], "useDefaultRotation": false, "holdRotation": [0, 0, 20])");
  until(1.2);  // mid-squash
  down(kEggAt);
  ASSERT_EQ(log->messages(), (std::vector<std::string>{"SetSelectedItem Egg"}));
  // The entry was filled in while the message was being handled, so it shows the order inside the
  // pick-up: parent, look, body and shadow come first, then the message, and only then are the
  // tweens and the next cycle stopped. A handler therefore sees the item as held but still
  // animating.
  const MessageLog::Entry& e = log->entries[0];
  EXPECT_EQ(e.parent, object("Canvas"));
  EXPECT_EQ(e.scale, (Vec3{1.3f, 1.3f, 1}));
  EXPECT_FLOAT_EQ(e.euler.z, 20);
  EXPECT_TRUE(e.hasBody);
  EXPECT_FALSE(e.shadowActive);
  EXPECT_TRUE(e.tweening);        // the squash was still on
  EXPECT_TRUE(e.animatePending);  // and the next cycle
  EXPECT_FALSE(pf::tween::isTweening(egg));
  EXPECT_FALSE(item->isInvoking("Animate"));
}

TEST_F(ItemTest, PickUpMidAnimationStopsItAtOnceWithTheHoldScale) {
  struct Case {
    std::string fields;
    Vec3 heldScale;
  };
  // The first case holds at the default scale, the second at one of its own. Either must replace
  // the squashed scale that the pick-up interrupts.
  for (const Case& c : {Case{"", Vec3::one()}, Case{R"("useDefaultScale": false, "holdScale": [0.7, 0.7, 1])", {0.7f, 0.7f, 1}}}) {
    SCOPED_TRACE(c.fields);
    load(R"("canAnimate": true, "animType": "Wave")" + (c.fields.empty() ? "" : ", " + c.fields));
    const double t0 = engine->time();
    until(t0 + 1.45);  // squashing, lifted and swinging
    down(kEggAt);
    EXPECT_EQ(egg->localScale(), c.heldScale);
    const Vec3 held = egg->position();
    const Vec3 euler = egg->localEuler();
    // More than two wave cycles would fit in this time, so a track left running or a cycle left
    // pending would change the scale, the place or the angle.
    until(t0 + 10);
    EXPECT_EQ(egg->localScale(), c.heldScale);
    EXPECT_EQ(egg->position(), held);
    EXPECT_EQ(egg->localEuler(), euler);
    EXPECT_FALSE(egg->childByName("Shadow")->activeSelf());
    // Releasing the pointer lets the next case begin with a fresh press.
    up(kEggAt);
  }
}

TEST_F(ItemTest, DragFollowsThePointerWithTheHoldOffsetUnclamped) {
  load(R"("holdPositionOffset": [20, -40, 7])");
  down(kEggAt);
  // The last point lies outside the 768 x 1024 screen, whose edges are at 384 and 512 from the
  // centre, and the item still follows it. For (150, 250) the offset gives (170, 210), which is
  // (1.7, 2.1) in the world.
  for (Vec2 p : {Vec2{0, 0}, Vec2{150, 250}, Vec2{500, -700}}) {
    move(p);
    // Pointer plus offset in screen pixels (y up); one canvas unit is one pixel.
    EXPECT_NEAR(egg->position().x, (p.x + 20) / 100, 1e-4f);
    EXPECT_NEAR(egg->position().y, (p.y - 40) / 100, 1e-4f);
    // The depth is fixed by the camera; the 7 in the offset's z does not change it.
    EXPECT_NEAR(egg->position().z, -10 + 100, 1e-3f);  // 100 units in front of the camera
  }
}

TEST_F(ItemTest, ReleaseRestoresHomeLookAndPlaceThenReports) {
  auto sprite = pf::Resources::sprite("GameImages/DoughMakingScene/Egg");
  auto hold = pf::Resources::sprite("GameImages/UI/Hand");
  ASSERT_TRUE(sprite && hold);
  load(R"("canAnimate": true, "useDefaultRotation": false, "holdRotation": [0, 0, 30])");
  egg->getComponent<pf::Image>()->sprite = sprite;
  // Wake recorded no sprite, so the one just set has to be recorded, or the release would have
  // nothing to restore.
  item->ResetOriginalSprite();
  item->holdSprite = hold;
  GameObject* inner = egg->childByName("Image");

  down(kEggAt);
  EXPECT_EQ(egg->getComponent<pf::Image>()->sprite, hold);
  EXPECT_EQ(inner->getComponent<pf::Image>()->sprite, hold);
  // Each change of sprite also resizes the egg to the new picture's own size, so the release has
  // to bring the old size back too.
  EXPECT_EQ(egg->size(), (Vec2{static_cast<float>(hold->width()), static_cast<float>(hold->height())}));
  move({250, -50});  // clear of the bowl
  up({250, -50});

  EXPECT_FALSE(item->isHoldingItem);
  EXPECT_FALSE(hasBody());
  EXPECT_EQ(egg->parent(), object("Shelf"));
  EXPECT_EQ(egg->siblingIndex(), 1);
  EXPECT_EQ(anchored(), (Vec2{-100, 0}));
  EXPECT_FLOAT_EQ(egg->localEuler().z, 5);
  EXPECT_EQ(egg->localScale(), Vec3::one());
  EXPECT_TRUE(egg->childByName("Shadow")->activeSelf());
  EXPECT_EQ(egg->getComponent<pf::Image>()->sprite, sprite);
  EXPECT_EQ(inner->getComponent<pf::Image>()->sprite, sprite);
  EXPECT_EQ(egg->size(), (Vec2{static_cast<float>(sprite->width()), static_cast<float>(sprite->height())}));

  ASSERT_EQ(log->messages(), (std::vector<std::string>{"SetSelectedItem Egg", "ItemReleased Egg"}));
  // This entry shows that the item is already home, upright and with its shadow when ItemReleased
  // is sent, so a handler may move or lock it without being overwritten by the restore.
  const MessageLog::Entry& r = log->entries[1];
  EXPECT_EQ(r.parent, object("Shelf"));
  EXPECT_FLOAT_EQ(r.euler.z, 5);
  EXPECT_TRUE(r.shadowActive);
  EXPECT_FALSE(r.animatePending);  // the animation restarts after the message
  EXPECT_TRUE(item->isInvoking("Animate"));
}

TEST_F(ItemTest, WithoutResetOnPointerUpTheItemStaysWhereDroppedButIsOtherwiseRestored) {
  load(R"("useDefaultScale": false, "holdScale": [1.5, 1.5, 1])");
  // The flag governs the place alone. Parent, sibling index, rotation and scale are restored all
  // the same, and the world position is kept while the parent changes.
  item->SetResetPosOnPointerUp(false);
  down(kEggAt);
  move({120, 40});
  const Vec3 dropped = egg->position();
  up({120, 40});
  EXPECT_EQ(egg->parent(), object("Shelf"));
  EXPECT_NEAR(egg->position().x, dropped.x, 1e-4f);
  EXPECT_NEAR(egg->position().y, dropped.y, 1e-4f);
  EXPECT_EQ(egg->siblingIndex(), 1);
  EXPECT_FLOAT_EQ(egg->localEuler().z, 5);
  EXPECT_EQ(egg->localScale(), Vec3::one());
  EXPECT_EQ(log->messages().back(), "ItemReleased Egg");
  // The next drop puts it back as usual once switched on again.
  item->SetResetPosOnPointerUp(true);
  // The press must hit the egg where it was dropped: without a hold offset its centre is at the
  // pointer's last point.
  down({120, 40});
  up({0, 0});
  // The earlier drop did not renew the recorded start position, so the egg returns to its first
  // place.
  EXPECT_EQ(anchored(), (Vec2{-100, 0}));
}

TEST_F(ItemTest, LockedItemIgnoresThePointerButLosesItsBodyOnEveryUp) {
  load(R"("canDrag": false)");
  // A locked item takes no part in the press: no parent change, no body and no message.
  down(kEggAt);
  EXPECT_FALSE(item->isHoldingItem);
  EXPECT_EQ(egg->parent(), object("Shelf"));
  EXPECT_FALSE(hasBody());
  move({0, 0});
  EXPECT_EQ(anchored(), (Vec2{-100, 0}));
  up({0, 0});
  EXPECT_TRUE(log->entries.empty());

  // A body left from a hold that was locked mid-way goes at the next up.
  item->EnableDrag(true);
  down(kEggAt);
  item->EnableDrag(false);
  EXPECT_TRUE(hasBody());
  // The up still removes the body but sends no ItemReleased, because the item was no longer being
  // dragged. A receiver cannot count on a release for every selection.
  up({0, 0});
  EXPECT_FALSE(hasBody());
  EXPECT_EQ(log->messages(), (std::vector<std::string>{"SetSelectedItem Egg"}));
}

// ---- Contacts ----

TEST_F(ItemTest, OnlyListedContactsAreReportedAndStaysAreSilent) {
  load();
  down(kEggAt);
  // The bowl covers x from -100 to 100 and y from 150 to 250. The points in between keep the egg,
  // 100 by 120, clear of it, so that each contact is a deliberate one.
  move({-200, -100});
  move(kPlateAt);  // not listed
  // Time for the plate's contact to be found and passed over; without it the missing message would
  // prove little.
  frames(10);
  move({-150, 0});
  move(kBowlAt);
  frames(10);  // staying on the bowl
  move({0, -100});
  frames(2);
  EXPECT_EQ(log->messages(), (std::vector<std::string>{"SetSelectedItem Egg", "ItemOnTriggerEnter Bowl",
                                                       "ItemOnTriggerExit Bowl"}));
  up({0, -100});
}

TEST_F(ItemTest, ContactsAreReportedWhetherOrNotTheItemIsHeld) {
  load();
  down(kEggAt);
  move(kBowlAt);
  item->EnableDrag(false);  // locked on the bowl, still carrying its body
  frames(3);
  up(kBowlAt);  // the body goes: the contact ends
  frames(2);
  // The exit arrives although nobody holds the item any more, since removing the body ends the
  // contact. No release follows, as dragging was switched off before the up.
  EXPECT_EQ(log->messages(), (std::vector<std::string>{"SetSelectedItem Egg", "ItemOnTriggerEnter Bowl",
                                                       "ItemOnTriggerExit Bowl"}));
}

TEST_F(ItemTest, DragSwitchedOffDuringContactFreezesItOnTopUntilReset) {
  load("", R"("lockOnEnter": true)");
  down(kEggAt);
  move({0, 0});
  // The lock happens inside the item's own contact message, so EnableDrag(false) must work while
  // the item is still in the middle of reporting.
  move(kBowlAt);  // enter: the log switches dragging off
  ASSERT_EQ(log->messages().back(), "ItemOnTriggerEnter Bowl");
  EXPECT_FALSE(item->canDrag);
  // Locking also ends the hold, which is why later moves are ignored even though the pointer is
  // still down.
  EXPECT_FALSE(item->isHoldingItem);
  const Vec3 at = egg->position();
  move({300, 300});
  EXPECT_EQ(egg->position(), at);  // no longer follows the finger
  up({300, 300});
  // The up removed the body; one more frame lets the end of the contact be reported.
  frames(1);
  EXPECT_EQ(egg->parent(), object("Canvas"));  // still on top
  // Index 4 is the place just before the top layer, where the pick-up put it. Nothing but Reset
  // brings a frozen item home.
  EXPECT_EQ(childNames("Canvas")[4], "Egg");
  EXPECT_EQ(log->messages(), (std::vector<std::string>{"SetSelectedItem Egg", "ItemOnTriggerEnter Bowl",
                                                       "ItemOnTriggerExit Bowl"}));  // no release
  item->Reset();
  EXPECT_EQ(egg->parent(), object("Shelf"));
  EXPECT_EQ(egg->siblingIndex(), 1);
  EXPECT_EQ(anchored(), (Vec2{-100, 0}));
  EXPECT_FALSE(item->canDrag);  // Reset leaves the flags alone
}

// ---- Reset and homes ----

TEST_F(ItemTest, ResetParentWithArgumentsOnlyRecordsTheNextHome) {
  load();
  GameObject* canvas = object("Canvas");
  // The arguments are the parent and sibling index that the next Reset will use.
  item->ResetParent(canvas, 0);
  EXPECT_EQ(egg->parent(), object("Shelf"));  // not moved
  EXPECT_EQ(anchored(), (Vec2{-100, 0}));
  item->Reset();
  EXPECT_EQ(egg->parent(), canvas);
  EXPECT_EQ(egg->siblingIndex(), 0);
  EXPECT_EQ(anchored(), (Vec2{-100, 0}));  // the start position, now in the canvas

  // A later pick-up records the parent the item then has; a release goes there.
  item->ResetParent(object("Bowl"), 0);
  down({-100, 0});
  // The pick-up overwrote the bowl as home with the parent the egg really had, so a home set by
  // hand lasts only until the next pick-up.
  EXPECT_EQ(item->homeParent(), canvas);
  up({-100, 0});
  EXPECT_EQ(egg->parent(), canvas);
  EXPECT_EQ(egg->siblingIndex(), 0);
}

TEST_F(ItemTest, ResetParentMovesUnderTheHomeKeepingTheWorldPlace) {
  load();
  down(kEggAt);
  move({50, 50});
  item->EnableDrag(false);
  const Vec3 world = egg->position();
  // Without arguments the item does move, under its recorded home at its recorded index, but it
  // keeps its world place; Reset would also put it back at its start position.
  item->ResetParent();
  EXPECT_EQ(egg->parent(), object("Shelf"));
  EXPECT_EQ(egg->siblingIndex(), 1);
  EXPECT_NEAR(egg->position().x, world.x, 1e-4f);
  EXPECT_NEAR(egg->position().y, world.y, 1e-4f);
  up({50, 50});
}

TEST_F(ItemTest, ResetBeforeAnyPickUpStaysUnderItsParent) {
  load();
  egg->setAnchoredPosition({33, 44});
  egg->setLocalScale({2, 2, 1});
  egg->setSiblingIndex(2);
  // The home parent stays null until a first pick-up, and this call has to cope with that.
  item->ResetParent();  // no home yet: nothing happens
  EXPECT_EQ(egg->parent(), object("Shelf"));
  EXPECT_EQ(egg->siblingIndex(), 2);
  item->Reset();
  EXPECT_EQ(egg->parent(), object("Shelf"));
  // Without a home, Reset restores place and scale but has no index to return to, so the egg stays
  // last.
  EXPECT_EQ(egg->siblingIndex(), 2);
  EXPECT_EQ(anchored(), (Vec2{-100, 0}));
  EXPECT_EQ(egg->localScale(), Vec3::one());
  EXPECT_TRUE(log->entries.empty());
}

TEST_F(ItemTest, ResetSendsNothingAndLeavesFlagsAndAnimationAlone) {
  load(R"("canAnimate": true)");
  down(kEggAt);
  move({0, 0});
  item->Reset();
  EXPECT_FALSE(hasBody());
  EXPECT_EQ(egg->parent(), object("Shelf"));
  EXPECT_TRUE(item->canDrag);
  // Reset in mid-hold takes the body and the parent back but does not end the hold; the flag falls
  // only on release or when dragging is switched off.
  EXPECT_TRUE(item->isHoldingItem);
  EXPECT_TRUE(item->canAnimate);
  EXPECT_FALSE(item->isInvoking("Animate"));  // stopped by the pick-up, not restarted
  EXPECT_TRUE(egg->childByName("Shadow")->activeSelf());
  EXPECT_EQ(log->messages(), (std::vector<std::string>{"SetSelectedItem Egg"}));
}

TEST_F(ItemTest, RecordedValuesCanBeRenewed) {
  load();
  egg->setAnchoredPosition({10, 20});
  item->ResetStartPosition();
  // The start position is taken in the parent's own coordinates, the same ones in which a reset
  // writes it.
  EXPECT_EQ(item->startPosition, (Vec3{10, 20, 0}));
  auto sprite = pf::Resources::sprite("GameImages/DoughMakingScene/Egg");
  egg->getComponent<pf::Image>()->sprite = sprite;
  item->ResetOriginalSprite();
  EXPECT_EQ(item->origionalSprite, sprite);
  egg->getComponent<pf::Image>()->sprite = nullptr;
  item->ResetSprite();
  EXPECT_EQ(egg->getComponent<pf::Image>()->sprite, sprite);
  // ResetSprite writes the recorded sprite to both the egg's own image and the inner picture,
  // although it was recorded from the egg alone.
  EXPECT_EQ(egg->childByName("Image")->getComponent<pf::Image>()->sprite, sprite);
}

TEST_F(ItemTest, AHopCutShortLeavesTheShadowAtRest) {
  load(R"("canAnimate": true, "animType": "Bounce")");
  // At 1.3 the hop is in its hold, from 1.25 to 1.35, with the shadow 40 lower and at 0.8 of its
  // size.
  until(1.3);  // the shadow has sunk
  down(kEggAt);
  up(kEggAt);
  GameObject* shadow = egg->childByName("Shadow");
  EXPECT_TRUE(shadow->activeSelf());
  // The pick-up cuts the track before it can raise the shadow again, so the rest place must be
  // restored explicitly; otherwise the next hop would sink from the lower place and the shadow
  // would drift down.
  EXPECT_NEAR(shadow->localPosition().y, -60, 1e-4f);
  EXPECT_NEAR(shadow->localScale().x, 1, 1e-4f);
  // Its next hop sinks from there and rises back to there.
  const double t0 = engine->time();
  // The release started a new cycle, whose hop ends 1.5 s in; the extra 0.1 s steps past its end.
  until(t0 + 1.5 + 0.1);
  EXPECT_NEAR(shadow->localPosition().y, -60, 1e-3f);
}

TEST_F(ItemTest, NamedCallsAndBoundEventsReachTheOperations) {
  load(R"("canDrag": false)");
  // callMethod returns whether the name was bound, so this guards the spelling that scenes and
  // delayed calls depend on.
  EXPECT_TRUE(pf::callMethod(*item, "EnableDrag", true));
  EXPECT_TRUE(item->canDrag);
  EXPECT_TRUE(pf::callMethod(*item, "DoAnimate", true));
  EXPECT_TRUE(item->isInvoking("Animate"));
  // Called without arguments, ResetParent has to resolve to the form that moves the item and not
  // to the one that records a home.
  for (const char* m : {"Reset", "ResetStartPosition", "ResetSprite", "ResetOriginalSprite", "ResetParent", "Animate"})
    EXPECT_TRUE(pf::callMethod(*item, m)) << m;
  EXPECT_TRUE(pf::callMethod(*item, "SetResetPosOnPointerUp", false));
  EXPECT_FALSE(item->resetsPosOnPointerUp());
}

}  // namespace
}  // namespace kitchen::test
