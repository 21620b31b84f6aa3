/*
 * Takes snapshots through the real shell on a small headless renderer and checks the picture, the
 * saved file, the preview and the freezing of the game. The fixture points the storage root at a
 * temporary folder, lends the renderer to the Frames service and fixes the clock, so that names
 * and pixels are known beforehand. A press of the camera button leaves the capture in _screenShot,
 * and the recorded events, toasts and sounds tell what was reported. Closing the preview drops the
 * capture and sets time running again. The renderer has to be taken back from Frames before it is
 * destroyed.
 */
#include "decoration/ScreenShotScript.hpp"

#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/frames.hpp"
#include "platform/render/render_fixture.hpp"
#include "platform/render/renderer.hpp"
#include "platform/services/services_fixture.hpp"
#include "platform/services/settings.hpp"
#include "platform/services/storage.hpp"
#include "shell/SettingsButton.hpp"
#include "shell/shell_fixture.hpp"

namespace kitchen::test {
namespace {

namespace fs = std::filesystem;
using pf::Settings;

// std::tm counts years from 1900 and months from 0, so December 2026 is stored as 126 and 11. The
// weekday, the day of the year and the daylight saving flag stay zero.
std::tm at(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

// The stamp runs month, day, year, hour, minute, second, each padded with zeros: 9 March 2026 at
// 23:59:59 gives 03092026235959.
TEST(SnapshotName, IsThePrefixTheLocalStampAndPng) {
  struct Case {
    std::tm when;
    const char* name;
  };
  const Case cases[] = {
      {at(2026, 12, 25, 14, 30, 5), "/mnt/sdcard/Gingerloft/Gingerloft12252026143005.png"},
      {at(2027, 1, 1, 0, 0, 0), "/mnt/sdcard/Gingerloft/Gingerloft01012027000000.png"},
      {at(2026, 3, 9, 23, 59, 59), "/mnt/sdcard/Gingerloft/Gingerloft03092026235959.png"},
  };
  for (const Case& c : cases) EXPECT_EQ(ScreenShotScript::FileNameFor(c.when), c.name);
}

// A small headless screen, so pictures are real but cheap: 96 x 128 pixels,
// one pixel for eight canvas units.
class SnapshotTest : public ShellTestBase {
 protected:
  static constexpr int kW = 96, kH = 128;
  // Anchored to all four sides with no extra size, it fills the canvas. Its colour comes out as
  // 51, 153, 51 in bytes (0.2 and 0.6 of 255), which the pixel test looks for. It takes no taps,
  // so it can't catch those meant for the buttons.
  static constexpr const char* kBackground = R"({"name": "Background",
      "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
      "components": [{"type": "Image", "color": [0.2, 0.6, 0.2, 1], "raycastTarget": false}]})";

  void SetUp() override {
    ShellTestBase::SetUp();
    // Device paths under /mnt/sdcard now end up in the temporary folder, so this must come before
    // the first snapshot.
    Settings::setString(pf::Storage::kRootKey, storage_.path());
    pf::Screen::set(kW, kH, 160);
    renderer_ = pf::test::makeRenderer(pf::test::kOpenGL, kW, kH);
    ASSERT_TRUE(renderer_);
    engine->service<pf::Frames>().renderer = renderer_.get();
    loadShell(kBackground);
    run(0.6);  // the bar's cover has faded
    // A clock that stands still makes the file name predictable, and makes repeated snapshots fall
    // in the same second.
    shot()->localTime = [] { return at(2026, 12, 25, 14, 30, 5); };
  }
  void TearDown() override {
    // Frames holds a plain pointer to the renderer, so it is cleared first. The renderer itself
    // goes last, after the base has taken down the scene.
    engine->service<pf::Frames>().renderer = nullptr;
    ShellTestBase::TearDown();
    renderer_.reset();
  }
  ScreenShotScript* shot() { return component<ScreenShotScript>("Canvas/Dialogs/Snapshot"); }
  SettingsButton* bar() { return component<SettingsButton>("Canvas/NavBar"); }
  GameObject* preview() { return object("Canvas/Dialogs/Snapshot/Preview"); }
  // Where a file really lies on the test machine. The events give the device path instead.
  std::string local(const std::string& name) const { return storage_.path() + "/Gingerloft/" + name; }

