// ScrollButton: the squeeze is the only feedback, and the click actions run in
// the frame of the click, not after the squeeze.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "interaction/ScrollButton.hpp"
#include "interaction/game_fixture.hpp"
#include "platform/ui/image.hpp"

namespace kitchen::test {
namespace {

// Two buttons 120 x 120 on the canvas; the second is switched off in the scene.
constexpr const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Canvas", "rect": {"size": [768, 1024]}, "scale": 0.01, "children": [
    {"name": "Play", "rect": {"pos": [-200, 300], "size": [120, 120]},
     "components": [{"type": "Image"}, {"type": "ScrollButton"}]},
    {"name": "Off", "rect": {"pos": [200, 300], "size": [120, 120]},
     "components": [{"type": "Image"}, {"type": "ScrollButton", "interactable": false}]}]}]})";

// Pointer positions for the two buttons, equal to their rect positions in the scene text, so a
// change to the layout there must be repeated here.
const Vec2 kPlay{-200, 300};
const Vec2 kOff{200, 300};

class ScrollButtonTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // At 0.025 s a frame the sampled times fall on whole frames: 0.05 s is two frames and 0.25 s
    // is ten.
    dt = 1.0f / 40.0f;
    loadScene(kScene);
    play = component<ScrollButton>("Play");
    off = component<ScrollButton>("Off");
    ASSERT_TRUE(play && off);
    // Both buttons append to the same list, so an empty list shows that neither one clicked.
    play->onClick.addListener([this] { clickFrames.push_back(engine->frameCount()); });
    off->onClick.addListener([this] { clickFrames.push_back(engine->frameCount()); });
  }
  float scaleOf(const char* name) const { return object(name)->localScale().x; }
  ScrollButton* play = nullptr;
  ScrollButton* off = nullptr;
  std::vector<std::int64_t> clickFrames;
};

TEST_F(ScrollButtonTest, ClickRunsAtOnceWhileTheSqueezePlays) {
  down(kPlay);
  EXPECT_TRUE(clickFrames.empty());
  EXPECT_EQ(scaleOf("Play"), 1);  // pressing shows nothing
  EXPECT_EQ(object("Play")->getComponent<pf::Image>()->color, (pf::Color{1, 1, 1, 1}));
  up(kPlay);
  // Comparing with a one-element list checks the number of clicks and their frame together. It has
  // to come before until() runs further frames and moves the frame count on.
  ASSERT_EQ(clickFrames, (std::vector<std::int64_t>{engine->frameCount()}));
  struct Sample {
    double t;
    float scale;
  };
  const double t0 = engine->time();
  // The scale falls evenly from 1 to 0.85 in 0.1 s, so halfway it is 1 - 0.15 / 2 = 0.925. It is
  // still 0.85 at 0.15 s and back at 1 by 0.25 s. The times ascend because one run of the game
  // passes through them all.
  for (Sample s : {Sample{0.05, 0.925f}, Sample{0.1, 0.85f}, Sample{0.15, 0.85f}, Sample{0.25, 1}, Sample{1, 1}}) {
    until(t0 + s.t);
    EXPECT_NEAR(scaleOf("Play"), s.scale, 1e-3f) << "at " << s.t;
  }
  EXPECT_EQ(clickFrames.size(), 1u);
}

TEST_F(ScrollButtonTest, EaseOutBackOvershootsOnTheWayBack) {
  up(kPlay);  // nothing held: no click
  down(kPlay);
  up(kPlay);
  const double t0 = engine->time();
  float peak = 0;
  // The overshoot lies between the times sampled in the test above, so the scale is read after
  // every frame and the largest value kept.
  while (engine->time() < t0 + 0.25) {
    frames(1, dt);
    peak = std::max(peak, scaleOf("Play"));
  }
  EXPECT_GT(peak, 1.0f);
  EXPECT_NEAR(scaleOf("Play"), 1, 1e-4f);
}

TEST_F(ScrollButtonTest, NoTintAndNoClickWhenThePointerLeavesBeforeRelease) {
  down(kPlay);
  // The release point is 300 units below the button's position, far outside its 120 unit square.
  move({-200, 0});
  up({-200, 0});
  EXPECT_TRUE(clickFrames.empty());
  EXPECT_EQ(object("Play")->getComponent<pf::Image>()->color, (pf::Color{1, 1, 1, 1}));
  EXPECT_EQ(scaleOf("Play"), 1);
}

TEST_F(ScrollButtonTest, ItemClickSqueezesAndRunsTheClickActions) {
  // The method is called by its name as a string, with no pointer event, and the click is counted
  // before another frame runs.
  EXPECT_TRUE(pf::callMethod(*play, "ItemClick"));
  EXPECT_EQ(clickFrames.size(), 1u);
  until(engine->time() + 0.1);
  EXPECT_NEAR(scaleOf("Play"), 0.85f, 1e-3f);
}

TEST_F(ScrollButtonTest, ASwitchedOffButtonNeitherSqueezesNorClicks) {
  down(kOff);
  up(kOff);
  // A direct call bypasses the pointer, so the switched-off state must be respected inside
  // ItemClick as well.
  off->ItemClick();
  // A squeeze would be at its deepest, 0.85, after this wait.
  until(engine->time() + 0.1);
  EXPECT_TRUE(clickFrames.empty());
  EXPECT_EQ(scaleOf("Off"), 1);
  EXPECT_FALSE(off->interactable);  // read from the scene, a field of the plain button
}

}  // namespace
}  // namespace kitchen::test
