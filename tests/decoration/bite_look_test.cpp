// A bite really cuts the cookie and what is on it, in the drawn frame and in
// the snapshot the camera keeps; and the driver script that decorates,
// finishes and bites runs through the game binary.
#include <gtest/gtest.h>

#include "support/run_game.hpp"

#include "support/temp_dir.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "decoration/ScreenShotScript.hpp"
#include "decoration/decoration_fixture.hpp"
#include "flow/FinalMenu.hpp"
#include "platform/ui/frames.hpp"
#include "platform/render/render_fixture.hpp"
#include "platform/services/storage.hpp"
#include "platform/ui/screen.hpp"

// Checks biting at two levels. The fixture's test draws the dressing scene with a small renderer
// in this process and compares pixel colours with the bare background before the bite, after it
// and in the kept snapshot. The other test runs a decorating script through the game binary and
// reads the dumps labelled decorated and bitten, looking at toppings, sprites, the order of the
// cookie's children and the bite sounds.
extern char** environ;

namespace kitchen::test {
namespace {

using pf::GameObject;
namespace fs = std::filesystem;

// 96 x 128 pixels, one for eight canvas units: the finished cookie's centre,
// canvas (0, -192), is pixel (48, 88).
class BiteLookTest : public DecorationTest {
 protected:
  // The canvas is 768 x 1024 units with its origin in the middle, pixel (48, 64), and y pointing
  // up. So -192 units is 24 pixels further down: 64 + 24 = 88.
  static constexpr int kW = 96, kH = 128, kX = 48, kY = 88;

