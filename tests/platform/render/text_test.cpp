// Text lands inside its rectangle, aligned and wrapped, and the cache holds.
#include <gtest/gtest.h>

#include "platform/render/draw_list.hpp"
#include "platform/render/renderer.hpp"
#include "render_fixture.hpp"

namespace pf {
namespace {

constexpr test::RGB kBackground{0, 0, 0};

// Totals for one drawn text. The extents and the mean describe pixels inside the box only; those
// outside are just counted. The minimums start huge and the maximums at -1 so that the first lit
// pixel replaces them, and they keep those values when nothing is lit.
struct Lit {
  int count = 0, outside = 0;
  float meanX = 0;
  int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
};

class RenderText : public testing::TestWithParam<test::Backend> {
 protected:
  void SetUp() override {
    r = test::makeRenderer(GetParam(), W, H);
    ASSERT_TRUE(r);
  }
  // Lit pixels of a frame with one text, counted inside and outside a box.
  Lit draw(const TextOp& op, int bx, int by, int bw, int bh) {
    // Each call clears the frame and draws this one text, and the frame stays in the renderer
    // afterwards, so a test can capture it again to look at colours.
    DrawList list;
    list.text(op);
    r->beginFrame(test::toColor(kBackground));
    r->draw(list);
    auto rgb = r->captureRGB();
    Lit lit;
    double sumX = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        // Up to 8 per channel still counts as background, so the faintest edges of smoothed glyphs
        // are not taken for text.
        if (test::near(test::pixel(rgb, W, x, y), kBackground, 8)) continue;
        bool inside = x >= bx && x < bx + bw && y >= by && y < by + bh;
        if (!inside) {
          ++lit.outside;
          continue;
        }
        ++lit.count;
        sumX += x;
        lit.minX = std::min(lit.minX, x);
        lit.maxX = std::max(lit.maxX, x);
        lit.minY = std::min(lit.minY, y);
        lit.maxY = std::max(lit.maxY, y);
      }
    // With no lit pixel the mean stays 0 and the division is avoided.
    if (lit.count) lit.meanX = static_cast<float>(sumX / lit.count);
    return lit;
  }
  // White text of size 20; tests change the remaining fields before drawing.
  static TextOp label(std::string text, Corners corners) {
    TextOp op;
    op.text = std::move(text);
    op.size = 20;
    op.color = {1, 1, 1, 1};
    op.corners = corners;
    return op;
  }
  static constexpr int W = 240, H = 160;
  std::unique_ptr<Renderer> r;
};

TEST_P(RenderText, DrawsInsideItsRectangleInItsColour) {
  auto op = label("Cookies!", Corners::rect(20, 20, 200, 40));
  op.color = {1, 0, 0, 1};
  op.bold = true;
  Lit lit = draw(op, 20, 20, 200, 40);
  EXPECT_GT(lit.count, 100);
  EXPECT_EQ(lit.outside, 0);
  auto rgb = r->captureRGB();
  int reddish = 0;
  for (int y = 20; y < 60; ++y)
    for (int x = 20; x < 220; ++x) {
      auto c = test::pixel(rgb, W, x, y);
      // Counts strongly red pixels only. Smoothed edges blend towards black and may fall below
      // 128, hence the lower bound here than for lit pixels.
      if (c[0] > 128 && c[1] < 16 && c[2] < 16) ++reddish;
    }
  EXPECT_GT(reddish, 30);
}

TEST_P(RenderText, AlignsHorizontallyAndVertically) {
  const Corners box = Corners::rect(10, 10, 220, 140);
  float left = 0, centre = 0, right = 0;
  // Only the first element names std::pair; the list's type is deduced from it and the other
  // braces convert to that.
  for (auto [align, out] : {std::pair{HAlign::Left, &left}, {HAlign::Center, &centre}, {HAlign::Right, &right}}) {
    auto op = label("Mix", box);
    op.hAlign = align;
    Lit lit = draw(op, 10, 10, 220, 140);
    // Without this, a text that failed to draw would leave a mean of 0 and pass as left-aligned.
    ASSERT_GT(lit.count, 20);
    *out = lit.meanX;
  }
  EXPECT_LT(left, 60);
  // The box spans 10 to 230, so its centre is 120; the slack allows for uneven glyph shapes.
  EXPECT_NEAR(centre, 120, 8);
  EXPECT_GT(right, 180);

  int top = 0, middle = 0, bottom = 0;
  for (auto [align, out] : {std::pair{VAlign::Top, &top}, {VAlign::Middle, &middle}, {VAlign::Bottom, &bottom}}) {
    auto op = label("Mix", box);
    // minY is the topmost lit row, so a text centred on y = 80 has to start somewhat above it,
    // between 60 and 80.
    op.vAlign = align;
    *out = draw(op, 10, 10, 220, 140).minY;
  }
  EXPECT_LT(top, 20);
  EXPECT_GT(middle, 60);
  EXPECT_LT(middle, 80);
  EXPECT_GT(bottom, 120);
}

TEST_P(RenderText, WrapsWithinTheWidth) {
  const std::string words = "Roll the dough and cut four cookies";
  auto wrapped = label(words, Corners::rect(20, 10, 100, 140));
  Lit lit = draw(wrapped, 20, 10, 100, 140);
  EXPECT_EQ(lit.outside, 0);
  // More than 60 rows between the highest and lowest lit pixel cannot come from one line of this
  // size, which the unwrapped case below holds under 30.
  EXPECT_GT(lit.maxY - lit.minY, 3 * 20);  // several lines

  auto oneLine = label(words, Corners::rect(20, 10, 100, 140));
  oneLine.wrap = false;
  Lit wide = draw(oneLine, 20, 10, 100, 140);
  EXPECT_GT(wide.outside, 0);  // runs past the right edge
  EXPECT_LT(wide.maxY - wide.minY, 30);
}

TEST_P(RenderText, ScaledRectangleScalesTheText) {
  auto normal = label("Bake", Corners::rect(10, 10, 100, 40));
  // width and height stay 100 by 40 in both texts while the corners double, so the text should be
  // enlarged, not laid out again in a wider box.
  normal.width = 100;
  normal.height = 40;
  auto twice = normal;
  twice.corners = Corners::rect(10, 10, 200, 80);  // the same rectangle shown twice as large
  // The whole frame serves as the box, so every lit pixel enters the extents.
  Lit a = draw(normal, 0, 0, W, H), b = draw(twice, 0, 0, W, H);
  EXPECT_NEAR(static_cast<float>(b.maxX - b.minX), 2.0f * static_cast<float>(a.maxX - a.minX), 6);
}

TEST_P(RenderText, CacheReusesTextsAndStaysBounded) {
  TextCache& cache = r->texts();
  auto op = label("Next", Corners::rect(0, 0, 100, 40));
  draw(op, 0, 0, W, H);
  // Counts are compared with earlier readings, never with fixed numbers, so rasters made before
  // this point do not matter.
  std::size_t once = cache.rasterised();
  op.color = {0, 1, 0, 0.5f};  // colour and fades reuse the white text
  draw(op, 0, 0, W, H);
  EXPECT_EQ(cache.rasterised(), once);

  // The byte limit of 1 << 30 is far above what these short texts need, so the entry limit of 4 is
  // what evicts.
  cache.setLimits(4, 1u << 30);
  for (int i = 0; i < 10; ++i) draw(label("Score " + std::to_string(i), Corners::rect(0, 0, 200, 40)), 0, 0, W, H);
  EXPECT_EQ(cache.size(), 4u);
  draw(label("Score 9", Corners::rect(0, 0, 200, 40)), 0, 0, W, H);  // still there: no new raster
  // Read after "Score 9" is drawn, so the increase of one below belongs to "Score 0" alone.
  std::size_t after = cache.rasterised();
  draw(label("Score 0", Corners::rect(0, 0, 200, 40)), 0, 0, W, H);  // evicted long ago
  EXPECT_EQ(cache.rasterised(), after + 1);
  // One byte is less than any text takes, yet one entry remains. The limit acts at once, without
  // another draw.
  cache.setLimits(100, 1);  // byte bound: only the newest stays
  EXPECT_EQ(cache.size(), 1u);
}

TEST_P(RenderText, EmptyAndBlankTextsDrawNothing) {
  EXPECT_EQ(draw(label("", Corners::rect(0, 0, 100, 40)), 0, 0, W, H).count, 0);
  // Spaces alone have no ink, so they must leave the frame as untouched as an empty string does.
  EXPECT_EQ(draw(label("   ", Corners::rect(0, 0, 100, 40)), 0, 0, W, H).count, 0);
}

INSTANTIATE_TEST_SUITE_P(Render, RenderText, testing::Values(test::kOpenGL, test::kSoftware), test::backendName);

}  // namespace
}  // namespace pf
