// Texts draw their string inside their rectangle as placed on screen, and
// let the pointer through unless asked not to.
#include <gtest/gtest.h>

#include "platform/ui/scene_draw.hpp"
#include "platform/ui/text.hpp"
#include "ui_fixture.hpp"

namespace pf::test {
namespace {

// Checks go through the draw list, so they test what is handed on for drawing rather than the
// component's own fields.
class UiText : public UiTest {
 protected:
  // Draws the loaded scene into a fresh list and keeps its text operations in draw order. They are
  // copied out because the list ends with this call.
  std::vector<TextOp> drawnTexts() {
    DrawList list;
    drawScene(list, 768, 1024);
    std::vector<TextOp> out;
    for (auto& op : list.ops())
      if (auto* t = std::get_if<TextOp>(&op)) out.push_back(*t);
    return out;
  }
};

// Allows a thousandth of a pixel, since the canvas scale of 0.01 is not exact in binary.
void expectNear(Vec2 a, Vec2 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
}

TEST_F(UiText, DrawsItsTextInItsRectangle) {
  loadCanvas(R"({"name": "Label", "rect": {"pos": [100, 50], "size": [200, 80]}, "components": [{"type": "Text",
      "text": "Play", "fontSize": 40, "color": "#ff0000", "bold": true, "alignment": "UpperLeft", "wrap": false}]},
    {"name": "Big", "rect": {"pos": [0, -300], "size": [100, 100]}, "scale": 2, "children": [
      {"name": "Scaled", "rect": {"size": [100, 40]}, "components": [{"type": "Text", "text": "Yum"}]}]})");
  frames(1);
  auto texts = drawnTexts();
  // Stops the test here on a wrong count, before texts[0] and texts[1] are read.
  ASSERT_EQ(texts.size(), 2u);
  const TextOp& play = texts[0];
  EXPECT_EQ(play.text, "Play");
  EXPECT_FLOAT_EQ(play.size, 40);
  EXPECT_TRUE(play.bold);
  EXPECT_FALSE(play.wrap);
  EXPECT_EQ(play.color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(play.hAlign, HAlign::Left);
  EXPECT_EQ(play.vAlign, VAlign::Top);
  EXPECT_FLOAT_EQ(play.width, 200);
  EXPECT_FLOAT_EQ(play.height, 80);
  // Canvas x 0..200, y 10..90 on the screen.
  expectNear(play.corners.tl, {384, 422}, "top-left");
  // Pixel y grows downwards: the canvas top at 90 becomes 512 - 90 = 422, the bottom at 10 becomes
  // 502.
  expectNear(play.corners.tr, {584, 422}, "top-right");
  expectNear(play.corners.br, {584, 502}, "bottom-right");
  expectNear(play.corners.bl, {384, 502}, "bottom-left");

  // Under a parent scaled 2: twice the size on screen, the same own size, so
  // the renderer draws the text twice as big.
  const TextOp& yum = texts[1];
  EXPECT_EQ(yum.text, "Yum");
  EXPECT_FLOAT_EQ(yum.size, 32);  // the default
  // The scene gives this text no alignment either, so these are defaults too.
  EXPECT_EQ(yum.hAlign, HAlign::Center);
  EXPECT_EQ(yum.vAlign, VAlign::Middle);
  EXPECT_FLOAT_EQ(yum.width, 100);
  EXPECT_FLOAT_EQ(yum.height, 40);
  // The parent at canvas y -300 puts the centre at pixel (384, 812). Half of 100 x 40, doubled,
  // reaches 100 across and 40 up and down.
  expectNear(yum.corners.tl, {384 - 100, 512 + 300 - 40}, "scaled top-left");
  expectNear(yum.corners.br, {384 + 100, 512 + 300 + 40}, "scaled bottom-right");
}

TEST_F(UiText, AlignmentsMapToTheDrawnText) {
  struct Case {
    const char* alignment;
    HAlign h;
    VAlign v;
  } cases[] = {{"UpperLeft", HAlign::Left, VAlign::Top},         {"UpperCenter", HAlign::Center, VAlign::Top},
               {"UpperRight", HAlign::Right, VAlign::Top},       {"MiddleLeft", HAlign::Left, VAlign::Middle},
               {"MiddleRight", HAlign::Right, VAlign::Middle},   {"LowerLeft", HAlign::Left, VAlign::Bottom},
               {"LowerCenter", HAlign::Center, VAlign::Bottom},  {"LowerRight", HAlign::Right, VAlign::Bottom},
               {"4", HAlign::Center, VAlign::Middle}};
  for (const Case& c : cases) {
    // A value starting with a digit goes into the JSON bare, so "4" is loaded as a number; the
    // names get quotes.
    const std::string value = c.alignment[0] >= '0' && c.alignment[0] <= '9' ? c.alignment : "\"" + std::string(c.alignment) + "\"";
    loadCanvas(R"({"name": "L", "rect": {"size": [100, 100]}, "components": [{"type": "Text", "text": "x", "alignment": )" +
               value + "}]}");
    auto texts = drawnTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].hAlign, c.h) << c.alignment;
    EXPECT_EQ(texts[0].vAlign, c.v) << c.alignment;
  }
  // "Middle" names one axis only and is no valid alignment, so the whole scene load must report
  // failure.
  EXPECT_FALSE(engine->scenes().loadFromText(
      "Bad", R"({"objects": [{"name": "L", "components": [{"type": "Text", "alignment": "Middle"}]}]})"));
}

TEST_F(UiText, FadedOrEmptyTextDrawsNothing) {
  loadCanvas(R"({"name": "L", "rect": {"size": [100, 100]}, "components": [{"type": "Text", "text": "Hi"}]})");
  auto* text = at("Canvas/L")->getComponent<Text>();
  ASSERT_EQ(drawnTexts().size(), 1u);
  // Writing through the pointer changes the component itself, and the next draw shows it with no
  // frame run in between.
  text->graphicColor()->a = 0;  // what an alpha tween does
  EXPECT_TRUE(drawnTexts().empty());
  text->graphicColor()->a = 0.5f;
  ASSERT_EQ(drawnTexts().size(), 1u);
  EXPECT_FLOAT_EQ(drawnTexts()[0].color.a, 0.5f);
  // Alpha is still 0.5 here, so only the empty string can be what stops the drawing.
  text->setText("");
  EXPECT_TRUE(drawnTexts().empty());
}

// The caption is a later sibling of the same size and place as the button, so it covers it. A tap
// in the middle reaches the button, logging one Ping, only when the caption is no raycast target.
TEST_F(UiText, CaptionLetsThePointerThroughUnlessItIsATarget) {
  for (bool target : {false, true}) {
    loadCanvas(R"({"name": "Under", "rect": {"size": [200, 200]}, "components": [{"type": "Image"},
        {"type": "Button", "onClick": [{"target": "Probe", "component": "UiProbe", "method": "Ping"}]}]},
      {"name": "Caption", "rect": {"size": [200, 200]}, "components": [{"type": "Text", "text": "Go",
        "raycastTarget": )" + std::string(target ? "true" : "false") + "}]}");
    // Without this the Ping from the first pass would still be counted in the second, which
    // expects none.
    probeLog().clear();
    tap(0, 0);
    EXPECT_EQ(probeLog().size(), target ? 0u : 1u) << "raycastTarget " << target;
  }
}

}  // namespace
}  // namespace pf::test