  // The storage root, screen size, renderer and flavour are all in place before the scene opens.
  // The screen and the renderer must have the same size for the pixel positions to hold.
  void SetUp() override {
    DecorationTest::SetUp();
    storage = pf::test::uniqueTempDir("decoration-bite-storage");
    fs::remove_all(storage);
    pf::Settings::setString(pf::Storage::kRootKey, storage.string());
    pf::Screen::set(kW, kH, 160);
    renderer = pf::test::makeRenderer(pf::test::kOpenGL, kW, kH);
    ASSERT_TRUE(renderer);
    engine->service<pf::Frames>().renderer = renderer.get();
    pf::Settings::setString("Flavor", "Chocolate");
    openDressing();
  }
  void TearDown() override {
    // Frames only borrows the renderer that the fixture owns, so the pointer is cleared before the
    // engine goes down and the renderer is freed last.
    engine->service<pf::Frames>().renderer = nullptr;
    DecorationTest::TearDown();
    renderer.reset();
    fs::remove_all(storage);
  }
  // Expects tightly packed rows of kW pixels, three bytes each, and does not check the range.
  // Pixel (48, 88) starts at byte (88 * 96 + 48) * 3 = 25488.
  std::array<int, 3> at(const std::vector<std::uint8_t>& rgb, int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
  // Every call captures the frame again, so a change such as hiding the cookie shows up without a
  // step in between.
  std::array<int, 3> now(int x, int y) { return at(engine->service<pf::Frames>().captureRGB(0, 0, kW, kH), x, y); }
  // Each channel may differ by up to 6: 100 and 106 are near, 100 and 107 are not, and one channel
  // too far apart is enough to fail.
  static bool near(std::array<int, 3> a, std::array<int, 3> b) {
    for (int i = 0; i < 3; ++i)
      if (std::abs(a[i] - b[i]) > 6) return false;
    return true;
  }

  fs::path storage;
  std::unique_ptr<pf::Renderer> renderer;
};

TEST_F(BiteLookTest, ABiteShowsTheBackgroundThroughTheCookieAndItsToppingInTheFrameAndTheSnapshot) {
  // A candy right where the bite will land.
  category("Candies")->ApplyItem(3);
  run(kDt);
  dressing()->ShowFinalScene();
  run(0.6);
  GameObject* candy = childNamed(cookieGroup(), "3-Candy");
  ASSERT_TRUE(candy);
  candy->setAnchoredPosition({0, 0});
  const auto decorated = now(kX, kY);
  cookieGroup()->setActive(false);
  // Hiding the whole group for one capture gives the reference colour that a bitten pixel must
  // show.
  const auto behind = now(kX, kY);
  cookieGroup()->setActive(true);
  // If the two colours were alike already, the check after the bite would pass without any bite.
  ASSERT_FALSE(near(decorated, behind)) << "the candy hides the background before the bite";

  drive(R"([{"tap": [48, 88]}])");
  ASSERT_EQ(cookieGroup()->child(0)->name(), "Bite");
  EXPECT_TRUE(near(now(kX, kY), behind));
  // Away from the bite the cookie is whole.
  EXPECT_FALSE(near(now(kX, kY - 16), behind));

  // The camera keeps the same bitten picture.
  component<FinalMenu>("Canvas/SceneManager")->CameraClicked();
  run(kDt);
  auto* shot = component<ScreenShotScript>("Canvas/Dialogs/Snapshot");
  ASSERT_TRUE(shot->_screenShot);
  EXPECT_TRUE(near(at(shot->_screenShot->rgb, kX, kY), behind));
}

// The shipped script, as anyone would run it against the game.
TEST(DecorationScript, TheGameBinaryDecoratesFinishesAndBites) {
  const fs::path out = pf::test::uniqueTempDir("decoration-script");
  fs::remove_all(out);
  fs::create_directories(out);
  const std::string script = std::string(KITCHEN_SOURCE_DIR) + "/tests/decoration/decorate_and_bite.json";
  const std::string errFile = (out / "stderr.txt").string();
  std::vector<std::string> args = {KITCHEN_BINARY, "--headless", "--scene", "DressingScene", "--set", "Flavor=Mint",
                                   "--set", "Shape=Star", "--script", script, "--out", out.string(),
                                   "--data", (out / "data").string(), "--seed", "3"};
  const auto run = pf::test::runGame(args, errFile);
  ASSERT_EQ(run.status, 0) << run.stderrText;

  auto dump = [&](const std::string& label) {
    std::ifstream in(out / (label + ".json"));
    return nlohmann::json::parse(in);
  };
  // Lists direct children only, in dump order. For "Canvas/CookieObject" the path
  // "Canvas/CookieObject/Cookie" counts, while anything with a further slash does not; the slash
  // in the prefix also keeps out a sibling whose name merely begins the same way.
  auto childrenOf = [](const nlohmann::json& d, const std::string& parent) {
    std::vector<std::string> names;
    for (const auto& o : d["objects"]) {
      const std::string p = o["path"];
      if (p.rfind(parent + "/", 0) == 0 && p.find('/', parent.size() + 1) == std::string::npos)
        names.push_back(o["name"]);
    }
    return names;
  };
  const auto decorated = dump("decorated");
  const auto toppings = childrenOf(decorated, "Canvas/CookieObject");
  // Only presence is asked for here, so the cookie may carry other children and the order is free.
  for (const char* t : {"2-Sprinkle", "3-Sprinkle", "4-Sprinkle", "2-Candy", "4-Candy", "3-Sticker"})
    EXPECT_NE(std::find(toppings.begin(), toppings.end(), t), toppings.end()) << t;
  for (const auto& o : decorated["objects"]) {
    if (o["path"] == "Canvas/CookieObject/Cookie") {
      EXPECT_EQ(o["sprite"], "GameImages/DressingScene/Cookies/Mint/star");
    }
    if (o["path"] == "Backdrop/Background") {
      EXPECT_EQ(o["sprite"], "GameImages/DressingScene/Backgrounds/Images/3");
    }
  }
  const auto bitten = dump("bitten");
  const auto after = childrenOf(bitten, "Canvas/CookieObject");
  ASSERT_GE(after.size(), 4u);
  // Bites sit ahead of the cookie in the child list, so three bites fill the first three places
  // and push the cookie to the fourth. The size check above keeps this range valid.
  EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + 4),
            (std::vector<std::string>{"Bite", "Bite", "Bite", "Cookie"}));
  int biteSounds = 0;
  for (const auto& e : bitten["events"])
    if (e["kind"] == "sound" && e["clip"] == "Sounds/bite") ++biteSounds;
  EXPECT_EQ(biteSounds, 3);
  EXPECT_TRUE(fs::exists(out / "bitten.png"));
  fs::remove_all(out);
}

}  // namespace
}  // namespace kitchen::test
