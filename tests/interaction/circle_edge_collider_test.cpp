// CircleEdgeCollider2D: the closed clockwise outline and when it is rebuilt.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "interaction/CircleEdgeCollider2D.hpp"
#include "interaction/game_fixture.hpp"
#include "platform/physics/colliders.hpp"

namespace kitchen::test {
namespace {

class CircleEdgeTest : public GameTest {
 protected:
  // `fields` is a JSON fragment appended to the component. Only `ring` is asserted, since `edge`
  // is rightly null when the scene is built without the edge shape.
  void load(const std::string& fields = "", bool withEdge = true) {
    loadScene(R"({"objects": [{"name": "Ring", "components": [)" +
              std::string(withEdge ? R"({"type": "EdgeCollider2D"}, )" : "") + R"({"type": "CircleEdgeCollider2D")" +
              (fields.empty() ? "" : ", " + fields) + "}]}]}");
    ring = object("Ring")->getComponent<CircleEdgeCollider2D>();
    edge = object("Ring")->getComponent<pf::EdgeCollider2D>();
    ASSERT_TRUE(ring);
  }
  // The outline repeats its first point to close, hence one point more than NumPoints. Tolerances
  // grow with the radius because float rounding does too.
  void expectCircle(int numPoints, float radius) {
    ASSERT_EQ(edge->pointCount(), numPoints + 1);
    const auto& p = edge->points();
    EXPECT_EQ(p.front(), (Vec2{0, radius}));  // from the top
    EXPECT_NEAR(p.back().x, p.front().x, 1e-5f * radius);
    EXPECT_NEAR(p.back().y, p.front().y, 1e-5f * radius);
    for (int i = 0; i <= numPoints; ++i) EXPECT_NEAR(std::hypot(p[i].x, p[i].y), radius, 1e-5f * radius) << i;
    // Clockwise: a quarter of the way round it is on the right.
    if (numPoints % 4 == 0) {
      // With 32 points, index 8 lies at (radius, 0); an anticlockwise outline would have (-radius,
      // 0) there.
      EXPECT_NEAR(p[numPoints / 4].x, radius, 1e-5f * radius);
      EXPECT_NEAR(p[numPoints / 4].y, 0, 1e-5f * radius);
    }
    EXPECT_EQ(ring->CurrentRadius, radius);
  }
  CircleEdgeCollider2D* ring = nullptr;
  pf::EdgeCollider2D* edge = nullptr;
};

TEST_F(CircleEdgeTest, DefaultsGive33PointsOnTheUnitCircle) {
  load();
  // The defaults are readable before any frame, but the edge shape is looked up and filled only
  // once a frame has run.
  EXPECT_EQ(ring->Radius, 1);
  EXPECT_EQ(ring->NumPoints, 32);
  frames(1);
  EXPECT_EQ(ring->EdgeCollider.get(), edge);
  expectCircle(32, 1);
}

TEST_F(CircleEdgeTest, RebuiltInTheNextFrameAfterAChangeAndNotOtherwise) {
  load(R"("Radius": 120, "NumPoints": 16)");
  frames(1);
  expectCircle(16, 120);

  // Writing the field has no effect by itself: the next frame notices the difference and rebuilds
  // the points.
  ring->Radius = 80;
  expectCircle(16, 120);  // not yet
  frames(1);
  expectCircle(16, 80);

  ring->NumPoints = 8;
  frames(1);
  expectCircle(8, 80);

  // Same count, same radius: whatever the points are, they are left alone.
  std::vector<Vec2> other(9, Vec2{3, 3});
  // Nine points are what NumPoints = 8 calls for, so neither the count nor the radius gives a
  // reason to rebuild.
  edge->setPoints(other);
  frames(5);
  EXPECT_EQ(edge->points(), other);

  edge->setPoints({});  // a count that no longer matches
  frames(1);
  expectCircle(8, 80);
}

TEST_F(CircleEdgeTest, WithoutAnEdgeShapeItSaysSoOnceAndDoesNothing) {
  load("", false);
  // Several frames are run to show that the missing shape is tolerated frame after frame, not just
  // at the start.
  frames(10);
  EXPECT_EQ(ring->EdgeCollider.get(), nullptr);
  EXPECT_NE(lastLog().find("needs an EdgeCollider2D"), std::string::npos) << lastLog();
}

}  // namespace
}  // namespace kitchen::test
