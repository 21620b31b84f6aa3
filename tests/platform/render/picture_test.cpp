// Captured frames become sprites, JPEG bytes and PNG files.
#include "platform/render/picture.hpp"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <filesystem>

#include "platform/render/renderer.hpp"
#include "render_fixture.hpp"

namespace pf {
namespace {

using test::pixelIs;

// Builds a tightly packed RGB picture, three bytes a pixel and no row padding. Red rises with x,
// green with y, so a swapped axis, flipped row or exchanged channel shows up as a wrong value.
// Both sides must be at least 2, since the ramps divide by w - 1 and h - 1. With w = 64, x = 32
// gives 32 * 255 / 63 = 129 and x = 63 gives exactly 255.
std::vector<std::uint8_t> gradient(int w, int h) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::size_t i = (static_cast<std::size_t>(y) * w + x) * 3;
      rgb[i] = static_cast<std::uint8_t>(x * 255 / (w - 1));
      rgb[i + 1] = static_cast<std::uint8_t>(y * 255 / (h - 1));
      rgb[i + 2] = 128;
    }
  return rgb;
}

TEST(RenderPicture, JpegStartsWithImageMarkerAndDecodesBack) {
  const int w = 64, h = 48;
  auto rgb = gradient(w, h);
  auto jpeg = encodeJpeg(rgb, w, h, 100);
  ASSERT_GT(jpeg.size(), 3u);
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);
  EXPECT_EQ(jpeg[2], 0xFF);

  tjhandle tj = tjInitDecompress();
  int dw = 0, dh = 0, sub = -1, space = -1;
  ASSERT_EQ(tjDecompressHeader3(tj, jpeg.data(), jpeg.size(), &dw, &dh, &sub, &space), 0);
  EXPECT_EQ(dw, w);
  EXPECT_EQ(dh, h);
  EXPECT_EQ(sub, TJSAMP_444);
  std::vector<std::uint8_t> back(rgb.size());
  // The row stride of w * 3 leaves no padding, so the decoded bytes line up one for one with the
  // source in the loop below.
  ASSERT_EQ(tjDecompress2(tj, jpeg.data(), jpeg.size(), back.data(), w, w * 3, h, TJPF_RGB, 0), 0);
  tjDestroy(tj);
  int worst = 0;
  // Both bytes are promoted to int before the subtraction, so a decoded value above the source
  // gives a negative difference, not a wrapped one.
  for (std::size_t i = 0; i < rgb.size(); ++i) worst = std::max(worst, std::abs(rgb[i] - back[i]));
  EXPECT_LE(worst, 4);  // quality 100, full colour resolution
  EXPECT_LT(encodeJpeg(rgb, w, h, 10).size(), jpeg.size());
}

TEST(RenderPicture, WrongSizedDataIsRefused) {
  // 299 bytes, one short of the 300 that a 10 by 10 RGB picture needs.
  std::vector<std::uint8_t> rgb(10 * 10 * 3 - 1);
  EXPECT_EQ(makeSprite(rgb, 10, 10), nullptr);
  EXPECT_TRUE(encodeJpeg(rgb, 10, 10).empty());
  // Here the length does match, 0 * 0 * 3 = 0, so a size comparison alone would let this through.
  EXPECT_TRUE(encodeJpeg({}, 0, 0).empty());
  Log::setQuiet(true);
  EXPECT_FALSE(savePng(testing::TempDir() + "never.png", rgb, 10, 10));
}

TEST(RenderPicture, PngOfTheFrameReadsBack) {
  const int w = 32, h = 16;
  auto rgb = gradient(w, h);
  std::string path = testing::TempDir() + "render_picture_test.png";
  ASSERT_TRUE(savePng(path, rgb, w, h));
  SDL_Surface* s = IMG_Load(path.c_str());
  ASSERT_TRUE(s) << IMG_GetError();
  EXPECT_EQ(s->w, w);
  EXPECT_EQ(s->h, h);
  // The loader chooses the surface format itself; RGB24 puts the bytes in memory as red, green,
  // blue, the order of the source picture.
  SDL_Surface* packed = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
  ASSERT_TRUE(packed);
  for (int y : {0, h - 1})
    for (int x : {0, w / 2, w - 1}) {
      // Rows are stepped by pitch because SDL may pad them beyond w * 3 bytes.
      const auto* p = static_cast<const std::uint8_t*>(packed->pixels) + y * packed->pitch + x * 3;
      EXPECT_EQ((test::RGB{p[0], p[1], p[2]}), test::pixel(rgb, w, x, y));
    }
  SDL_FreeSurface(packed);
  SDL_FreeSurface(s);
  EXPECT_FALSE(savePng("/nonexistent-dir/x.png", rgb, w, h));
  std::filesystem::remove(path);
}