  // The camera button as the player presses it: through the bar.
  void snap() {
    bar()->CamerClicked();
    // One frame has to pass before the tests look at the result.
    frames(1, dt);
  }
  // Three bytes per pixel, rows from the top: pixel (11, 11) starts at (11 * 96 + 11) * 3 = 3201.
  // There must be a capture, and x and y must be inside it, as neither is checked.
  std::array<int, 3> pixel(int x, int y) {
    const auto& rgb = shot()->_screenShot->rgb;
    const std::size_t i = (static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }

  pf::test::TempDir storage_;
  std::unique_ptr<pf::Renderer> renderer_;
};

TEST_F(SnapshotTest, SavesTheCaptureAsJpegUnderAPngNameAndSaysSo) {
  snap();
  const std::string device = "/mnt/sdcard/Gingerloft/Gingerloft12252026143005.png";
  ASSERT_TRUE(fs::exists(local("Gingerloft12252026143005.png")));
  const std::string bytes = pf::test::readFile(local("Gingerloft12252026143005.png"));
  ASSERT_GT(bytes.size(), 3u);
  // FF D8 FF opens a JPEG file, whatever the name says. The casts are needed because a plain char
  // may be signed, and 0xFF would then read as -1.
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xD8);
  EXPECT_EQ(static_cast<unsigned char>(bytes[2]), 0xFF);
  EXPECT_EQ(events("file", "path"), std::vector<std::string>{device});
  EXPECT_EQ(events("url", "address"), std::vector<std::string>{device});
  EXPECT_EQ(toasts(), std::vector<std::string>{"Snapshot saved to gallery!"});
  EXPECT_EQ(soundsOf("Sounds/camera"), 1);
  // The preview shows the picture, the size of the screen.
  EXPECT_TRUE(preview()->activeSelf());
  ASSERT_TRUE(shot()->_screenShot);
  EXPECT_EQ(shot()->_screenShot->width, kW);
  EXPECT_EQ(shot()->_screenShot->height, kH);
  // The preview shows the very sprite of the capture, not one loaded back from the file.
  EXPECT_EQ(shot()->snapShot->sprite, shot()->_screenShot->sprite);
}

TEST_F(SnapshotTest, ThePictureHasNeitherThePreviewNorTheBar) {
  const std::array<int, 3> green{51, 153, 51};
  // Each channel may be off by 3, so 48 to 54 passes for 51.
  auto near = [](std::array<int, 3> a, std::array<int, 3> b) {
    for (int i = 0; i < 3; ++i)
      if (std::abs(a[i] - b[i]) > 3) return false;
    return true;
  };
  snap();
  // Where the settings gear sits (canvas (-294, 422), one pixel for eight units) is the scene behind it.
  EXPECT_TRUE(near(pixel(11, 11), green));
  // A second picture while the preview is up: the preview is hidden for it.
  ASSERT_TRUE(preview()->activeSelf());
  shot()->ScreenshotButtonClicked();
  frames(1, dt);
  // The middle of the screen, which the preview covers while it is up. Green here means that it
  // was out of the way during the capture.
  EXPECT_TRUE(near(pixel(kW / 2, kH / 2), green));
  EXPECT_TRUE(near(pixel(kW / 2 + 34, kH / 2 - 45), green)) << "the cross's corner";
  // Hidden only for the capture: afterwards the preview is up again.
  EXPECT_TRUE(preview()->activeSelf());
}

TEST_F(SnapshotTest, TheGameFreezesASecondLaterAndRunsAgainWhenThePreviewCloses) {
  // Measured on the unscaled clock, since the scaled one stops with the freeze and could never
  // reach the later times.
  const double t0 = engine->unscaledTime();
  snap();
  // 0.9 s and 1.1 s stand on either side of the freeze, due one second after the snapshot.
  untilUnscaled(t0 + 0.9);
  EXPECT_EQ(engine->timeScale(), 1.0f);
  untilUnscaled(t0 + 1.1);
  EXPECT_EQ(engine->timeScale(), 0.0f);
  const double frozenAt = engine->time();
  untilUnscaled(t0 + 2.0);
  // Exact equality is right here: at scale 0 a frame adds nothing to the game's time.
  EXPECT_DOUBLE_EQ(engine->time(), frozenAt);

  // The cross still works while frozen.
  const pf::SpritePtr first = shot()->_screenShot->sprite;
  tap("Canvas/Dialogs/Snapshot/Preview/Frame/Cross");
  // Closing undoes the whole snapshot: time runs, the preview is hidden, and both the capture and
  // the image's hold on its sprite are gone.
  EXPECT_EQ(engine->timeScale(), 1.0f);
  EXPECT_FALSE(preview()->activeSelf());
  EXPECT_FALSE(shot()->_screenShot.has_value());
  EXPECT_EQ(shot()->snapShot->sprite, nullptr);
  EXPECT_TRUE(bar()->gameObject()->activeSelf());

  snap();
  ASSERT_TRUE(shot()->_screenShot);
  // The next snapshot makes a sprite of its own instead of showing the earlier picture again.
  EXPECT_NE(shot()->_screenShot->sprite, first);
}

// Mended: the freeze a closed preview had scheduled never falls due.
TEST_F(SnapshotTest, APreviewClosedWithinTheFirstSecondLeavesTheGameRunning) {
  struct Case {
    double closeAfter;  // < 0: not closed
    float timeScaleAt2s;
  };
  // Closing at 0.5 or 0.99 s comes before the freeze is due and must cancel it. At 1.5 s the game
  // is already frozen and closing releases it. Left open, it is still frozen at 2 s.
  for (const Case& c : {Case{0.5, 1.0f}, Case{0.99, 1.0f}, Case{1.5, 1.0f}, Case{-1, 0.0f}}) {
    SCOPED_TRACE("closed after " + std::to_string(c.closeAfter) + " s");
    engine->setTimeScale(1);
    const double t0 = engine->unscaledTime();
    snap();
    if (c.closeAfter >= 0) {
      untilUnscaled(t0 + c.closeAfter);
      shot()->CrossClicked();
    }
    untilUnscaled(t0 + 2.0);
    EXPECT_EQ(engine->timeScale(), c.timeScaleAt2s);
    // Nothing may be pending at 2 s in any row: the freeze has either happened or been cancelled.
    EXPECT_EQ(shot()->isInvoking("FreezeTime"), false);
    if (c.closeAfter < 0) shot()->CrossClicked();
  }
}

// Mended: a second snapshot in the same second is a second keepsake.
TEST_F(SnapshotTest, SnapshotsInTheSameSecondGetCountedNames) {
  // The clock stands still, so all three ask for the same name: the first gets it plain, the next
  // ones get _1 and _2 before the ending.
  for (int i = 0; i < 3; ++i) {
    snap();
    shot()->CrossClicked();
  }
  EXPECT_EQ(pf::test::listDir(storage_.path() + "/Gingerloft"),
            (std::vector<std::string>{"Gingerloft12252026143005.png", "Gingerloft12252026143005_1.png",
                                      "Gingerloft12252026143005_2.png"}));
  // The reported addresses must carry the counted names too, or a later snapshot would point at
  // the first file.
  EXPECT_EQ(events("url", "address"),
            (std::vector<std::string>{"/mnt/sdcard/Gingerloft/Gingerloft12252026143005.png",
                                      "/mnt/sdcard/Gingerloft/Gingerloft12252026143005_1.png",
                                      "/mnt/sdcard/Gingerloft/Gingerloft12252026143005_2.png"}));
  for (const char* name : {"Gingerloft12252026143005.png", "Gingerloft12252026143005_2.png"})
    EXPECT_EQ(static_cast<unsigned char>(pf::test::readFile(local(name))[0]), 0xFF) << name;
}

TEST_F(SnapshotTest, WithoutWritableStorageThePreviewShowsButNothingIsSaidSaved) {
  // The mapped folder is a file: the snapshot folder cannot be made.
  pf::test::writeFile(storage_.path() + "/blocked", "x");
  Settings::setString(pf::Storage::kRootKey, storage_.path() + "/blocked");
  // Clears what was recorded during setup, so the empty lists below speak of these snapshots
  // alone.
  pf::Events::clear();
  // Fails three times over, to show that the preview works each time and that the log doesn't
  // repeat itself.
  for (int i = 0; i < 3; ++i) {
    snap();
    EXPECT_TRUE(preview()->activeSelf());
    EXPECT_TRUE(shot()->_screenShot.has_value());
    shot()->CrossClicked();
    frames(1, dt);
  }
  EXPECT_TRUE(events("file", "path").empty());
  EXPECT_TRUE(events("url", "address").empty());
  EXPECT_TRUE(toasts().empty());
  // Said once in the run, with the storage's reason in the same line.
  const auto lines = pf::Log::lines();
  ASSERT_EQ(lines.size(), 1u);
  // rfind from position 0 tests for a prefix only. The reason that follows is left open, and the
  // whole line is printed on failure.
  EXPECT_EQ(lines[0].rfind("Snapshot: cannot create the folder /mnt/sdcard/Gingerloft/ (storage: ", 0), 0u) << lines[0];
}

}  // namespace
}  // namespace kitchen::test
