// Every scene, drawn with the hidden ops left out and with everything drawn,
// gives the same screenshot, pixel for pixel, on phone screens of two shapes;
// the decoration scene also full of toppings and bites. And the frames do
// leave something out: the baking scene's wide backdrop lies wholly under its
// opaque background.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "decoration/decoration_fixture.hpp"
#include "platform/render/render_fixture.hpp"
#include "platform/app/driver.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/frames.hpp"
#include "platform/ui/screen.hpp"

namespace kitchen::test {
namespace {

struct Shape {
  int w, h;
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.w << "x" << s.h; }

class CulledFramesTest : public DecorationTest, public ::testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override {
    DecorationTest::SetUp();
    pf::Screen::set(GetParam().w, GetParam().h, 160);
    renderer = pf::test::makeRenderer(pf::test::kOpenGL, GetParam().w, GetParam().h);
    ASSERT_TRUE(renderer);
  }
  void TearDown() override {
    engine->service<pf::Frames>().renderer = nullptr;
    DecorationTest::TearDown();
    renderer.reset();
  }

  // The frame as it stands, drawn both ways; the number of pixels that differ
  // and the ops left out.
  std::pair<long, int> compare() {
    pf::Frames& frames = engine->service<pf::Frames>();
    frames.renderer = renderer.get();
    const int w = GetParam().w, h = GetParam().h;
    renderer->setCulling(false);
    const auto all = frames.captureRGB(0, 0, w, h);
    renderer->setCulling(true);
    const auto cut = frames.captureRGB(0, 0, w, h);
    const int culled = renderer->stats().culled;
    frames.renderer = nullptr;  // the frames between are not drawn: quicker
    long differ = all.size() == cut.size() && !all.empty() ? 0 : -1;
    for (std::size_t i = 0; differ >= 0 && i < all.size(); i += 3)
      differ += all[i] != cut[i] || all[i + 1] != cut[i + 1] || all[i + 2] != cut[i + 2];
    return {differ, culled};
  }

  std::unique_ptr<pf::Renderer> renderer;
};

TEST_P(CulledFramesTest, EveryScenesFrameIsTheSameWithHiddenOpsLeftOut) {
  int culledInAll = 0;
  for (const std::string& name : engine->scenes().buildList()) {
    open(name);
    run(1.5);  // past the opening covers, animations under way
    const auto [differ, culled] = compare();
    EXPECT_EQ(differ, 0) << name;
    culledInAll += culled;
    if (name == "BakingScene") {
      EXPECT_GT(culled, 0) << "the wide backdrop under the background";
    }
  }
  EXPECT_GT(culledInAll, 0);
}

TEST_P(CulledFramesTest, TheDecoratedAndBittenCookieIsTheSameWithHiddenOpsLeftOut) {
  openDressing();
  for (int i = 0; i < 30; ++i) tapBound("DecorationItem.ApplyItem", std::to_string(2 + i % 3));
  tapBound("DressingScene.ShowFinalScene");
  run(0.7);
  ASSERT_TRUE(dressing()->canEat);
  // Bites all over the cookie, some over its edge.
  const pf::Vec2 centre = pf::screenCentre(*dressing()->cookie->gameObject());
  const float step = static_cast<float>(GetParam().w) / 14;
  for (int i = 0; i < 12; ++i) {
    const pf::Vec2 at = centre + pf::Vec2{static_cast<float>(i % 4 - 1.5f) * step, static_cast<float>(i / 4 - 1) * step};
    drive("[{\"tap\": [" + std::to_string(at.x) + ", " + std::to_string(at.y) + "]}]");
  }
  run(0.3);
  EXPECT_EQ(scene(), "DressingScene");
  EXPECT_EQ(compare().first, 0);
}

INSTANTIATE_TEST_SUITE_P(Phones, CulledFramesTest, ::testing::Values(Shape{720, 1280}, Shape{1080, 2340}),
                         [](const ::testing::TestParamInfo<Shape>& i) {
                           return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace
}  // namespace kitchen::test
