// MultiResolutionScript: r = (width x 1024) / (height x 768), the scale options
// in their order, and positions stretched about the HUD camera.
#include <gtest/gtest.h>

#include <string>

#include "interaction/game_fixture.hpp"
#include "shell/MultiResolutionScript.hpp"

namespace kitchen::test {
namespace {

// One row of the table. The options are raw JSON members, pasted into the scene as they stand.
struct Case {
  const char* what;
  int w, h;
  std::string options;
  Vec3 scale;  // before
  Vec3 wantScale;
  Vec3 wantPosition;  // from (101, 102, 5), the camera standing at (1, 2, -10)
};

// The options text lands right after the type member, so it must not be empty or have a comma at
// either end. Passing camera = false drops only the HUDCamera reference; the HUD object and its
// Camera stay in the scene.
std::string scene(const Case& c, bool camera = true) {
  // std::to_string prints six decimals. The exact comparison of the starting scale relies on the
  // table using whole numbers there.
  auto v = [](Vec3 p) {
    return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + "]";
  };
  return R"({"objects": [
    {"name": "HUD", "position": [1, 2, -10], "components": [{"type": "Camera"}]},
    {"name": "Thing", "position": [101, 102, 5], "scale": )" + v(c.scale) +
         R"(, "components": [{"type": "MultiResolutionScript", )" + c.options +
         (camera ? R"(, "HUDCamera": "HUD")" : "") + "}]}]}";
}

class MultiResolutionTest : public GameTest, public testing::WithParamInterface<Case> {};

TEST_P(MultiResolutionTest, CorrectsScaleAndPositionOnStart) {
  const Case& c = GetParam();
  // The size is set before the scene loads because the script works from it when it starts.
  pf::Screen::set(c.w, c.h, 160);
  loadScene(scene(c));
  GameObject* thing = object("Thing");
  EXPECT_EQ(thing->localScale(), c.scale);  // not before it starts
  frames(1);
  SCOPED_TRACE(c.what);
  EXPECT_NEAR(thing->localScale().x, c.wantScale.x, 1e-5f);
  EXPECT_NEAR(thing->localScale().y, c.wantScale.y, 1e-5f);
  EXPECT_NEAR(thing->localScale().z, c.wantScale.z, 1e-5f);
  EXPECT_NEAR(thing->localPosition().x, c.wantPosition.x, 1e-3f);
  EXPECT_NEAR(thing->localPosition().y, c.wantPosition.y, 1e-3f);
  EXPECT_NEAR(thing->localPosition().z, c.wantPosition.z, 1e-5f);
  // The correction must run once. Applied again in a later frame, TallPosition's x would go from
  // 76 to 1 + 75 x 0.75 = 57.25.
  const Vec3 once = thing->localPosition();
  frames(3);
  EXPECT_EQ(thing->localPosition(), once);
}

const Vec3 kAt{101, 102, 5};

// At 1080 x 1920, r = 1105920 / 1474560 = 0.75, so x is multiplied by 0.75 and y by 1 / 0.75 =
// 4/3; Max takes 4/3, Min 0.75 and Average 25/24. ReferenceMax has r = 1, so the larger axis of
// (1, 2) ends up on both. Where a ratio option applies, the wanted z scale is 0; otherwise the
// scale stays as it was.
INSTANTIATE_TEST_SUITE_P(
    Screens, MultiResolutionTest,
    testing::Values(
        Case{"ReferenceStretchAndPosition", 768, 1024,
             R"("multiResScale": true, "multiResPosition": true, "multiResStretch": true)", {1, 1, 1}, {1, 1, 0}, kAt},
        Case{"ReferenceMax", 768, 1024, R"("multiResScale": true, "multiResMaxRatio": true)", {1, 2, 1}, {2, 2, 0}, kAt},
        Case{"TallMax", 1080, 1920, R"("multiResScale": true, "multiResMaxRatio": true)", {1, 1, 1},
             {4.0f / 3, 4.0f / 3, 0}, kAt},
        Case{"TallMin", 1080, 1920, R"("multiResScale": true, "multiResMinRatio": true)", {1, 1, 1}, {0.75f, 0.75f, 0}, kAt},
        Case{"TallAverage", 1080, 1920, R"("multiResScale": true, "multiResAvgRatio": true)", {1, 1, 1},
             {(0.75f + 4.0f / 3) / 2, (0.75f + 4.0f / 3) / 2, 0}, kAt},
        Case{"TallStretch", 1080, 1920, R"("multiResScale": true, "multiResStretch": true)", {1, 1, 1},
             {0.75f, 4.0f / 3, 0}, kAt},
        Case{"StretchComesFirst", 1080, 1920,
             R"("multiResScale": true, "multiResAvgRatio": true, "multiResMinRatio": true, "multiResStretch": true, "multiResMaxRatio": true)",
             {1, 1, 1}, {0.75f, 4.0f / 3, 0}, kAt},
        Case{"MaxBeforeMin", 1080, 1920, R"("multiResScale": true, "multiResMinRatio": true, "multiResMaxRatio": true)",
             {1, 1, 1}, {4.0f / 3, 4.0f / 3, 0}, kAt},
        // 100 right of and 100 above the camera: 75 right and 400/3 above.
        Case{"TallPosition", 1080, 1920, R"("multiResScale": true, "multiResPosition": true)", {1, 1, 1}, {1, 1, 1},
             {1 + 75, 2 + 400.0f / 3, 5}},
        Case{"PositionOnlyTakesTheSceneAspect", 1080, 1920,
             R"("multiResPosition": true, "designAspectX": 4, "designAspectY": 3)", {1, 1, 1}, {1, 1, 1},
             {1 + 400.0f / 3, 2 + 75, 5}},
        Case{"PositionOnlyByDefaultStays", 1080, 1920, R"("multiResPosition": true)", {1, 1, 1}, {1, 1, 1}, kAt},
        Case{"ZeroDenominatorStays", 1080, 1920, R"("multiResPosition": true, "designAspectY": 0)", {1, 1, 1},
             {1, 1, 1}, kAt}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

class MultiResolutionObject : public GameTest {};

// multiResScale alone changes no scale, yet it still replaces the scene's 3 and 5 with the two
// products behind r. getXVal and getYVal then use that quotient: 1 + 100 x 0.75 = 76.
TEST_F(MultiResolutionObject, WithNoRatioOptionTheAspectsAreStillOverwritten) {
  pf::Screen::set(1080, 1920, 160);
  // The size and the wanted vectors stay blank because scene() reads only the options and the
  // starting scale.
  loadScene(scene({"", 0, 0, R"("multiResScale": true, "designAspectX": 3, "designAspectY": 5)", {1, 2, 1}, {}, {}}));
  frames(1);
  auto* m = object("Thing")->getComponent<MultiResolutionScript>();
  EXPECT_EQ(m->designAspectX, 1080.0f * 1024);
  EXPECT_EQ(m->designAspectY, 1920.0f * 768);
  EXPECT_EQ(object("Thing")->localScale(), (Vec3{1, 2, 1}));
  EXPECT_FLOAT_EQ(m->getXVal(101), 76);
  EXPECT_FLOAT_EQ(m->getYVal(102), 2 + 400.0f / 3);
}

// The numbers are those of TallPosition with the reference left out, so x reaches 76 only if the
// script finds a centre by itself.
TEST_F(MultiResolutionObject, WithoutAHudCameraTheMainCameraIsTheCentre) {
  pf::Screen::set(1080, 1920, 160);
  loadScene(scene({"", 0, 0, R"("multiResScale": true, "multiResPosition": true)", {1, 1, 1}, {}, {}}, false));
  frames(1);
  EXPECT_NEAR(object("Thing")->localPosition().x, 76, 1e-3f);  // the only camera is "HUD"
}

}  // namespace
}  // namespace kitchen::test
