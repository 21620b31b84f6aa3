// MultiRes: the factors against 640 x 960, combined by type, on the scale or
// on the UI rectangle, once when the object is created.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interaction/game_fixture.hpp"
#include "shell/MultiRes.hpp"

namespace kitchen::test {
namespace {

struct Case {
  const char* what;
  int w, h;
  // As the cases show, 0 takes the smaller of the two corrected values, 1 the larger, 2 their
  // average, and 3 keeps the axes apart.
  int type;         // MultiRes::Type
  int component;    // MultiRes::MultiResComponent
  Vec3 scale;       // before
  Vec3 wantScale;
  Vec2 wantSize;    // of a 100 x 50 rectangle
};

class MultiResTest : public GameTest, public testing::WithParamInterface<Case> {};

TEST_P(MultiResTest, CorrectsOnceWhenCreated) {
  const Case& c = GetParam();
  // The screen size must be set before the scene is loaded, because the correction is made while
  // the object is being created.
  pf::Screen::set(c.w, c.h, 160);
  auto num = [](float f) { return std::to_string(f); };
  loadScene(R"({"objects": [{"name": "Canvas", "rect": {"size": [768, 1024]}, "children": [
    {"name": "Panel", "rect": {"size": [100, 50]}, "scale": [)" + num(c.scale.x) + ", " + num(c.scale.y) + ", " +
            num(c.scale.z) + R"(],
     "components": [{"type": "MultiRes", "multiResType": )" + std::to_string(c.type) + R"(, "mrComponent": )" +
            std::to_string(c.component) + "}]}]}]}");
  GameObject* panel = object("Panel");
  const auto check = [&] {
    EXPECT_NEAR(panel->localScale().x, c.wantScale.x, 1e-5f);
    EXPECT_NEAR(panel->localScale().y, c.wantScale.y, 1e-5f);
    EXPECT_NEAR(panel->localScale().z, c.wantScale.z, 1e-5f);
    EXPECT_NEAR(panel->size().x, c.wantSize.x, 1e-3f);
    EXPECT_NEAR(panel->size().y, c.wantSize.y, 1e-3f);
  };
  check();
  EXPECT_EQ(panel->getComponent<MultiRes>()->rect.get(), panel);
  // At the design size both factors are 1, so a second correction would change nothing on its own;
  // the check is that the first one is not undone.
  pf::Screen::set(640, 960, 160);
  frames(3);  // later screens are not followed
  check();
}

// The width factor of the tall screen. Its height factor is 1920 / 960 = 2.
constexpr float kW = 1080.0f / 640;  // 1.6875

// The factors are applied to the object's scale first and combined afterwards. In
// TallMinRectFromTheScale the scale is 2 by 1, giving 2 x 1.6875 = 3.375 and 1 x 2 = 2; the
// smaller, 2, is used on both axes, so 100 x 50 becomes 200 x 100. Correcting the scale sets z to
// 0, while the rectangle cases and the unknown type leave the scale alone.
INSTANTIATE_TEST_SUITE_P(
    Screens, MultiResTest,
    testing::Values(
        Case{"DesignStretch", 640, 960, 3, 0, {1, 1, 1}, {1, 1, 0}, {100, 50}},
        Case{"DoubleStretch", 1280, 1920, 3, 0, {1, 1, 1}, {2, 2, 0}, {100, 50}},
        Case{"TallMin", 1080, 1920, 0, 0, {1, 1, 1}, {kW, kW, 0}, {100, 50}},
        Case{"TallMax", 1080, 1920, 1, 0, {1, 1, 1}, {2, 2, 0}, {100, 50}},
        Case{"TallAverage", 1080, 1920, 2, 0, {1, 1, 1}, {(kW + 2) / 2, (kW + 2) / 2, 0}, {100, 50}},
        Case{"TallStretchOfAScale", 1080, 1920, 3, 0, {0.5f, 2, 1}, {kW / 2, 4, 0}, {100, 50}},
        Case{"DoubleRect", 1280, 1920, 3, 1, {1, 1, 1}, {1, 1, 1}, {200, 100}},
        Case{"TallMinRectFromTheScale", 1080, 1920, 0, 1, {2, 1, 1}, {2, 1, 1}, {200, 100}},
        Case{"UnknownTypeChangesNothing", 1080, 1920, 7, 0, {1, 1, 1}, {1, 1, 1}, {100, 50}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

// 10 x 1080 / 640 is 16.875 and 10 x 1920 / 960 is 20.
TEST(MultiResFactors, ScreenOverDesignTimesTheValue) {
  pf::Engine engine;  // the screen belongs to an engine
  pf::Screen::set(1080, 1920, 160);
  EXPECT_FLOAT_EQ(MultiRes::GetMultiResX(10), 16.875f);
  EXPECT_FLOAT_EQ(MultiRes::GetMultiResY(10), 20);
  EXPECT_EQ(MultiRes::designResolution, (Vec2{640, 960}));
}

class MultiResObject : public GameTest {};

// The type and component are given by name here, where the cases above use numbers. With no
// rectangle on the object the reference stays null, and the scale is not corrected in its place.
TEST_F(MultiResObject, RectCorrectionWithoutARectangleDoesNothing) {
  pf::Screen::set(1280, 1920, 160);
  loadScene(R"({"objects": [{"name": "Plain", "components": [{"type": "MultiRes", "multiResType": "Stretch", "mrComponent": "Rect"}]}]})");
  EXPECT_EQ(object("Plain")->getComponent<MultiRes>()->rect.get(), nullptr);
  EXPECT_EQ(object("Plain")->localScale(), Vec3::one());
}

}  // namespace
}  // namespace kitchen::test
