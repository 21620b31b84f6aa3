#include "platform/core/engine.hpp"
#include "platform/render/renderer.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include "render_fixture.hpp"

namespace pf {
namespace {

using test::kOpenGL;
using test::kSoftware;

TEST(RenderRenderer, HeadlessOffscreenIsOpenGLWithCustomBlending) {
  auto r = test::makeRenderer(kOpenGL);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->name(), "opengl");
  EXPECT_EQ(r->videoDriver(), "offscreen");
  EXPECT_TRUE(r->customBlend());
  EXPECT_TRUE(r->masksUseCustomBlend());
  EXPECT_EQ(r->fallbackReason(), "");
  EXPECT_TRUE(r->headless());
  // Every kind of draw was made once at start: a solid shape, pictures of
  // both texture formats (sides a power of two or not) laid over and cut out,
  // a group laid over; into the frame and into a group.
  EXPECT_EQ(r->warmUpDraws(), 20);
  r->setForceGeometryMasks(true);
  EXPECT_FALSE(r->masksUseCustomBlend());
}

TEST(RenderRenderer, DummyDriverIsSoftwareWithoutCustomBlending) {
  auto r = test::makeRenderer(kSoftware);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->name(), "software");
  EXPECT_EQ(r->videoDriver(), "dummy");
  EXPECT_FALSE(r->customBlend());
  EXPECT_FALSE(r->masksUseCustomBlend());
  EXPECT_EQ(r->warmUpDraws(), 0);  // nothing to build ahead on the software renderer
}

TEST(RenderRenderer, FallsBackToSoftwareAndSaysWhy) {
  Engine engine;  // keeps the log
  auto r = test::makeRenderer({"missing", "no-such-driver"});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->name(), "software");
  EXPECT_EQ(r->videoDriver(), "dummy");
  EXPECT_NE(r->fallbackReason().find("no-such-driver"), std::string::npos) << r->fallbackReason();
  EXPECT_TRUE(Log::contains("Render: software on dummy, no custom blending (fell back: " + r->fallbackReason() + ")"));
}

TEST(RenderRenderer, RenderersComeAndGoInOneProcess) {
  // Sprites outlive renderers; their textures must follow the renderer in use.
  auto red = test::solidSprite(0xffff0000u);
  for (const auto& backend : {kOpenGL, kSoftware, kOpenGL}) {
    auto r = test::makeRenderer(backend, 16, 16);
    ASSERT_TRUE(r);
    DrawList list;
    list.quad(red, Corners::rect(0, 0, 16, 16));
    r->renderFrame(list);
    auto rgb = r->captureRGB();
    EXPECT_TRUE(test::pixelIs(rgb, 16, 8, 8, {255, 0, 0})) << backend.label;
  }
}

struct FitCase {
  int outW, outH, logW, logH;
  Letterbox want;
};

TEST(RenderLetterbox, FitsKeepingAspectWithEvenBars) {
  const FitCase cases[] = {
      {768, 1024, 768, 1024, {0, 0, 768, 1024, 1}},        // exact
      {1536, 2048, 768, 1024, {0, 0, 1536, 2048, 2}},      // twice
      {1920, 1080, 768, 1024, {555, 0, 810, 1080, 1.0546875f}},  // landscape: bars left and right
      {768, 2048, 768, 1024, {0, 512, 768, 1024, 1}},      // tall phone: bars top and bottom
      {300, 400, 768, 1024, {0, 0, 300, 400, 0.390625f}},  // smaller than logical
  };
  for (const auto& c : cases) {
    Letterbox got = fitLetterbox(c.outW, c.outH, c.logW, c.logH);
    SCOPED_TRACE(std::to_string(c.outW) + "x" + std::to_string(c.outH));
    EXPECT_FLOAT_EQ(got.x, c.want.x);
    EXPECT_FLOAT_EQ(got.y, c.want.y);
    EXPECT_FLOAT_EQ(got.w, c.want.w);
    EXPECT_FLOAT_EQ(got.h, c.want.h);
    EXPECT_FLOAT_EQ(got.scale, c.want.scale);
  }
}

TEST(RenderWindow, PortraitResizableWindowMapsPointerThroughTheLetterbox) {
  Log::setQuiet(true);
  RendererOptions o;
  o.windowWidth = 300;
  o.windowHeight = 400;
  o.videoDriver = "offscreen";  // a real window needs no display with this driver
  o.title = "Christmas Cookie Kitchen";  // the app's, given as the game gives it
  auto r = Renderer::create(o);
  ASSERT_TRUE(r);
  ASSERT_TRUE(r->window());
  EXPECT_FALSE(r->headless());
  EXPECT_STREQ(SDL_GetWindowTitle(r->window()), "Christmas Cookie Kitchen");
  EXPECT_TRUE(SDL_GetWindowFlags(r->window()) & SDL_WINDOW_RESIZABLE);
  EXPECT_EQ(r->width(), 768);
  EXPECT_EQ(r->height(), 1024);

  auto expectNear = [](Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 0.01f);
    EXPECT_NEAR(got.y, want.y, 0.01f);
  };
  expectNear(r->windowToLogical({150, 200}), {384, 512});
  expectNear(r->windowToLogical({300, 400}), {768, 1024});

  // Wider than portrait: bars left and right, 150 window pixels each.
  SDL_SetWindowSize(r->window(), 600, 400);
  bool sawResize = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) sawResize = r->handleEvent(e) || sawResize;
  EXPECT_TRUE(sawResize);
  Letterbox lb = r->letterbox();
  EXPECT_FLOAT_EQ(lb.x, 150);
  EXPECT_FLOAT_EQ(lb.w, 300);
  expectNear(r->windowToLogical({150, 0}), {0, 0});
  expectNear(r->windowToLogical({450, 400}), {768, 1024});
  expectNear(r->touchToLogical(0.5f, 0.5f), {384, 512});
  EXPECT_FALSE(r->insideFrame(r->windowToLogical({100, 200})));  // on a bar
  EXPECT_TRUE(r->insideFrame(r->windowToLogical({300, 200})));

  // Presenting a frame into the window works and the frame stays readable.
  DrawList list;
  list.solid(Corners::rect(0, 0, 768, 1024), {1, 0, 0, 1});
  r->renderFrame(list);
  auto rgb = r->captureRGB(380, 500, 4, 4);
  ASSERT_EQ(rgb.size(), 4u * 4u * 3u);
  EXPECT_TRUE(test::pixelIs(rgb, 4, 1, 1, {255, 0, 0}));
}

TEST(RenderWindow, FullscreenIsDesktopFullscreen) {
  RendererOptions o;
  o.videoDriver = "offscreen";
  o.fullscreen = true;
  auto r = Renderer::create(o);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->fullscreen());
  r->setFullscreen(false);
  EXPECT_FALSE(r->fullscreen());
}

}  // namespace
}  // namespace pf