class RenderCapture : public testing::TestWithParam<test::Backend> {};

TEST_P(RenderCapture, RowsTopToBottomClippedToTheFrame) {
  auto r = test::makeRenderer(GetParam(), 40, 30);
  ASSERT_TRUE(r);
  DrawList list;
  list.solid(Corners::rect(0, 0, 40, 15), {1, 0, 0, 1});
  list.solid(Corners::rect(0, 15, 40, 15), {0, 0, 1, 1});
  // Drawn last, so green covers columns 30 to 39 of both the red upper half and the blue lower
  // half.
  list.solid(Corners::rect(30, 0, 10, 30), {0, 1, 0, 1});
  r->renderFrame(list);

  auto all = r->captureRGB();
  ASSERT_EQ(all.size(), 40u * 30u * 3u);
  EXPECT_TRUE(pixelIs(all, 40, 0, 0, {255, 0, 0}));
  EXPECT_TRUE(pixelIs(all, 40, 0, 29, {0, 0, 255}));
  EXPECT_TRUE(pixelIs(all, 40, 39, 0, {0, 255, 0}));

  // Columns 25 to 39 remain, so the result is 15 wide and must be indexed with 15, not 40 or 100.
  // Its row 0 is frame row 10 (red), its row 9 is frame row 19 (blue), and its column 14 is frame
  // column 39 (green).
  auto part = r->captureRGB(25, 10, 100, 10);  // runs past the right edge
  ASSERT_EQ(part.size(), 15u * 10u * 3u);
  EXPECT_TRUE(pixelIs(part, 15, 0, 0, {255, 0, 0}));
  EXPECT_TRUE(pixelIs(part, 15, 0, 9, {0, 0, 255}));
  EXPECT_TRUE(pixelIs(part, 15, 14, 5, {0, 255, 0}));
  EXPECT_TRUE(r->captureRGB(50, 50, 10, 10).empty());
}

TEST_P(RenderCapture, CapturedFrameMakesASpriteThatDrawsTheSame) {
  auto r = test::makeRenderer(GetParam(), 48, 48);
  ASSERT_TRUE(r);
  DrawList scene;
  scene.solid(Corners::rect(0, 0, 24, 48), {1, 0.5f, 0, 1});
  scene.solid(Corners::rect(24, 0, 24, 48), {0.2f, 0.4f, 0.6f, 1});
  r->renderFrame(scene);
  auto shot = r->captureRGB();
  auto sprite = makeSprite(shot, 48, 48);
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->width(), 48);
  EXPECT_EQ(sprite->height(), 48);
  EXPECT_EQ(sprite->path(), "");

  DrawList preview;  // the snapshot shown at half size in the middle
  // The 48 pixel picture covers 12 to 35 on both axes. Frame column 16 therefore shows source
  // column 8, the orange half, and column 32 shows source column 40, the blue half; (4, 4) keeps
  // the clear colour.
  preview.quad(sprite, Corners::rect(12, 12, 24, 24));
  r->beginFrame({0, 0, 0, 1});
  r->draw(preview);
  auto rgb = r->captureRGB();
  EXPECT_TRUE(pixelIs(rgb, 48, 16, 24, {255, 128, 0}));
  EXPECT_TRUE(pixelIs(rgb, 48, 32, 24, {51, 102, 153}));
  EXPECT_TRUE(pixelIs(rgb, 48, 4, 4, {0, 0, 0}));

  auto jpeg = encodeJpeg(shot, 48, 48, 100);
  ASSERT_GE(jpeg.size(), 3u);
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);
}

INSTANTIATE_TEST_SUITE_P(Render, RenderCapture, testing::Values(test::kOpenGL, test::kSoftware),
                         test::backendName);

}  // namespace
}  // namespace pf
