/*
 * Follows toasts from the request to the pixels: queueing, fading, the recorded event and log
 * line, the draw operations and the rendered picture. A toast is shown at once or waits behind the
 * current one, and stepping engine frames moves its opacity and lifetime along on unscaled time.
 * The fixture attaches the bridge to the engine, then gathers what the overlays draw into a list
 * that the tests inspect directly or hand to a renderer. Tests that look at the drawing first run
 * half a second, so that the fade-in is over.
 */
#include "platform/bridge/toast.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/bridge/bridge.hpp"
#include "platform/render/renderer.hpp"
#include "support/engine_fixture.hpp"

namespace pf::test {
namespace {

class BridgeToasts : public EngineTest {
 protected:
  void SetUp() override {
    // The base set-up goes first, because attachBridge needs the engine.
    EngineTest::SetUp();
    attachBridge(*engine);
  }
  Toasts& toasts() { return engine->service<Toasts>(); }

  // Reads the texts from the recorded events in order; a toast still waiting has no event yet and
  // is missing here.
  static std::vector<std::string> shownTexts() {
    std::vector<std::string> out;
    for (auto& e : Events::ofKind("toast")) out.push_back(e.text("text"));
    return out;
  }
  // Steps frames of dt until `seconds` of unscaled time have passed since now.
  void run(double seconds, float dt = 0.05f) {
    // Adding 0.5 rounds to the nearest frame. 0.05f is slightly more than 0.05, so 0.9 / 0.05f
    // lands just under 18, and plain truncation would step only 17 frames.
    const int n = static_cast<int>(seconds / dt + 0.5);
    frames(n, dt);
  }
  // What the overlays draw on a screen of w x h.
  DrawList drawn(int w, int h) {
    DrawList list;
    for (Overlay* o : engine->service<Overlays>().all()) o->draw(list, w, h);
    return list;
  }
  // Returns copies, so the result stays valid when the list passed in is a temporary, as in
  // texts(drawn(w, h)).
  static std::vector<TextOp> texts(const DrawList& list) {
    std::vector<TextOp> out;
    for (auto& op : list.ops())
      if (auto* t = std::get_if<TextOp>(&op)) out.push_back(*t);
    return out;
  }
};

TEST_F(BridgeToasts, StaysTwoSecondsOfUnscaledTimeEvenWhenTheGameIsFrozen) {
  engine->setTimeScale(0);
  toasts().show("Snapshot saved to gallery!");
  EXPECT_TRUE(toasts().visible());

  run(1.0);
  EXPECT_FLOAT_EQ(toasts().opacity(), 1.0f);
  run(0.9);  // 1.9 s
  EXPECT_TRUE(toasts().visible());
  EXPECT_GT(toasts().opacity(), 0.0f);
  EXPECT_LT(toasts().opacity(), 1.0f);  // fading out
  // Three more frames go just past the two seconds; the toast must then be gone from the drawing
  // as well as from visible().
  run(0.15);  // 2.05 s
  EXPECT_FALSE(toasts().visible());
  EXPECT_TRUE(texts(drawn(768, 1024)).empty());
  EXPECT_EQ(engine->time(), 0.0);  // game time never moved
}

TEST_F(BridgeToasts, FadesInAtTheStart) {
  toasts().show("Hello");
  // One frame of 0.05 s must land inside the fade-in, and four frames, 0.2 s, must be past its
  // end.
  frames(1, 0.05f);
  EXPECT_GT(toasts().opacity(), 0.0f);
  EXPECT_LT(toasts().opacity(), 1.0f);
  frames(3, 0.05f);
  EXPECT_FLOAT_EQ(toasts().opacity(), 1.0f);
}

TEST_F(BridgeToasts, TwoQuickToastsShowOneAfterTheOtherInOrder) {
  toasts().show("Error! Internet not Connected");
  toasts().show("Currently no videos are available! Please try later");
  EXPECT_EQ(toasts().text(), "Error! Internet not Connected");
  EXPECT_EQ(toasts().waiting(), 1u);
  EXPECT_EQ(shownTexts(), std::vector<std::string>{"Error! Internet not Connected"});  // recorded when shown

  run(1.5);
  EXPECT_EQ(toasts().text(), "Error! Internet not Connected");
  // The first toast left at about 2 s, so the second has been up for about half a second here. Its
  // own two seconds end near 4 s, which is why the check at 4.1 s finds nothing visible.
  run(1.0);  // 2.5 s
  EXPECT_EQ(toasts().text(), "Currently no videos are available! Please try later");
  EXPECT_EQ(shownTexts(), (std::vector<std::string>{"Error! Internet not Connected",
                                                    "Currently no videos are available! Please try later"}));
  run(1.6);  // 4.1 s
  EXPECT_FALSE(toasts().visible());
  EXPECT_EQ(shownTexts().size(), 2u);
}

TEST_F(BridgeToasts, RecordsExactlyTheEventAndTheLogLine) {
  const std::vector<std::string> cases = {"Snapshot saved to gallery!", "Copied to clipboard: ",
                                          "Copied to clipboard: abc", "Plätzchen fertig!"};
  for (const auto& text : cases) {
    SCOPED_TRACE(text);
    // Log lines are kept as events too, so this also empties the log that is compared whole below.
    // Clearing the toasts matters as much: with the previous one still up, the new text would wait
    // and record nothing.
    Events::clear();
    toasts().clear();
    toasts().show(text);
    auto shown = Events::ofKind("toast");
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(shown[0].fields.size(), 1u);
    EXPECT_EQ(shown[0].fields[0].first, "text");
    EXPECT_EQ(shown[0].text("text"), text);
    EXPECT_EQ(Log::lines(), std::vector<std::string>{"Toast: " + text});
  }
}

TEST_F(BridgeToasts, DrawsWhiteTextOnADarkPanelNearTheBottom) {
  toasts().show("Snapshot saved to gallery!");
  run(0.5);
  const DrawList list = drawn(768, 1024);
  auto ts = texts(list);
  ASSERT_EQ(ts.size(), 1u);
  const TextOp& t = ts[0];
  EXPECT_EQ(t.text, "Snapshot saved to gallery!");
  EXPECT_NEAR(t.size, 30.0f, 0.5f);
  EXPECT_EQ(t.color, (Color{1, 1, 1, 1}));
  EXPECT_EQ(t.hAlign, HAlign::Center);
  float x0, y0, x1, y1;
  t.corners.bounds(x0, y0, x1, y1);
  // y grows downwards: the middle of the text must lie below 768 of 1024, in the bottom quarter.
  EXPECT_GT((y0 + y1) / 2, 1024 * 0.75f);
  EXPECT_LT(y1, 1024.0f);
  EXPECT_LE(x1 - x0, 768 * 0.8f);
  EXPECT_NEAR((x0 + x1) / 2, 384.0f, 1.0f);

  // The panel comes first (under the text) and holds it.
  ASSERT_TRUE(std::holds_alternative<SolidOp>(list.ops().front()));
  // Starts inside out, so the first solid sets all four edges. The panel may be made of several
  // solids, and the loop takes the box around them together.
  float px0 = 1e9f, py0 = 1e9f, px1 = -1e9f, py1 = -1e9f;
  for (auto& op : list.ops())
    if (auto* s = std::get_if<SolidOp>(&op)) {
      EXPECT_LT(s->color.r, 0.3f);
      EXPECT_GT(s->color.a, 0.5f);
      EXPECT_LT(s->color.a, 1.0f);
      float a, b, c, d;
      s->corners.bounds(a, b, c, d);
      px0 = std::min(px0, a), py0 = std::min(py0, b), px1 = std::max(px1, c), py1 = std::max(py1, d);
    }
  EXPECT_LT(py0, y0);
  EXPECT_GT(py1, y1);
  EXPECT_GT(px1 - px0, 100.0f);            // wider than nothing,
  EXPECT_LE(px1 - px0, 768 * 0.8f + 0.5f);  // within 80% of the width
  EXPECT_FALSE(toasts().pointerDown({384, (py0 + py1) / 2}));  // taps go through
}

TEST_F(BridgeToasts, ScalesWithTheScreenAndWrapsLongTexts) {
  const std::string longText =
      "Currently no videos are available! Please try later, and meanwhile bake another tray of cookies";
  toasts().show(longText);
  run(0.5);
  auto ts = texts(drawn(1152, 1536));
  ASSERT_EQ(ts.size(), 1u);
  // The screen is 1.5 times as wide and high as 768 x 1024, so the text size grows from 30 to 45.
  EXPECT_NEAR(ts[0].size, 45.0f, 0.5f);
  EXPECT_TRUE(ts[0].wrap);
  float x0, y0, x1, y1;
  ts[0].corners.bounds(x0, y0, x1, y1);
  EXPECT_LE(x1 - x0, 1152 * 0.8f);
  // The text box must be taller than 67.5, one and a half times the text size.
  EXPECT_GT(y1 - y0, 45.0f * 1.5f);  // room for more than one line
  EXPECT_LT(y1, 1536.0f);
}

// Through the real renderer: the panel holds every glyph, with room to spare,
// and hugs the text rather than the screen.
TEST_F(BridgeToasts, RenderedTextSitsInsideItsPanel) {
  RendererOptions o;
  o.headless = true;
  o.width = 768;
  o.height = 1024;
  o.videoDriver = "dummy";  // the software renderer: the layout is what counts here
  std::string error;
  auto renderer = Renderer::create(o, &error);
  ASSERT_TRUE(renderer) << error;

  for (const std::string text : {"Snapshot saved to gallery!", "Currently no videos are available! Please try later"}) {
    SCOPED_TRACE(text);
    // Without this the second text would wait behind the first, and the picture would show the
    // wrong toast.
    toasts().clear();
    toasts().show(text);
    run(0.5);
    renderer->beginFrame(Color{0.95f, 0.88f, 0.75f, 1});
    renderer->draw(drawn(768, 1024));
    const auto rgb = renderer->captureRGB();

    // Bounding box in pixels that starts empty: the first point added sets both corners, and x1
    // stays at -1 if none was, which is how missing text is noticed below.
    struct Box {
      int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
      void add(int x, int y) { x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y); }
    } panel, ink;
    for (int y = 0; y < 1024; ++y)
      for (int x = 0; x < 768; ++x) {
        // Three bytes per pixel, row after row: x = 2, y = 1 starts at (768 + 2) * 3 = 2310.
        const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * 768 + x) * 3];
        // 242, 224, 191 is the background colour in bytes (0.95 * 255 is about 242). A pixel
        // belongs to the panel, text included, once its three channel differences add up to more
        // than 30, which leaves room for rounding.
        if (std::abs(p[0] - 242) + std::abs(p[1] - 224) + std::abs(p[2] - 191) > 30) panel.add(x, y);
        // Text is where even the darkest channel is above 230. The background fails this with its
        // blue of 191, so only nearly white pixels count.
        if (std::min({p[0], p[1], p[2]}) > 230) ink.add(x, y);
      }
    ASSERT_GE(ink.x1, 0) << "no text drawn";
    EXPECT_GE(ink.x0 - panel.x0, 10);
    EXPECT_GE(panel.x1 - ink.x1, 10);
    EXPECT_GE(ink.y0 - panel.y0, 10);
    EXPECT_GE(panel.y1 - ink.y1, 10);
    EXPECT_LE(panel.x1 - panel.x0, 768 * 0.8f);
    EXPECT_GT(panel.y0, 1024 * 0.7f);
  }
  toasts().clear();
  toasts().show("Hi");
  run(0.5);
  // Only the width matters here, so it is measured on the draw list without rendering.
  float x0 = 1e9f, x1 = -1e9f;
  const DrawList shortOne = drawn(768, 1024);
  for (auto& op : shortOne.ops())
    if (auto* s = std::get_if<SolidOp>(&op)) {
      float a, b, c, d;
      s->corners.bounds(a, b, c, d);
      x0 = std::min(x0, a), x1 = std::max(x1, c);
    }
  EXPECT_LT(x1 - x0, 150.0f);  // a short text gets a short panel
}

TEST_F(BridgeToasts, TooManyWaitingAreDroppedAndSaidSo) {
  toasts().show("first");
  // The toast on screen is not counted as waiting, so kMaxWaiting more still fit behind it. The
  // next one is refused itself; it does not push out an older one.
  for (std::size_t i = 0; i < Toasts::kMaxWaiting; ++i) toasts().show("waiting " + std::to_string(i));
  toasts().show("one too many");
  EXPECT_EQ(toasts().waiting(), Toasts::kMaxWaiting);
  EXPECT_TRUE(Log::contains("Toast dropped, too many waiting: one too many"));
}

}  // namespace
}  // namespace pf::test
