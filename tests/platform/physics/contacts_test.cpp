/*
 * Tests ContactWorld on its own, with no game objects: shapes are added for numbered owners,
 * owners gain or lose a body, shapes move, and step() fills a list of contact events. describe()
 * turns those events into short lines, so a test can compare a whole step at once, order included.
 * What a step reports depends on the contacts left by the one before, so steps within a test must
 * keep their sequence. Point queries go through shapesAt() and need no step. The last test runs
 * one random scene through both broad phases and expects identical events.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/physics/contact_world.hpp"

namespace pf {
// Internal linkage: other test files may print ids their own way.
static void PrintTo(const ShapeId& id, std::ostream* os) { *os << "shape " << id.index << "/" << id.generation; }
}  // namespace pf

namespace {

using namespace pf;

// half is half the width and height, and center is an offset from the owner's origin, so it turns
// and scales with the owner.
ShapeDesc box(std::uint64_t owner, Vec2 half, Vec2 center = {}) {
  return {BoxGeometry{center, half}, owner, nullptr};
}
ShapeDesc circle(std::uint64_t owner, float radius, Vec2 center = {}) {
  return {CircleGeometry{center, radius}, owner, nullptr};
}
ShapeDesc chain(std::uint64_t owner, std::vector<Vec2> points, bool closed) {
  return {ChainGeometry{std::move(points), closed}, owner, nullptr};
}

// Corners of the square [-1, 1]², anticlockwise from the bottom left; the last side
// (x = -1) exists only when the chain is closed.
std::vector<Vec2> square() { return {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}; }

// Points start at the top and run clockwise. With repeatFirst a count of 32 gives 33 points, the
// last back on the first to within rounding; such a chain counts as closed in point queries even
// without the flag.
std::vector<Vec2> ring(float radius, int count, bool repeatFirst = false) {
  std::vector<Vec2> points;
  for (int i = 0; i < count + (repeatFirst ? 1 : 0); ++i) {
    const float a = static_cast<float>(i) * 2 * kPi / static_cast<float>(count);
    points.push_back({std::sin(a) * radius, std::cos(a) * radius});
  }
  return points;
}

// "Enter 1>2": the side of owner 1 learns that it touches owner 2.
std::vector<std::string> describe(const std::vector<ContactEvent>& events) {
  // Indexed by the number behind ContactKind, so the order of these names must follow that enum.
  static const char* const kinds[] = {"Enter", "Stay", "Exit"};
  std::vector<std::string> lines;
  for (const ContactEvent& e : events) {
    lines.push_back(std::string(kinds[static_cast<int>(e.kind)]) + " " + std::to_string(e.self.owner) +
                    ">" + std::to_string(e.other.owner) + (e.otherRemoved ? " removed" : ""));
  }
  return lines;
}

using Lines = std::vector<std::string>;

class ContactWorldTest : public ::testing::Test {
 protected:
  // Each step replaces what events held. After the call a test can still look there for what
  // describe() leaves out, such as shape ids and user pointers.
  Lines step() {
    world.step(events);
    return describe(events);
  }
  ContactWorld world;
  std::vector<ContactEvent> events;
};

TEST_F(ContactWorldTest, EnterStayExitAsAShapePassesThrough) {
  int bowlTag = 0, itemTag = 0;
  ShapeDesc bowl = box(1, {0.5f, 0.5f});
  bowl.user = &bowlTag;
  ShapeDesc item = circle(2, 0.25f);
  item.user = &itemTag;
  const ShapeId bowlId = world.addShape(bowl);
  const ShapeId itemId = world.addShape(item);
  world.setHasBody(2, true);

  const Lines enter{"Enter 1>2", "Enter 2>1"}, stay{"Stay 1>2", "Stay 2>1"}, exit{"Exit 1>2", "Exit 2>1"};
  // The box reaches 0.5 and the circle 0.25, so they touch while x is within 0.75 of the middle:
  // -0.6 enters, 0.6 still stays, 2 is out.
  const std::vector<std::pair<float, Lines>> path{
      {-2.0f, {}}, {-0.6f, enter}, {0.0f, stay}, {0.6f, stay}, {2.0f, exit}, {3.0f, {}}};
  for (const auto& [x, expected] : path) {
    SCOPED_TRACE(x);
    world.setTransform(itemId, {x, 0}, 0);
    EXPECT_EQ(step(), expected);
    if (x == -0.6f) {
      ASSERT_EQ(events.size(), 2u);
      EXPECT_EQ(events[0].self.shape, bowlId);
      EXPECT_EQ(events[0].self.user, &bowlTag);
      EXPECT_EQ(events[0].other.shape, itemId);
      EXPECT_EQ(events[0].other.user, &itemTag);
      EXPECT_EQ(events[1].self.user, &itemTag);
      EXPECT_FALSE(events[0].otherRemoved);
    }
  }
}

TEST_F(ContactWorldTest, OnlyPairsWithABodyOnEitherSideTouch) {
  struct Case {
    bool bodyA, bodyB, touches;
  };
  const Case cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "bodies " << c.bodyA << c.bodyB);
    // A new world for each case, since body flags and open contacts would carry over to the next.
    ContactWorld w;
    w.addShape(box(1, {1, 1}));
    w.addShape(circle(2, 0.5f));
    w.setHasBody(1, c.bodyA);
    w.setHasBody(2, c.bodyB);
    w.step(events);
    EXPECT_EQ(describe(events), (c.touches ? Lines{"Enter 1>2", "Enter 2>1"} : Lines{}));
  }
}

TEST_F(ContactWorldTest, LosingTheBodyEndsTheContact) {
  world.addShape(box(1, {1, 1}));
  world.addShape(circle(2, 0.5f));
  world.setHasBody(2, true);
  EXPECT_EQ(step(), (Lines{"Enter 1>2", "Enter 2>1"}));

  // Released: the body goes, the shapes still overlap.
  world.setHasBody(2, false);
  EXPECT_FALSE(world.hasBody(2));
  EXPECT_EQ(step(), (Lines{"Exit 1>2", "Exit 2>1"}));
  EXPECT_EQ(step(), Lines{});

  world.setHasBody(2, true);
  EXPECT_EQ(step(), (Lines{"Enter 1>2", "Enter 2>1"}));
  // Dropped and picked up again between two steps: the contact never ended.
  world.setHasBody(2, false);
  world.setHasBody(2, true);
  // Only the state at the time of a step counts; a flag that was changed and restored in between
  // leaves no trace.
  EXPECT_EQ(step(), (Lines{"Stay 1>2", "Stay 2>1"}));
}

TEST_F(ContactWorldTest, TheBodyFlagBelongsToTheOwner) {
  world.setHasBody(7, true);  // before the owner has any shape
  world.addShape(box(1, {1, 1}));
  world.addShape(circle(7, 0.2f, {0.5f, 0}));
  world.addShape(circle(7, 0.2f, {-0.5f, 0}));
  // Two pairs, one for each circle, and both sides of a pair are told before the next pair begins.
  // The one flag set at the top served both circles.
  EXPECT_EQ(step(), (Lines{"Enter 1>7", "Enter 7>1", "Enter 1>7", "Enter 7>1"}));
}

TEST_F(ContactWorldTest, ShapesOfOneOwnerNeverTouchEachOther) {
  world.setHasBody(1, true);
  world.addShape(box(1, {1, 1}));
  world.addShape(circle(1, 0.5f));
  world.addShape(chain(1, {{-2, 0}, {2, 0}}, false));
  // All three shapes overlap and their owner has a body, so sharing an owner is the one thing that
  // keeps them silent.
  EXPECT_EQ(step(), Lines{});

  world.addShape(circle(2, 0.1f));
  EXPECT_EQ(step(), (Lines{"Enter 1>2", "Enter 2>1", "Enter 1>2", "Enter 2>1", "Enter 1>2", "Enter 2>1"}));
}

// Side a belongs to owner 1 and side b to owner 2 in each case, and the test gives the body to
// owner 2. A placement that lists only a position leaves the shape unturned and unscaled.
struct GeometryCase {
  const char* name;
  ShapeDesc a;
  Placement atA;
  ShapeDesc b;
  Placement atB;
  bool touches;
};

TEST(ContactGeometry, OverlapsFollowTheShapes) {
  // Named for parts of π, not of a turn: quarter is 45 degrees and half is 90.
  const float quarter = kPi / 4, half = kPi / 2;
  // Many distances lie close to the limit. A box with half size 0.5 turned by 45 degrees reaches
  // 0.5 × √2 ≈ 0.71 along x, enough for a circle that begins at 0.65. The circle at (0.75, 0.75)
  // is about 0.35 from the box corner, more than its radius of 0.3, although the two bounding
  // boxes overlap. Scale (1, 3) turns a radius of 0.5 into 1.5, past the 1.3 where the other
  // circle begins.
  const GeometryCase cases[] = {
      {"box and circle overlapping", box(1, {0.5f, 0.5f}), {}, circle(2, 0.3f), {{0.7f, 0}}, true},
      {"box and circle apart", box(1, {0.5f, 0.5f}), {}, circle(2, 0.3f), {{0.85f, 0}}, false},
      {"circle off a box corner", box(1, {0.5f, 0.5f}), {}, circle(2, 0.3f), {{0.75f, 0.75f}}, false},
      {"unrotated box short of a circle", box(1, {0.5f, 0.5f}), {}, circle(2, 0.1f), {{0.75f, 0}}, false},
      {"rotated box reaches it with a corner", box(1, {0.5f, 0.5f}), {{}, quarter}, circle(2, 0.1f),
       {{0.75f, 0}}, true},
      {"box offset turns with its owner", box(1, {0.2f, 0.2f}, {1, 0}), {{}, half}, circle(2, 0.1f),
       {{0, 1}}, true},
      {"box offset is not left behind", box(1, {0.2f, 0.2f}, {1, 0}), {{}, half}, circle(2, 0.1f),
       {{1, 0}}, false},
      {"box half size scales", box(1, {0.5f, 0.5f}), {{}, 0, {2, 1}}, circle(2, 0.1f), {{1.05f, 0}}, true},
      {"mirrored box keeps its size", box(1, {0.5f, 0.5f}), {{}, 0, {-2, 1}}, circle(2, 0.1f),
       {{1.05f, 0}}, true},
      {"circle radius scales by the larger axis", circle(1, 0.5f), {{}, 0, {1, 3}}, circle(2, 0.1f),
       {{1.4f, 0}}, true},
      {"unscaled circle is short", circle(1, 0.5f), {}, circle(2, 0.1f), {{1.4f, 0}}, false},
      {"mirrored circle offset", circle(1, 0.2f, {1, 0}), {{}, 0, {-1, 1}}, circle(2, 0.1f), {{-1, 0}}, true},
      {"circle on a chain outline", chain(1, square(), true), {}, circle(2, 0.2f), {{1, 0}}, true},
      {"circle inside a closed chain", chain(1, square(), true), {}, circle(2, 0.2f), {}, false},
      {"box inside a closed chain", chain(1, square(), true), {}, box(2, {0.5f, 0.5f}), {}, false},
      {"circle on the closing side", chain(1, square(), true), {}, circle(2, 0.2f), {{-1, 0}}, true},
      {"open chain has no closing side", chain(1, square(), false), {}, circle(2, 0.2f), {{-1, 0}}, false},
      {"chain scaled and turned", chain(1, {{0, 0}, {1, 0}}, false), {{}, half, {2, 2}}, circle(2, 0.1f),
       {{0, 1.9f}}, true},
      {"crossing chains", chain(1, {{-1, -1}, {1, 1}}, false), {}, chain(2, {{-1, 1}, {1, -1}}, false), {},
       true},
      {"parallel chains", chain(1, {{-1, 0}, {1, 0}}, false), {}, chain(2, {{-1, 0.5f}, {1, 0.5f}}, false), {},
       false},
      {"single point chain", chain(1, {{0, 0}}, false), {}, circle(2, 0.1f), {{0.05f, 0}}, true},
      {"circle ring around a box", chain(1, ring(1, 32, true), false), {}, box(2, {0.2f, 1.2f}), {}, true},
      {"chain with no points", chain(1, {}, true), {}, circle(2, 5), {}, false},
  };
  for (const GeometryCase& c : cases) {
    // Both orders of creation, so each shape is tested as either side of the pair.
    for (bool aFirst : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.name << (aFirst ? "" : " (reversed)"));
      ContactWorld w;
      w.setHasBody(2, true);
      ShapeId a, b;
      if (aFirst) {
        a = w.addShape(c.a);
        b = w.addShape(c.b);
      } else {
        b = w.addShape(c.b);
        a = w.addShape(c.a);
      }
      // Placements go with the ids, not with the order of creation, so the reversed run has the
      // same layout.
      w.setTransform(a, c.atA);
      w.setTransform(b, c.atB);
      std::vector<ContactEvent> events;
      w.step(events);
      EXPECT_EQ(events.size(), c.touches ? 2u : 0u);
    }
  }
}

TEST_F(ContactWorldTest, ChainsRebuiltAtRunTime) {
  const ShapeId outline = world.addShape(chain(1, ring(1, 32), true));
  world.addShape(circle(2, 0.2f));
  world.setHasBody(2, true);
  EXPECT_EQ(step(), Lines{});  // hollow: the circle sits inside

  struct Change {
    ChainGeometry geometry;
    Lines expected;
  };
  // The changes build on each other in one world, so each expected result depends on the change
  // before it. At radius 0.2 the ring's straight sides pass about 0.199 from the centre, just
  // inside the circle's edge.
  const Change changes[] = {
      {{ring(0.2f, 32), true}, {"Enter 1>2", "Enter 2>1"}},   // shrunk onto the circle's edge
      {{ring(0.15f, 32), true}, {"Stay 1>2", "Stay 2>1"}},    // wholly inside the solid circle
      {{{}, true}, {"Exit 1>2", "Exit 2>1"}},                 // no points: touches nothing
      {{{{-1, 0}, {1, 0}}, false}, {"Enter 1>2", "Enter 2>1"}},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(testing::Message() << "change " << &c - changes);
    // New geometry keeps the shape's id and its open contact, so a ring that still touches gives
    // Stay, not a second Enter.
    EXPECT_TRUE(world.setGeometry(outline, c.geometry));
    EXPECT_EQ(step(), c.expected);
  }
}

TEST_F(ContactWorldTest, RemovingAShapeEndsItsContacts) {
  int cutterTag = 0;
  ShapeDesc cutterDesc = box(1, {1, 1});
  cutterDesc.user = &cutterTag;
  const ShapeId cutter = world.addShape(cutterDesc);
  const ShapeId cookie = world.addShape(circle(2, 0.3f, {-0.5f, 0}));
  world.addShape(circle(3, 0.3f, {0.5f, 0}));
  world.setHasBody(1, true);
  EXPECT_EQ(step(), (Lines{"Enter 1>2", "Enter 2>1", "Enter 1>3", "Enter 3>1"}));

  EXPECT_TRUE(world.removeShape(cutter));
  // The removed side hears nothing. The survivors' events still carry the old id and user pointer,
  // so the receiver can tell what went away.
  EXPECT_EQ(step(), (Lines{"Exit 2>1 removed", "Exit 3>1 removed"}));
  EXPECT_EQ(events[0].self.shape, cookie);
  EXPECT_EQ(events[0].other.shape, cutter);
  EXPECT_EQ(events[0].other.user, &cutterTag);
  EXPECT_EQ(step(), Lines{});

  // The id is dead for good, even once its slot holds a new shape.
  EXPECT_FALSE(world.contains(cutter));
  EXPECT_FALSE(world.removeShape(cutter));
  // Owner 1's body flag outlives its shape: the new box touches the circles without another call
  // to setHasBody().
  const ShapeId again = world.addShape(box(1, {1, 1}));
  EXPECT_NE(again, cutter);
  EXPECT_FALSE(world.setTransform(cutter, {5, 5}, 0));
  EXPECT_FALSE(world.contains(cutter));
  EXPECT_EQ(world.size(), 3u);
  // The new box is now the youngest shape, so the circles come first in each pair, where the
  // cutter did before. Order follows creation, whatever slot the shape sits in.
  EXPECT_EQ(step(), (Lines{"Enter 2>1", "Enter 1>2", "Enter 3>1", "Enter 1>3"}));
}

TEST_F(ContactWorldTest, NoExitIsOwedToAShapeThatIsGone) {
  const ShapeId a = world.addShape(box(1, {1, 1}));
  const ShapeId b = world.addShape(circle(2, 0.5f));
  const ShapeId c = world.addShape(circle(3, 0.5f));
  world.setHasBody(1, true);
  // Opens the contacts; without this step there would be no Exit to owe.
  step();
  world.removeShape(a);  // b and c are owed an exit...
  world.removeShape(b);  // ...but b went too
  EXPECT_EQ(step(), Lines{"Exit 3>1 removed"});
  world.removeShape(c);
  EXPECT_EQ(step(), Lines{});
  EXPECT_EQ(world.size(), 0u);
}

TEST_F(ContactWorldTest, EventsComeExitsFirstThenEntersThenStaysInCreationOrder) {
  world.addShape(box(1, {0.5f, 0.5f}, {-2, 0}));
  world.addShape(box(2, {0.5f, 0.5f}, {0, 0}));
  world.addShape(box(3, {0.5f, 0.5f}, {2, 0}));
  // Reaches 1.2 to each side. At x = -1 it spans -2.2 to 0.2 and touches boxes 1 and 2; at x = 1
  // it spans -0.2 to 2.2 and touches 2 and 3. Box 2 is kept, so the second step has all three
  // kinds of event.
  const ShapeId mover = world.addShape(box(9, {1.2f, 0.2f}));
  world.setHasBody(9, true);

  world.setTransform(mover, {-1, 0}, 0);
  EXPECT_EQ(step(), (Lines{"Enter 1>9", "Enter 9>1", "Enter 2>9", "Enter 9>2"}));
  world.setTransform(mover, {1, 0}, 0);
  EXPECT_EQ(step(), (Lines{"Exit 1>9", "Exit 9>1", "Enter 3>9", "Enter 9>3", "Stay 2>9", "Stay 9>2"}));
}

TEST_F(ContactWorldTest, APlacementThatIsNotFiniteTouchesNothing) {
  world.addShape(box(1, {1, 1}));
  const ShapeId item = world.addShape(circle(2, 0.5f));
  world.setHasBody(2, true);
  EXPECT_EQ(step(), (Lines{"Enter 1>2", "Enter 2>1"}));

  const float nan = std::numeric_limits<float>::quiet_NaN();
  world.setTransform(item, {nan, 0}, 0);
  EXPECT_EQ(step(), (Lines{"Exit 1>2", "Exit 2>1"}));
  // The box alone is found; the circle is out of reach for point queries too.
  EXPECT_TRUE(world.shapesAt({0, 0}).size() == 1u);
  // The angle has to be finite as well as the position. The contact has already ended, so no
  // second Exit comes.
  world.setTransform(item, {0, 0}, std::numeric_limits<float>::infinity());
  EXPECT_EQ(step(), Lines{});
  world.setTransform(item, {0, 0}, 0);
  EXPECT_EQ(step(), (Lines{"Enter 1>2", "Enter 2>1"}));
}

TEST_F(ContactWorldTest, ShapesAtAPoint) {
  const ShapeId tray = world.addShape(box(1, {0.5f, 0.5f}));
  // Turned by 45 degrees, the box becomes a diamond with corners about 0.71 from its centre. So
  // (0, 0.65) is inside, while (0.75, 0.1) is not.
  world.setTransform(tray, {0, 0}, kPi / 4);
  const ShapeId cookie = world.addShape(circle(2, 0.5f, {0.5f, 0}));
  const ShapeId frame = world.addShape(chain(3, square(), true));
  world.setTransform(frame, {5, 0}, 0);
  const ShapeId cup = world.addShape(chain(4, square(), false));
  world.setTransform(cup, {10, 0}, 0);
  const ShapeId hoop = world.addShape(chain(5, ring(1, 32, true), false));
  world.setTransform(hoop, {15, 0}, 0, {2, 2});
  // Large enough to cover many of the points below, so it would show up in the results if a
  // removed shape could still be found.
  const ShapeId gone = world.addShape(circle(6, 10));
  world.removeShape(gone);

  struct Case {
    Vec2 point;
    std::vector<ShapeId> expected;
  };
  const Case cases[] = {
      {{0.2f, 0}, {tray, cookie}},  // both, in the order they were added
      {{0.75f, 0.1f}, {cookie}},    // past the turned tray's edge
      {{0, 0.65f}, {tray}},         // its corner points up
      {{5, 0}, {frame}},            // inside a closed outline
      {{6, 0.5f}, {frame}},         // on it
      {{10, 0}, {}},                // inside an open one
      {{11, 0}, {cup}},             // on its line
      {{9, 0}, {}},                 // where its missing side would be
      {{15, 1.5f}, {hoop}},         // a chain that ends where it began counts as closed
      {{15, 2.5f}, {}},
      {{-3, -3}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
    EXPECT_EQ(world.shapesAt(c.point), c.expected);
  }
}

// A seeded scene run through the sweep and through every pair must report the same.
TEST(ContactBroadPhase, SweepMatchesAllPairsOnARandomScene) {
  // The fixed seed repeats the same draws on each run, so a failure can be reproduced. Each value
  // depends on how many were drawn before it, so adding or moving a draw changes the scene from
  // there on.
  std::mt19937 rng(20241224);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  auto randomDesc = [&](std::uint64_t owner) {
    ShapeDesc d;
    d.owner = owner;
    switch (rng() % 3) {
      case 0: d.geometry = BoxGeometry{{uniform(-0.3f, 0.3f), 0}, {uniform(0.05f, 0.8f), uniform(0.05f, 0.8f)}}; break;
      case 1: d.geometry = CircleGeometry{{0, uniform(-0.3f, 0.3f)}, uniform(0.05f, 0.8f)}; break;
      default: {
        ChainGeometry c;
        const int n = 1 + static_cast<int>(rng() % 8);
        for (int i = 0; i < n; ++i) c.points.push_back({uniform(-1, 1), uniform(-1, 1)});
        c.closed = rng() % 2 == 0;
        d.geometry = c;
      }
    }
    return d;
  };

  // Both worlds must get the same calls in the same order. Their ids then agree, which the
  // comparison of events relies on.
  ContactWorld sweep(BroadPhase::SweepX), all(BroadPhase::AllPairs);
  struct Live {
    ShapeId id;
    Placement at;
  };
  std::vector<Live> live;
  auto add = [&] {
    // The 300 starting shapes share 150 owner numbers, so some owners have several shapes and the
    // same-owner rule is exercised too.
    const ShapeDesc d = randomDesc(rng() % 150);
    const ShapeId id = sweep.addShape(d);
    ASSERT_EQ(all.addShape(d), id);
    // The placement is only noted here; the worlds receive it in the next frame's loop. A shape
    // added late in a frame takes its first step where addShape() puts it.
    live.push_back({id, {{uniform(-12, 12), uniform(-12, 12)}, uniform(-3, 3), {uniform(0.5f, 1.5f), 1}}});
  };
  for (int i = 0; i < 300; ++i) add();
  for (std::uint64_t owner = 0; owner < 150; owner += 3) {
    sweep.setHasBody(owner, true);
    all.setHasBody(owner, true);
  }

  std::vector<ContactEvent> a, b;
  std::size_t counts[3] = {0, 0, 0};
  for (int frame = 0; frame < 40; ++frame) {
    for (Live& s : live) {
      s.at.position = s.at.position + Vec2{uniform(-0.3f, 0.3f), uniform(-0.3f, 0.3f)};
      s.at.angle += uniform(-0.2f, 0.2f);
      sweep.setTransform(s.id, s.at);
      all.setTransform(s.id, s.at);
    }
    // Three times a frame, one owner's body flag is drawn anew and one shape is swapped for a new
    // one. The number of live shapes returns to 300 each time, so the modulo never meets zero.
    for (int k = 0; k < 3; ++k) {
      const std::uint64_t owner = rng() % 150;
      const bool body = rng() % 2 == 0;
      sweep.setHasBody(owner, body);
      all.setHasBody(owner, body);
      const std::size_t victim = rng() % live.size();
      sweep.removeShape(live[victim].id);
      all.removeShape(live[victim].id);
      live.erase(live.begin() + static_cast<std::ptrdiff_t>(victim));
      add();
    }
    sweep.step(a);
    all.step(b);
    // Lengths come first, because the loop indexes both lists by the size of a. Comparing entry by
    // entry also demands the same order from both broad phases.
    ASSERT_EQ(a.size(), b.size()) << "frame " << frame;
    for (std::size_t i = 0; i < a.size(); ++i) {
      ASSERT_EQ(a[i].kind, b[i].kind);
      ASSERT_EQ(a[i].self.shape, b[i].self.shape);
      ASSERT_EQ(a[i].other.shape, b[i].other.shape);
      ASSERT_EQ(a[i].otherRemoved, b[i].otherRemoved);
      // Counting one world's events is enough, since both have just been found equal.
      ++counts[static_cast<int>(a[i].kind)];
    }
  }
  // The scene must really have exercised every kind of event.
  EXPECT_GT(counts[static_cast<int>(ContactKind::Enter)], 100u);
  EXPECT_GT(counts[static_cast<int>(ContactKind::Stay)], 100u);
  EXPECT_GT(counts[static_cast<int>(ContactKind::Exit)], 100u);
}

}  // namespace
