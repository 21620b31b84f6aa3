// Beans: strict limits, the pull back onto the circle at the starting depth,
// and which centre EnableLimit follows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interaction/Beans.hpp"
#include "interaction/game_fixture.hpp"

namespace kitchen::test {
namespace {

// Both the sphere's maxDistance and the rectangle's rectSize are always given, so one scene serves
// either mode. With the bowl at the origin, rectSize acts as half extents: [1, 0.5] gives corners
// at (-1, -0.5) and (1, 0.5).
std::string scene(const std::string& mode, Vec3 start, bool enabled = true) {
  auto v = [](Vec3 p) {
    return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + "]";
  };
  return R"({"objects": [
    {"name": "Bowl", "position": [0, 0, 0]},
    {"name": "Bean", "position": )" + v(start) + R"(, "components": [{"type": "Beans", "container": "Bowl",
      "maxDistance": 2, "rectSize": [1, 0.5, 0], "rectType": ")" + mode + R"(", "isEnable": )" +
         (enabled ? "true" : "false") + "}]}]}";
}

class BeansTest : public GameTest {
 protected:
  // Each call replaces the scene and both pointers. The closing frame is needed because the bean
  // takes its centre, corners and depth when it starts, so it must still be at `start` then.
  void load(const std::string& mode, Vec3 start = {0, 0, 1}, bool enabled = true) {
    loadScene(scene(mode, start, enabled));
    bean = object("Bean");
    beans = bean->getComponent<Beans>();
    ASSERT_TRUE(bean && beans);
    frames(1);  // starts
  }
  // Puts the bean at p and lets one frame pass.
  Vec3 after(Vec3 p) {
    bean->setPosition(p);
    frames(1);
    return bean->position();
  }
  GameObject* bean = nullptr;
  Beans* beans = nullptr;
};

struct Case {
  const char* mode;
  Vec3 put, expected;
};

TEST_F(BeansTest, KeepsTheObjectInsideItsArea) {
  // A rectangle clamps x and y separately and keeps the depth it is given: (1.5, -0.7, 3) becomes
  // (1, -0.5, 3). A sphere scales the whole offset and then sets the depth: (3, 4, 0) is 5 long,
  // so 2 / 5 of it gives (1.2, 1.6), and z becomes 1. A point within the radius keeps its own
  // depth.
  const std::vector<Case> cases = {
      // Rectangle: corners (-1, -0.5) and (1, 0.5); exactly on a limit is inside.
      {"Rectangle", {1, 0.5f, 1}, {1, 0.5f, 1}},
      {"Rectangle", {-1, -0.5f, 7}, {-1, -0.5f, 7}},
      {"Rectangle", {1.5f, -0.7f, 3}, {1, -0.5f, 3}},
      {"Rectangle", {-2, 0.2f, 1}, {-1, 0.2f, 1}},
      {"Rectangle", {0.3f, 0.9f, 1}, {0.3f, 0.5f, 1}},
      // Sphere: radius 2 measured in three dimensions; pulled back at the starting depth (1).
      {"Sphere", {2, 0, 0}, {2, 0, 0}},
      {"Sphere", {0, 0, 2}, {0, 0, 2}},
      {"Sphere", {3, 4, 0}, {1.2f, 1.6f, 1}},
      {"Sphere", {0, 3, 1}, {0, 2 * 3 / std::sqrt(10.0f), 1}},
      {"Sphere", {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " (" << c.put.x << ", " << c.put.y << ", " << c.put.z << ")");
    load(c.mode);
    const Vec3 got = after(c.put);
    EXPECT_NEAR(got.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(got.y, c.expected.y, 1e-5f);
    EXPECT_NEAR(got.z, c.expected.z, 1e-5f);
  }
}

TEST_F(BeansTest, StartTakesTheCentreCornersAndDepth) {
  // The bean starts off the bowl's centre, which shows that the centre and corners come from the
  // bowl and only the depth from the bean.
  load("Rectangle", {0.25f, 0.25f, 4});
  EXPECT_EQ(beans->center, (Vec3{0, 0, 0}));
  EXPECT_EQ(beans->maxLimit, (Vec3{1, 0.5f, 0}));
  EXPECT_EQ(beans->minLimit, (Vec3{-1, -0.5f, 0}));
  EXPECT_FLOAT_EQ(beans->zPos, 4);
}

TEST_F(BeansTest, FreeWhileNotEnabled) {
  load("Sphere", {0, 0, 1}, false);
  EXPECT_EQ(after({5, 5, 5}), (Vec3{5, 5, 5}));
  beans->EnableLimit();
  EXPECT_TRUE(beans->isEnable);
  // The offset is scaled by 2 / sqrt(75) to about 1.155 on each axis and z is then set to 1, which
  // makes a length of about 1.92.
  EXPECT_LT(after({5, 5, 5}).length(), 2.0001f);
  beans->DisableLimit();
  EXPECT_EQ(after({9, 0, 1}), (Vec3{9, 0, 1}));
}

TEST_F(BeansTest, EnableLimitFollowsAMovedContainerOnlyInSphereMode) {
  load("Sphere");
  object("Bowl")->setPosition({5, 0, 0});
  beans->EnableLimit();
  EXPECT_EQ(beans->center, (Vec3{5, 0, 0}));
  // The offset from the new centre is 3 and is cut to 2, hence x = 7; the depth is still the one
  // taken at start.
  Vec3 got = after({8, 0, 0});
  EXPECT_NEAR(got.x, 7, 1e-5f);
  EXPECT_NEAR(got.z, 1, 1e-5f);

  load("Rectangle");
  object("Bowl")->setPosition({5, 0, 0});
  beans->EnableLimit();
  EXPECT_EQ(beans->center, (Vec3{5, 0, 0}));
  // Had the corners moved along with the centre, the limit would be x = 6 and not 1.
  got = after({8, 0, 1});
  EXPECT_NEAR(got.x, 1, 1e-5f);  // the corners taken at start
}

}  // namespace
}  // namespace kitchen::test
