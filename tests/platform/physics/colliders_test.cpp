/*
 * Tests 2D trigger colliders end to end: each test loads a scene from JSON text, changes objects
 * or components, and most then run frames and compare what the listeners heard. Contacts travel
 * from the physics service through the frame to TriggerListener, which appends one line per call
 * to a list shared by all listeners. The fixture's frame() empties that list, runs one frame and
 * returns the new lines, so a change under test has to come before that call. Taps are checked
 * separately, by asking the physics service which colliders lie at a world point.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/bind.hpp"
#include "platform/core/component.hpp"
#include "platform/physics/colliders.hpp"
#include "platform/physics/physics_system.hpp"
#include "support/engine_fixture.hpp"

namespace pf::test {
namespace {

using Lines = std::vector<std::string>;

// The scene loader creates listeners by type name, so a test cannot hand them a log of its own;
// they all write to this one list. It outlives each test, which is why SetUp() and frame() clear
// it.
Lines& heard() {
  static Lines lines;
  return lines;
}

// Writes down what its object hears ("Bowl:Enter Flour") and can misbehave on cue.
class TriggerListener : public Component, public TriggerHandler {
 public:
  std::string throwOn;             // "Enter", "Stay" or "Exit"
  std::string destroyObjectOn;     // destroys its own object
  std::string destroyOtherShapeOn;  // destroys the collider it touches
  std::function<void(const std::string& kind)> cue;  // anything else a test needs

  void onTriggerEnter2D(Collider2D& other) override { hear("Enter", other); }
  void onTriggerStay2D(Collider2D& other) override { hear("Stay", other); }
  void onTriggerExit2D(Collider2D& other) override { hear("Exit", other); }

  template <class B>
  static void Bind(B& b) {
    b.field("throwOn", &TriggerListener::throwOn);
  }

 private:
  // Records first and acts afterwards, so the line is in the list even when the same call destroys
  // something or throws. The throw comes last because nothing after it would run.
  void hear(const std::string& kind, Collider2D& other) {
    heard().push_back(gameObject()->name() + ":" + kind + " " + other.gameObject()->name());
    if (destroyObjectOn == kind) destroy(gameObject());
    if (destroyOtherShapeOn == kind) destroy(&other);
    if (cue) cue(kind);
    if (throwOn == kind) throw std::runtime_error("boom");
  }
};

// Keeps an edge chain on a circle the way a game outline component would: rebuilt
// whenever the point count or the radius no longer matches.
class RingOutline : public Component {
 public:
  float radius = 1;
  int numPoints = 32;
  float builtRadius = -1;
  int builds = 0;

  void start() override { build(); }
  void update() override {
    auto* edge = gameObject()->getComponent<EdgeCollider2D>();
    // The chain holds one point more than numPoints because build() repeats the first one at the
    // end. Comparing the floats exactly works here, since builtRadius is a plain copy of radius.
    if (edge->pointCount() != numPoints + 1 || builtRadius != radius) build();
  }
  template <class B>
  static void Bind(B& b) {
    b.field("radius", &RingOutline::radius);
  }

 private:
  void build() {
    std::vector<Vec2> points;
    // Runs up to and including numPoints, so 32 steps give 33 points and the last lands back on
    // the first, to within float rounding. That closes the chain.
    for (int i = 0; i <= numPoints; ++i) {
      // Sine gives x and cosine gives y, so the ring starts at the top and runs clockwise: with 32
      // steps, i = 0 gives (0, radius) and i = 8 gives (radius, 0).
      const float a = static_cast<float>(i) * 2 * kPi / static_cast<float>(numPoints);
      points.push_back(Vec2{std::sin(a), std::cos(a)} * radius);
    }
    gameObject()->getComponent<EdgeCollider2D>()->setPoints(std::move(points));
    builtRadius = radius;
    ++builds;
  }
};

// Two 100 × 100 UI boxes on the 0.01 canvas, overlapping by 40 canvas units; both listen.
constexpr const char* kBowlAndFlour = R"({"objects": [
  {"name": "Canvas", "rect": {"size": [768, 1024]}, "scale": 0.01, "children": [
    {"name": "Bowl", "rect": {"pos": [0, 0], "size": [100, 100]},
     "components": [{"type": "BoxCollider2D"}, {"type": "TriggerListener"}]},
    {"name": "Flour", "rect": {"pos": [60, 0], "size": [100, 100]},
     "components": [{"type": "BoxCollider2D"}, {"type": "TriggerListener"}]}]}]})";

class Colliders : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    registerPhysicsTypes();
    // Gives the frame the physics service to take its contacts from; the first test checks that
    // the pointer still stands after a scene load and a frame.
    engine->frame.contacts = &physics();
    registerType<TriggerListener>("TriggerListener");
    registerType<RingOutline>("RingOutline");
    heard().clear();
  }
  // What was heard during the next frame.
  Lines frame() {
    heard().clear();
    frames(1);
    return heard();
  }
  GameObject* object(const std::string& name) { return engine->find(name); }
  // Lets the named object touch others as a Kinematic body; a Rigidbody2D added without setting
  // bodyType would be Dynamic. The name must belong to an object in the loaded scene.
  Rigidbody2D* carry(const std::string& name) {
    auto* body = object(name)->addComponent<Rigidbody2D>();
    body->bodyType = BodyType2D::Kinematic;
    return body;
  }
  Physics& physics() { return engine->service<Physics>(); }
  std::vector<std::string> namesAt(Vec2 world) {
    std::vector<std::string> names;
    for (Collider2D* c : physics().collidersAt(world)) names.push_back(c->gameObject()->name());
    return names;
  }
};

// Bowl comes first in each pair because its collider is created first in the scene text, even
// though the tests put the body on Flour.
const Lines kEnter{"Bowl:Enter Flour", "Flour:Enter Bowl"};
const Lines kStay{"Bowl:Stay Flour", "Flour:Stay Bowl"};
const Lines kExit{"Bowl:Exit Flour", "Flour:Exit Bowl"};

TEST_F(Colliders, BodyAddedAtRunTimeGivesEnterThenStayAndItsRemovalGivesExit) {
  loadScene(kBowlAndFlour);
  EXPECT_EQ(frame(), Lines{});  // overlapping, but resting scenery stays quiet
  EXPECT_EQ(engine->frame.contacts, &physics());

  Rigidbody2D* body = carry("Flour");
  EXPECT_TRUE(physics().hasBody(*object("Flour")));
  EXPECT_EQ(frame(), kEnter);
  EXPECT_EQ(frame(), kStay);
  EXPECT_EQ(frame(), kStay);

  destroy(body);
  EXPECT_EQ(frame(), kExit);
  EXPECT_FALSE(physics().hasBody(*object("Flour")));
  EXPECT_EQ(frame(), Lines{});
  EXPECT_EQ(object("Flour")->getComponent<Rigidbody2D>(), nullptr);
}

// One moving body is enough for both sides to hear: Flour gets each kind of body in turn while
// Bowl never has one. A disabled body counts as none.
TEST_F(Colliders, OnlyMovingBodiesLetShapesMeet) {
  struct Case {
    const char* body;  // component entry for Flour, or "" for none
    bool meets;
  };
  // Each non-empty string starts with a comma because it is pasted into Flour's component list
  // right after the TriggerListener entry.
  const Case cases[] = {
      {"", false},
      {R"(, {"type": "Rigidbody2D", "bodyType": 2})", false},  // static: scenery
      {R"(, {"type": "Rigidbody2D", "bodyType": 1})", true},
      {R"(, {"type": "Rigidbody2D"})", true},  // dynamic by default
      {R"(, {"type": "Rigidbody2D", "bodyType": 1, "enabled": false})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    loadScene(std::string(R"({"objects": [
      {"name": "Bowl", "components": [{"type": "BoxCollider2D"}, {"type": "TriggerListener"}]},
      {"name": "Flour", "position": [0.5, 0, 0],
       "components": [{"type": "BoxCollider2D"}, {"type": "TriggerListener"})") + c.body + "]}]}");
    EXPECT_EQ(frame(), c.meets ? kEnter : Lines{});
  }
}

// Each case touches, ends the contact, expects one frame of Exit and then a silent one. Where the
// change can be taken back, a fresh Enter must follow; a Stay there would mean the old contact was
// never forgotten.
TEST_F(Colliders, WaysAContactEnds) {
  struct Case {
    const char* what;
    std::function<void()> end;
    Lines heard;                // in the frame after
    std::function<void()> undo;  // null when it cannot come back
  };
  // Looked up anew at each use, because the cases are built before any scene is loaded and each
  // case loads its own. A stored pointer would belong to a scene already replaced.
  auto flour = [this] { return engine->find("Canvas")->find("Flour"); };  // also when switched off
  auto box = [flour] { return flour()->getComponent<BoxCollider2D>(); };
  auto body = [flour] { return flour()->getComponent<Rigidbody2D>(); };
  const Case cases[] = {
      {"moved out", [&] { flour()->setAnchoredPosition({200, 0}); }, kExit,
       [&] { flour()->setAnchoredPosition({60, 0}); }},
      {"body disabled", [&] { body()->setEnabled(false); }, kExit, [&] { body()->setEnabled(true); }},
      {"body made static", [&] { body()->bodyType = BodyType2D::Static; }, kExit,
       [&] { body()->bodyType = BodyType2D::Kinematic; }},
      {"collider disabled", [&] { box()->setEnabled(false); }, kExit, [&] { box()->setEnabled(true); }},
      // Its object is switched off: its own listener cannot hear any more.
      {"object switched off", [&] { flour()->setActive(false); }, Lines{"Bowl:Exit Flour"},
       [&] { flour()->setActive(true); }},
      {"collider destroyed", [&] { destroy(box()); }, kExit, nullptr},
      {"object destroyed", [&] { destroy(flour()); }, Lines{"Bowl:Exit Flour"}, nullptr},
      // Two solid shapes would collide, not trigger.
      {"both made solid",
       [&] {
         // One trigger in the pair is enough to report contacts, so both boxes must be made solid
         // to end it, and the undo turns just Flour's box back into a trigger.
         object("Bowl")->getComponent<BoxCollider2D>()->isTrigger = false;
         box()->isTrigger = false;
       },
       kExit, [&] { box()->isTrigger = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    loadScene(kBowlAndFlour);
    carry("Flour");
    ASSERT_EQ(frame(), kEnter);
    c.end();
    EXPECT_EQ(frame(), c.heard);
    EXPECT_EQ(frame(), Lines{});
    if (c.undo) {
      c.undo();
      EXPECT_EQ(frame(), kEnter);
    }
  }
}

TEST_F(Colliders, CircleRemovedMidContactEndsItOnceForBothSides) {
  // A cutter carried over a cookie placeholder; the placeholder's circle goes away,
  // either from game code between frames or from the cutter's own enter handler.
  const std::string scene = R"({"objects": [
    {"name": "Canvas", "rect": {"size": [768, 1024]}, "scale": 0.01, "children": [
      {"name": "Biscuit", "rect": {"pos": [0, 0], "size": [80, 80]},
       "components": [{"type": "CircleCollider2D", "radius": 40}, {"type": "TriggerListener"}]},
      {"name": "Cutter", "rect": {"pos": [30, 0], "size": [80, 80]},
       "components": [{"type": "BoxCollider2D"}, {"type": "TriggerListener"}]}]}]})";

  loadScene(scene);
  carry("Cutter");
  EXPECT_EQ(frame(), (Lines{"Biscuit:Enter Cutter", "Cutter:Enter Biscuit"}));
  destroy(object("Biscuit")->getComponent<CircleCollider2D>());
  EXPECT_EQ(frame(), (Lines{"Biscuit:Exit Cutter", "Cutter:Exit Biscuit"}));
  EXPECT_EQ(object("Biscuit")->getComponent<CircleCollider2D>(), nullptr);
  EXPECT_EQ(frame(), Lines{});

  loadScene(scene);
  carry("Cutter");
  // Biscuit is told first, so both Enters are already recorded when the circle goes. The Exits
  // then follow in the same frame, which is why one frame gives four lines and the one after gives
  // none.
  object("Cutter")->getComponent<TriggerListener>()->destroyOtherShapeOn = "Enter";
  EXPECT_EQ(frame(), (Lines{"Biscuit:Enter Cutter", "Cutter:Enter Biscuit",  //
                            "Biscuit:Exit Cutter", "Cutter:Exit Biscuit"}));
  EXPECT_EQ(frame(), Lines{});
  EXPECT_EQ(physics().shapeCount(), 1u);
}

TEST_F(Colliders, ObjectDestroyedByItsHandlerHearsNothingMore) {
  // Sugar touches two bowls at once and destroys itself on the first enter.
  loadScene(R"({"objects": [
    {"name": "Sugar", "components": [{"type": "CircleCollider2D"}, {"type": "TriggerListener"},
                                     {"type": "TriggerListener"}, {"type": "Rigidbody2D", "bodyType": 1}]},
    {"name": "Left", "position": [-0.5, 0, 0], "components": [{"type": "CircleCollider2D"}, {"type": "TriggerListener"}]},
    {"name": "Right", "position": [0.5, 0, 0], "components": [{"type": "CircleCollider2D"}, {"type": "TriggerListener"}]}]})");
  // Sugar is created first, so it hears of Left before Left hears of Sugar. Once it is gone, the
  // rest of that frame's events are dropped, and neither bowl gets an Exit for an Enter it never
  // heard.
  object("Sugar")->getComponent<TriggerListener>()->destroyObjectOn = "Enter";
  // Its second listener does not hear the first enter either: the object is already gone.
  EXPECT_EQ(frame(), (Lines{"Sugar:Enter Left"}));
  EXPECT_EQ(frame(), Lines{});
  EXPECT_EQ(object("Sugar"), nullptr);
}

TEST_F(Colliders, HandlerThatReplacesTheSceneEndsTheFrameQuietly) {
  loadScene(kBowlAndFlour);
  carry("Flour");
  // Bowl is the first to be told, so the old scene goes while Flour's Enter is still due, and that
  // event must be dropped. The new listeners have no cue, so the scene is replaced only once.
  object("Bowl")->getComponent<TriggerListener>()->cue = [this](const std::string& kind) {
    if (kind != "Enter") return;
    // Frees every object of the old scene at once, in the middle of the delivery.
    ASSERT_TRUE(engine->scenes().loadFromText("Next", R"({"objects": [
      {"name": "Pan", "components": [{"type": "CircleCollider2D"}, {"type": "TriggerListener"}]},
      {"name": "Egg", "components": [{"type": "CircleCollider2D"}, {"type": "TriggerListener"},
                                     {"type": "Rigidbody2D", "bodyType": 1}]}]})"));
  };
  EXPECT_EQ(frame(), (Lines{"Bowl:Enter Flour"}));
  EXPECT_EQ(frame(), (Lines{"Pan:Enter Egg", "Egg:Enter Pan"}));
  EXPECT_EQ(physics().shapeCount(), 2u);
}

TEST_F(Colliders, ThrowingHandlerIsLoggedAndTheOtherSideStillHears) {
  loadScene(kBowlAndFlour);
  // Bowl hears first, so its exception comes before Flour's turn and would cut Flour off if it
  // were allowed to escape the delivery.
  object("Bowl")->getComponent<TriggerListener>()->throwOn = "Enter";
  carry("Flour");
  EXPECT_EQ(frame(), kEnter);
  EXPECT_TRUE(Log::contains("Exception in TriggerListener.onTriggerEnter2D on Canvas/Bowl: boom")) << lastLog();
  EXPECT_EQ(frame(), kStay);  // the contact goes on for both
}

TEST_F(Colliders, EdgeChainRebuiltAtRunTimeTouchesABox) {
  struct Case {
    Vec2 box;
    float ringRadius;
    bool touches;
  };
  // The box reaches 0.1 to each side of its centre. At x = 1.3 it starts at 1.2, outside a ring of
  // radius 1; at 0.5 it spans 0.4 to 0.6, which only the ring of radius 0.5 crosses.
  const Case cases[] = {
      {{1, 0}, 1, true},        // on the line
      {{0, -1}, 1, true},
      {{0, 0}, 1, false},       // inside: the outline is hollow
      {{1.3f, 0}, 1, false},    // outside
      {{0.5f, 0}, 1, false},
      {{0.5f, 0}, 0.5f, true},  // the ring shrank onto it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "box at " << c.box.x << "," << c.box.y << ", ring " << c.ringRadius);
    loadScene(R"({"objects": [
      {"name": "Ring", "components": [{"type": "EdgeCollider2D"}, {"type": "RingOutline"}, {"type": "TriggerListener"}]},
      {"name": "Box", "components": [{"type": "BoxCollider2D", "size": [0.2, 0.2]}, {"type": "Rigidbody2D", "bodyType": 1}]}]})");
    auto* edge = object("Ring")->getComponent<EdgeCollider2D>();
    auto* outline = object("Ring")->getComponent<RingOutline>();
    EXPECT_EQ(edge->pointCount(), 0);
    object("Box")->setLocalPosition({c.box.x, c.box.y, 0});
    outline->radius = c.ringRadius;
    const Lines first = frame();  // start builds the ring, then contacts see it
    ASSERT_EQ(edge->pointCount(), 33);
    // The first point is exact, since the sine of 0 is 0 and the cosine is 1. The last comes from
    // a rounded 2π, so it gets a tolerance.
    EXPECT_EQ(edge->points().front(), (Vec2{0, c.ringRadius}));
    EXPECT_NEAR(edge->points().back().x, 0, 1e-5f);
    EXPECT_NEAR(edge->points().back().y, c.ringRadius, 1e-5f);
    EXPECT_EQ(first, c.touches ? Lines{"Ring:Enter Box"} : Lines{});
    EXPECT_EQ(frame(), c.touches ? Lines{"Ring:Stay Box"} : Lines{});
    EXPECT_EQ(outline->builds, 1);  // not rebuilt while nothing changed
  }
}

TEST_F(Colliders, EdgeChainRebuiltSmallerLetsTheBoxGo) {
  loadScene(R"({"objects": [
    {"name": "Ring", "components": [{"type": "EdgeCollider2D"}, {"type": "RingOutline"}, {"type": "TriggerListener"}]},
    {"name": "Box", "position": [1, 0, 0],
     "components": [{"type": "BoxCollider2D", "size": [0.2, 0.2]}, {"type": "Rigidbody2D", "bodyType": 1}]}]})");
  EXPECT_EQ(frame(), (Lines{"Ring:Enter Box"}));
  // update() notices the new radius and rebuilds, and the contacts of that same frame already use
  // the smaller ring: the box starts at 0.9 and the ring now ends at 0.5.
  object("Ring")->getComponent<RingOutline>()->radius = 0.5f;
  EXPECT_EQ(frame(), (Lines{"Ring:Exit Box"}));
  // A tap inside the ring finds it: the chain ends where it began.
  EXPECT_EQ(namesAt({0.1f, 0.1f}), (std::vector<std::string>{"Ring"}));
  EXPECT_EQ(namesAt({0.7f, 0}), std::vector<std::string>{});
}

TEST_F(Colliders, ShapesUnderTheScaledCanvasUseWorldUnits) {
  struct Case {
    float circleX;  // canvas units
    bool touch;
  };
  // Box and circle each reach 0.5 world units from their centres, so they touch while the centres
  // are less than 100 canvas units apart: 90 touches, 140 does not. The circle's rect is only 10
  // wide, so its radius field must be what counts.
  for (const Case c : {Case{140, false}, Case{90, true}, Case{-90, true}, Case{-160, false}}) {
    SCOPED_TRACE(c.circleX);
    loadScene(R"({"objects": [
      {"name": "Canvas", "rect": {"size": [768, 1024]}, "scale": 0.01, "children": [
        {"name": "Box", "rect": {"pos": [0, 0], "size": [100, 100]},
         "components": [{"type": "BoxCollider2D"}, {"type": "TriggerListener"}]},
        {"name": "Circle", "rect": {"pos": [)" + std::to_string(c.circleX) + R"(, 0], "size": [10, 10]},
         "components": [{"type": "CircleCollider2D", "radius": 50}, {"type": "Rigidbody2D", "bodyType": 1}]}]}]})");
    EXPECT_EQ(frame(), c.touch ? Lines{"Box:Enter Circle"} : Lines{});
    // The box covers world [-0.5, 0.5]; the circle's centre is at circleX / 100.
    EXPECT_EQ(namesAt({0.45f, 0}).size(), c.circleX == 90 ? 2u : 1u);
    EXPECT_EQ(namesAt({c.circleX / 100, 0.45f}), std::vector<std::string>{"Circle"});
  }
}

TEST_F(Colliders, PlacementFollowsRotationScaleMirrorAndPivot) {
  loadScene(R"({"objects": [
    {"name": "Turned", "position": [2, 0, 0], "rotation": 90, "scale": [2, 1, 1], "children": [
      {"name": "Bar", "position": [1, 0, 0], "components": [{"type": "BoxCollider2D", "size": [1, 0.2]}]}]},
    {"name": "Mirrored", "position": [-3, 0, 0], "scale": [-1, 1, 1],
     "components": [{"type": "CircleCollider2D", "radius": 0.2, "offset": [1, 0]}]},
    {"name": "Canvas", "rect": {"size": [768, 1024]}, "scale": 0.01, "position": [0, 5, 0], "children": [
      {"name": "Corner", "rect": {"pivot": [0, 0], "size": [100, 50]}, "components": [{"type": "BoxCollider2D"}]}]}]})");
  // Bar: local (1, 0) scaled by 2 → (2, 0), turned a quarter → (0, 2), then moved to (2, 2);
  // its long side, 1 × 2 = 2 units, now runs along world y.
  EXPECT_EQ(namesAt({2, 2.9f}), (std::vector<std::string>{"Bar"}));
  // Half a unit to the side is a miss, because the bar is only 0.2 thick across its length. Left
  // unturned it would span x from 1 to 3 and be hit.
  EXPECT_EQ(namesAt({2.5f, 2}), std::vector<std::string>{});
  // Mirrored: the offset (1, 0) lands on the left of its origin.
  EXPECT_EQ(namesAt({-4, 0}), (std::vector<std::string>{"Mirrored"}));
  EXPECT_EQ(namesAt({-2, 0}), std::vector<std::string>{});
  // Corner: the rectangle grows up and right from its pivot, and so does its box.
  EXPECT_EQ(namesAt({0.9f, 5.4f}), (std::vector<std::string>{"Corner"}));
  // The box covers x from 0 to 1 and y from 5 to 5.5. Centred on its pivot instead, it would reach
  // from -0.5 to 0.5 in x and this point would hit.
  EXPECT_EQ(namesAt({-0.1f, 5.1f}), std::vector<std::string>{});

  const Placement p = worldPlacement(*object("Bar"));
  EXPECT_NEAR(p.position.x, 2, 1e-5f);
  EXPECT_NEAR(p.position.y, 2, 1e-5f);
  EXPECT_NEAR(p.angle, kPi / 2, 1e-5f);
  EXPECT_NEAR(p.scale.x, 2, 1e-5f);
  EXPECT_NEAR(p.scale.y, 1, 1e-5f);
}

TEST_F(Colliders, SceneFieldsAndRefusedValues) {
  loadScene(R"({"objects": [{"name": "A", "components": [
    {"type": "BoxCollider2D", "size": [2, 3], "offset": [0.5, -0.5], "isTrigger": false},
    {"type": "CircleCollider2D", "radius": 0.75},
    {"type": "EdgeCollider2D", "points": [[0, 0], [1, 0], [1, 1]]},
    {"type": "Rigidbody2D", "bodyType": 1}]}]})");
  GameObject* a = object("A");
  auto* box = a->getComponent<BoxCollider2D>();
  EXPECT_EQ(box->size, (Vec2{2, 3}));
  EXPECT_EQ(box->offset, (Vec2{0.5f, -0.5f}));
  EXPECT_FALSE(box->isTrigger);
  EXPECT_TRUE(a->getComponent<CircleCollider2D>()->isTrigger);
  EXPECT_FLOAT_EQ(a->getComponent<CircleCollider2D>()->radius, 0.75f);
  EXPECT_EQ(a->getComponent<EdgeCollider2D>()->pointCount(), 3);
  EXPECT_EQ(a->getComponent<Rigidbody2D>()->bodyType, BodyType2D::Kinematic);
  // Colliders are known to the physics service straight after loading, with no frame run. Each
  // counts as one shape, even three on one object; the body adds none.
  EXPECT_TRUE(box->registered());
  EXPECT_EQ(physics().shapeCount(), 3u);

  // A body type outside 0 to 2 makes the whole load fail, and the log names the file, the object,
  // the field and the accepted values.
  EXPECT_FALSE(engine->scenes().loadFromText(
      "Broken", R"({"objects": [{"name": "B", "components": [{"type": "Rigidbody2D", "bodyType": 3}]}]})"));
  EXPECT_EQ(lastLog(),
            "Scenes/Broken.json: object 'B': field 'Rigidbody2D.bodyType': expected 0 (Dynamic), 1 (Kinematic) or 2 (Static)");
}

TEST_F(Colliders, TapsFindLiveCollidersOldestFirst) {
  loadScene(kBowlAndFlour);
  EXPECT_EQ(namesAt({0.3f, 0}), (std::vector<std::string>{"Bowl", "Flour"}));
  // Found where it is now, before any frame placed it there.
  object("Bowl")->setAnchoredPosition({-200, 0});
  EXPECT_EQ(namesAt({-2, 0}), (std::vector<std::string>{"Bowl"}));
  // Destroying a collider or switching its object off takes effect at once for taps, without
  // waiting for a frame.
  destroy(object("Bowl")->getComponent<BoxCollider2D>());
  EXPECT_EQ(namesAt({-2, 0}), std::vector<std::string>{});
  object("Flour")->setActive(false);
  EXPECT_EQ(namesAt({0.6f, 0}), std::vector<std::string>{});
}

}  // namespace
}  // namespace pf::test
