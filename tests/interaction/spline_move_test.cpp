// SplineMoveScript: one eased move along the path through the children of
// `cubes`, a second after start, at 5 units a second, without turning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interaction/SplineMoveScript.hpp"
#include "interaction/game_fixture.hpp"
#include "platform/core/log.hpp"
#include "platform/tween/ease.hpp"
#include "platform/tween/spline.hpp"

namespace kitchen::test {
namespace {

// Builds a scene whose Path has the first `points` of six fixed positions as children, so `points`
// is at most six, and a Star away from them that carries the script. The tests step the engine's
// clock and compare Star with a pf::Spline laid through the same children, or with its starting
// place when the path is too short. Star begins with a rotation of 12, so that a turn along the
// path would show.
std::string scene(int points) {
  std::string cubes;
  const char* at[] = {"[0, 0, 0]", "[1, 0, 0]", "[2, 1, 0]", "[4, 1, 0]", "[5, -1, 0]", "[6, 0, 0]"};
  for (int i = 0; i < points; ++i)
    cubes += std::string(i ? "," : "") + R"({"name": "P)" + std::to_string(i) + R"(", "position": )" + at[i] + "}";
  return R"({"objects": [
    {"name": "Path", "position": [0, 0.5, 0], "children": [)" + cubes + R"(]},
    {"name": "Star", "position": [-3, -3, 0], "rotation": 12, "components": [{"type": "SplineMoveScript", "cubes": "Path"}]}]})";
}

class SplineMoveTest : public GameTest {};

TEST_F(SplineMoveTest, MovesOnceAlongThePathAfterASecondAtFiveUnitsASecond) {
  // A step of 1/64 is exact in binary, so adding up frames brings no rounding into the times
  // compared below.
  dt = 1.0f / 64;
  loadScene(scene(6));
  GameObject* star = object("Star");
  std::vector<Vec3> points;
  // These are world positions: Path sits at y 0.5, so P0 counts as (0, 0.5, 0), and local
  // positions would put the expected curve half a unit too low.
  for (auto& c : object("Path")->children()) points.push_back(c->position());
  const pf::Spline path(points);
  const double length = path.length();
  const double duration = length / 5;
  ASSERT_GT(duration, 0.5);

  frames(1, dt);  // starts
  const double t0 = engine->time();
  until(t0 + 0.5);
  EXPECT_EQ(star->position(), (Vec3{-3, -3, 0}));  // waiting out the delay
  for (double f : {0.0, 0.25, 0.5, 0.75}) {
    until(t0 + 1 + duration * f);
    const double at = (engine->time() - (t0 + 1)) / duration;  // whole frames land near f
    const Vec3 want = path.point(pf::ease(pf::Ease::InSine, static_cast<float>(at)));
    EXPECT_NEAR(star->position().x, want.x, 1e-3f) << f;
    EXPECT_NEAR(star->position().y, want.y, 1e-3f) << f;
  }
  until(t0 + 1 + duration + 0.5);
  const Vec3 end = path.point(1);
  EXPECT_NEAR(star->position().x, end.x, 1e-4f);
  EXPECT_NEAR(star->position().y, end.y, 1e-4f);
  until(engine->time() + 5);
  EXPECT_NEAR(star->position().x, end.x, 1e-4f);  // stays at the end
  EXPECT_FLOAT_EQ(star->localEuler().z, 12);        // never turned along the path
}

TEST_F(SplineMoveTest, APathOfFewerThanFourPointsLeavesTheObjectWhereItIs) {
  loadScene(scene(3));
  frames(3 * 60);
  EXPECT_EQ(object("Star")->position(), (Vec3{-3, -3, 0}));
  EXPECT_NE(lastLog().find("four or more points"), std::string::npos) << lastLog();
}

}  // namespace
}  // namespace kitchen::test
