// Scroll areas: the content follows the finger, stops at its ends with an
// elastic overshoot that springs back, glides after a flick, and is cut to the
// viewport for both drawing and hits.
#include "platform/ui/scroll_rect.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "platform/render/draw_list.hpp"
#include "platform/ui/scene_draw.hpp"
#include "platform/ui/button.hpp"
#include "ui_fixture.hpp"

namespace pf::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// A game button at (x, y) inside the content, 100 x 80, whose click calls
// Probe.TakeText(name).
std::string contentButton(const std::string& name, float x, float y) {
  return R"({"name": ")" + name + R"(", "rect": {"pos": [)" + std::to_string(x) + ", " + std::to_string(y) +
         R"(], "size": [100, 80]}, "components": [{"type": "Image"},
      {"type": "Button", "onClick": [{"target": "Probe", "component": "UiProbe", "method": "TakeText", "arg": ")" +
         name + "\"}]}]}";
}

// A 400 x 200 viewport at the canvas centre holding a content of the given
// size whose top edge starts at the viewport's top edge.
std::string scrollArea(float contentW, float contentH, const std::string& fields = "",
                       const std::string& contentChildren = "") {
  return R"({"name": "View", "rect": {"size": [400, 200]}, "components": [
      {"type": "Image", "color": [1, 1, 1, 0]},
      {"type": "ScrollRect", "content": "Canvas/View/Content")" +
         fields + R"(}],
    "children": [{"name": "Content", "rect": {"anchor": [0.5, 1], "pivot": [0.5, 1], "size": [)" +
         std::to_string(contentW) + ", " + std::to_string(contentH) + R"(]}, "children": [)" + contentChildren +
         "]}]}";
}

class UiScroll : public UiTest {
 protected:
  ScrollRect* area() { return at("Canvas/View")->getComponent<ScrollRect>(); }
  GameObject* content() { return at("Canvas/View/Content"); }
  // Press at `from`, move there in `steps` even steps, a frame each; stays held.
  void dragBy(Vec2 from, Vec2 by, int steps = 4) {
    down(from.x, from.y);
    frames(1, kDt);
    for (int i = 1; i <= steps; ++i) {
      const float k = static_cast<float>(i) / static_cast<float>(steps);
      move(from.x + by.x * k, from.y + by.y * k);
      frames(1, kDt);
    }
  }
  void release(Vec2 at) {
    up(at.x, at.y);
    frames(1, kDt);
  }
};

TEST_F(UiScroll, DragMovesTheContentByThePointersMovementOnItsAxes) {
  struct Case {
    const char* name;
    bool horizontal, vertical;
    float viewScale;  // the viewport's own scale: a pointer pixel is 1 / scale of its units
    Vec2 drag;
    Vec2 moved;  // in the content parent's units
  } cases[] = {
      {"vertical", false, true, 1, {30, 80}, {0, 80}},
      {"horizontal", true, false, 1, {-60, 25}, {-60, 0}},
      {"both", true, true, 1, {-45, 70}, {-45, 70}},
      {"both, down and right", true, true, 1, {50, -20}, {50, -20}},
      {"half-size viewport", false, true, 0.5f, {0, 40}, {0, 80}},
      {"double-size viewport", true, false, 2, {-60, 0}, {-30, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A big content placed in the middle, so no end is reached.
    loadCanvas(scrollArea(3000, 3000, R"(, "horizontal": )" + std::string(c.horizontal ? "true" : "false") +
                                          R"(, "vertical": )" + (c.vertical ? "true" : "false")));
    at("Canvas/View")->setLocalScale({c.viewScale, c.viewScale, 1});
    content()->setAnchoredPosition({0, 1400});
    frames(1, kDt);
    dragBy({0, 0}, c.drag);
    EXPECT_NEAR(content()->anchoredPosition().x, c.moved.x, 1e-3f);
    EXPECT_NEAR(content()->anchoredPosition().y, 1400 + c.moved.y, 1e-3f);
    EXPECT_TRUE(area()->isDragging());
    release({c.drag.x, c.drag.y});
    EXPECT_FALSE(area()->isDragging());
  }
}

TEST_F(UiScroll, EndsHoldWithAnElasticOvershootThatSpringsBackOnRelease) {
  // Content 1000 tall in a 200-tall viewport: its top rests at 0, its bottom at 800.
  struct Case {
    const char* name;
    std::string fields;
    float startY;
    float dragY;  // past the end
    float restY;
  } cases[] = {
      {"pulled down past the top", "", 0, -150, 0},
      {"pushed up past the bottom", "", 800, 150, 800},
      {"far past the top", "", 0, -900, 0},
      {"from the middle past the bottom", "", 500, 500, 800},
      {"hard ends: past the top", R"(, "elasticity": 0)", 0, -150, 0},
      {"hard ends: past the bottom", R"(, "elasticity": 0)", 800, 150, 800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loadCanvas(scrollArea(400, 1000, c.fields));
    content()->setAnchoredPosition({0, c.startY});
    frames(1, kDt);
    dragBy({0, 0}, {0, c.dragY}, 6);
    const float over = content()->anchoredPosition().y - c.restY;  // overshoot, signed like the drag
    if (area()->elasticity > 0) {
      EXPECT_GT(std::fabs(over), 0.0f);
      EXPECT_LT(std::fabs(over), std::fabs(c.dragY - (c.restY - c.startY)));  // it lags the finger
      EXPECT_LT(std::fabs(over), 200.0f);  // never more than the viewport away
      EXPECT_GT(over * c.dragY, 0.0f);
    } else {
      EXPECT_FLOAT_EQ(over, 0.0f);
    }
    release({0, c.dragY});
    // The release may carry it on a little; the spring then brings it home.
    float worst = 0;
    for (int i = 0; i < 60; ++i) {  // ten times the spring's time
      frames(1, kDt);
      worst = std::max(worst, std::fabs(content()->anchoredPosition().y - c.restY));
    }
    EXPECT_LT(worst, 200.0f);
    EXPECT_NEAR(content()->anchoredPosition().y, c.restY, 1e-3f);
    EXPECT_EQ(area()->velocity(), (Vec2{0, 0}));
    EXPECT_NEAR(area()->normalizedPosition().y, c.restY == 0 ? 1 : 0, 1e-6f);
  }
}

TEST_F(UiScroll, FlickGlidesSlowingToAStopTheSameWayEveryRun) {
  auto flick = [&](const std::string& fields) {
    loadCanvas(scrollArea(400, 20000, fields));
    content()->setAnchoredPosition({0, 2000});
    frames(1, kDt);
    dragBy({0, -100}, {0, 200}, 5);  // 40 pixels a frame
    release({0, 100});
    std::vector<float> ys{content()->anchoredPosition().y};
    for (int i = 0; i < 600 && area()->velocity().y != 0; ++i) {
      frames(1, kDt);
      ys.push_back(content()->anchoredPosition().y);
    }
    return ys;
  };

  const std::vector<float> first = flick("");
  ASSERT_GT(first.size(), 10u);
  EXPECT_LT(first.size(), 600u) << "it comes to rest";
  for (size_t i = 2; i < first.size(); ++i) {
    const float step = first[i] - first[i - 1], before = first[i - 1] - first[i - 2];
    EXPECT_GE(step, 0.0f) << i;
    EXPECT_LE(step, before + 1e-3f) << i;  // slower every frame
  }
  EXPECT_GT(first.back() - first.front(), 100.0f) << "it glides a good way after the release";
  const float rest = content()->anchoredPosition().y;
  frames(30, kDt);
  EXPECT_EQ(content()->anchoredPosition().y, rest);

  EXPECT_EQ(flick(""), first) << "the fixed clock gives the same glide";

  // A second of glide keeps the deceleration rate's share of the speed.
  loadCanvas(scrollArea(400, 20000));
  content()->setAnchoredPosition({0, 2000});
  frames(1, kDt);
  dragBy({0, -100}, {0, 200}, 5);
  release({0, 100});
  const float v0 = area()->velocity().y;
  ASSERT_GT(v0, 500.0f);
  frames(60, kDt);
  EXPECT_NEAR(area()->velocity().y / v0, 0.135f, 1e-3f);

  // Without inertia the content stays where the finger left it.
  const std::vector<float> still = flick(R"(, "inertia": false)");
  EXPECT_EQ(still.size(), 1u);
  frames(30, kDt);
  EXPECT_EQ(content()->anchoredPosition().y, still.front());

  // stopMovement ends a glide at once; a finger on the viewport does too.
  for (bool byFinger : {false, true}) {
    SCOPED_TRACE(byFinger ? "finger" : "stopMovement");
    loadCanvas(scrollArea(400, 20000));
    content()->setAnchoredPosition({0, 2000});
    frames(1, kDt);
    dragBy({0, -100}, {0, 200}, 5);
    release({0, 100});
    frames(3, kDt);
    ASSERT_NE(area()->velocity().y, 0.0f);
    if (byFinger) {
      down(0, 0);
      frames(1, kDt);
    } else {
      area()->stopMovement();
    }
    const float y = content()->anchoredPosition().y;
    frames(10, kDt);
    EXPECT_EQ(content()->anchoredPosition().y, y);
    if (byFinger) release({0, 0});
  }
}

TEST_F(UiScroll, TapOnAButtonInsideClicksItAndADragFromItScrollsInstead) {
  struct Case {
    const char* name;
    std::vector<Vec2> path;  // press, moves, release (canvas units)
    std::vector<std::string> clicks;
    float scrolled;
  } cases[] = {
      {"tap", {{0, 40}, {0, 40}}, {"Probe.TakeText Play"}, 0},
      {"a wobble under the drag threshold", {{0, 40}, {1, 41}, {2, 40}}, {"Probe.TakeText Play"}, 0},
      {"drag up from the button", {{0, 40}, {0, 60}, {0, 90}, {0, 90}}, {}, 50},
      {"drag away and back over it", {{0, 40}, {0, 80}, {0, 40}, {0, 40}}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The content's centre starts at canvas -300, so the button's at (0, 40).
    loadCanvas(scrollArea(400, 1000, R"(, "inertia": false)", contentButton("Play", 0, 340)));
    content()->setAnchoredPosition({0, 100});
    frames(1, kDt);
    probeLog().clear();
    auto* play = at("Canvas/View/Content/Play")->getComponent<Button>();
    down(c.path.front().x, c.path.front().y);
    frames(1, kDt);
    EXPECT_TRUE(play->isPressed());
    for (size_t i = 1; i + 1 < c.path.size(); ++i) {
      move(c.path[i].x, c.path[i].y);
      frames(1, kDt);
    }
    // Once the content is being dragged the button no longer looks held.
    if (area()->isDragging()) {
      EXPECT_FALSE(play->isPressed());
    }
    release(c.path.back());
    EXPECT_EQ(probeLog(), c.clicks);
    EXPECT_FALSE(play->isPressed());
    EXPECT_EQ(at("Canvas/View/Content/Play")->getComponent<Image>()->color, (Color{1, 1, 1, 1}));
    EXPECT_NEAR(content()->anchoredPosition().y, 100 + c.scrolled, 1e-3f);
  }
}

TEST_F(UiScroll, ChildrenOutsideTheViewportAreNotHit) {
  // The viewport spans canvas y -100..100 and the content's centre starts at
  // -400. "Under" sits below the viewport on the canvas; the content's "Low"
  // button (80 tall, at canvas -200 to start) lies over it, cut away.
  loadCanvas(contentButton("Under", 0, -150) + "," +
             scrollArea(400, 1000, R"(, "inertia": false)", contentButton("Low", 0, 200) + "," +
                                                                  contentButton("Edge", 0, 800)));
  frames(1, kDt);
  struct Case {
    const char* name;
    float contentY;
    Vec2 tapAt;
    const char* expected;  // nullptr: nothing clicks
  } cases[] = {
      {"cut away: the tap goes through to what is below", 0, {0, -170}, "Probe.TakeText Under"},
      {"scrolled into view", 160, {0, -40}, "Probe.TakeText Low"},
      {"half in: the inside part takes taps", 100, {0, -90}, "Probe.TakeText Low"},
      {"half in: the outside part does not", 100, {0, -120}, "Probe.TakeText Under"},
      {"above the viewport", 0, {0, 400}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    content()->setAnchoredPosition({0, c.contentY});
    frames(1, kDt);
    probeLog().clear();
    tap(c.tapAt.x, c.tapAt.y);
    if (c.expected)
      EXPECT_EQ(probeLog(), std::vector<std::string>{c.expected});
    else
      EXPECT_TRUE(probeLog().empty());
  }
}

TEST_F(UiScroll, ChildrenAreDrawnInsideAClipOfTheViewport) {
  loadCanvas(scrollArea(400, 1000, "", contentButton("Low", 0, 540)) + "," +
             R"({"name": "After", "rect": {"pos": [0, 300], "size": [50, 50]}, "components": [{"type": "Image", "color": [1, 0, 0, 1]}]})");
  // A scroll area turned off draws its children uncut.
  struct Case {
    bool enabled;
    float scale;
  } cases[] = {{true, 1}, {true, 0.5f}, {false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.enabled) + " " + std::to_string(c.scale));
    area()->setEnabled(c.enabled);
    at("Canvas/View")->setLocalScale({c.scale, c.scale, 1});
    frames(1, kDt);
    DrawList list;
    drawScene(list, 768, 1024);
    int push = -1, pop = -1, low = -1, after = -1;
    PushClipOp clip;
    for (size_t i = 0; i < list.ops().size(); ++i) {
      const DrawOp& op = list.ops()[i];
      if (auto* p = std::get_if<PushClipOp>(&op)) {
        EXPECT_EQ(push, -1) << "one clip";
        push = static_cast<int>(i);
        clip = *p;
      }
      if (std::holds_alternative<PopClipOp>(op)) pop = static_cast<int>(i);
      if (auto* s = std::get_if<SolidOp>(&op)) {
        if (s->color == (Color{1, 0, 0, 1})) after = static_cast<int>(i);
        else if (s->color == (Color{1, 1, 1, 1})) low = static_cast<int>(i);
      }
    }
    ASSERT_NE(low, -1);
    ASSERT_NE(after, -1);
    if (!c.enabled) {
      EXPECT_EQ(push, -1);
      EXPECT_EQ(pop, -1);
      continue;
    }
    // The viewport's box in top-left pixels: 400 x 200 around pixel (384, 512).
    EXPECT_FLOAT_EQ(clip.x, 384 - 200 * c.scale);
    EXPECT_FLOAT_EQ(clip.y, 512 - 100 * c.scale);
    EXPECT_FLOAT_EQ(clip.w, 400 * c.scale);
    EXPECT_FLOAT_EQ(clip.h, 200 * c.scale);
    EXPECT_LT(push, low);
    EXPECT_LT(low, pop);
    EXPECT_LT(pop, after);  // later siblings are not cut
  }
}

TEST_F(UiScroll, NormalizedPositionReadsAndSetsTheContentsPlace) {
  loadCanvas(scrollArea(1400, 1000, R"(, "horizontal": true)"));
  frames(1, kDt);
  // Room to move: 1000 across, 800 up and down.
  struct Case {
    Vec2 normalized;
    Vec2 anchored;
  } cases[] = {
      {{0, 1}, {500, 0}}, {{1, 0}, {-500, 800}}, {{0.5f, 0.5f}, {0, 400}}, {{0.25f, 0.75f}, {250, 200}}};
  for (const Case& c : cases) {
    area()->setNormalizedPosition(c.normalized);
    EXPECT_NEAR(content()->anchoredPosition().x, c.anchored.x, 1e-3f);
    EXPECT_NEAR(content()->anchoredPosition().y, c.anchored.y, 1e-3f);
    const Vec2 back = area()->normalizedPosition();
    EXPECT_NEAR(back.x, c.normalized.x, 1e-5f);
    EXPECT_NEAR(back.y, c.normalized.y, 1e-5f);
    frames(5, kDt);  // inside its ends: it stays
    EXPECT_NEAR(content()->anchoredPosition().y, c.anchored.y, 1e-3f);
  }
  // Content that fits has nowhere to go.
  loadCanvas(scrollArea(300, 150));
  frames(1, kDt);
  const Vec2 before = content()->anchoredPosition();
  area()->setNormalizedPosition({1, 0});
  EXPECT_EQ(content()->anchoredPosition(), before);
  EXPECT_EQ(area()->normalizedPosition(), (Vec2{0, 0}));
}

}  // namespace
}  // namespace pf::test
