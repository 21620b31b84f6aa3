// The album of saved cookies on the real scene: the files the snapshot wrote
// come in, thumbnails come out newest first; other files stay out, a damaged
// or vanished file is a blank tile; an empty folder shows the empty frame; a
// tap shows the cookie full screen, the back key and Back lead home, and a
// snapshot goes only through the grown-ups' gate.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "album/AlbumScene.hpp"
#include "album/Thumbnails.hpp"
#include "decoration/ScreenShotScript.hpp"
#include "flow/flow_fixture.hpp"
#include "platform/render/picture.hpp"
#include "platform/ui/image.hpp"
#include "shell/ParentGate.hpp"
#include "support/gate_answer.hpp"
#include "support/run_game.hpp"
#include "support/temp_dir.hpp"

namespace kitchen::test {
namespace {

namespace fs = std::filesystem;

class AlbumTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    root = pf::test::uniqueTempDir("album");
    fs::remove_all(root);
    folder = root / "Gingerloft";
    fs::create_directories(folder);
    pf::Settings::setString("storage.root", root.string());
  }
  void TearDown() override {
    FlowTest::TearDown();
    fs::remove_all(root);
  }

  // A snapshot as the game writes one: w × h JPEG, one colour.
  void save(const std::string& name, int w = 96, int h = 128, std::uint8_t red = 200) {
    std::vector<std::uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = red, rgb[i + 1] = 120, rgb[i + 2] = 40;
    writeBytes(name, pf::encodeJpeg(rgb, w, h, 90));
  }
  void writeBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                          static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<std::uint8_t> bytesOf(const std::string& name) {
    std::ifstream in(folder / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  AlbumScene* album() { return component<AlbumScene>("SceneManager"); }
  // Opens the album and lets every thumbnail arrive.
  void openAlbum() {
    open("AlbumScene");
    run(0.1);
    settle();
  }
  void settle() {
    for (int i = 0; i < 200 && album() && album()->pendingTiles() > 0; ++i) {
      engine->service<album::Thumbnails>().waitIdle();
      frames(1, kDt);
    }
    ASSERT_EQ(album()->pendingTiles(), 0);
  }
  std::vector<std::string> shownNames() {
    std::vector<std::string> out;
    for (auto& s : album()->snapshots()) out.push_back(fs::path(s.devicePath).filename().string());
    return out;
  }
  pf::Image* tilePicture(int i) {
    pf::GameObject* t = album()->tile(i);
    pf::GameObject* p = t ? t->find("Picture") : nullptr;
    return p ? p->getComponent<pf::Image>() : nullptr;
  }
  bool viewerShown() { return object("Canvas/Viewer")->activeSelf(); }

  fs::path root, folder;
};

TEST_F(AlbumTest, TheSnapshotsFilesComeInNewestFirstAsThumbnailsAndNothingElseDoes) {
  save("Gingerloft12252026143005.png", 96, 128);
  save("Gingerloft12252026143005_1.png", 160, 90);  // a second in the same second: newer
  save("Gingerloft01022027090000.png", 1080, 2340);  // next year, on a tall phone
  save("Gingerloft12242026235959.png");
  // Not the snapshot's: other names, an impossible date, a folder, a link.
  save("holiday.png");
  save("Gingerloft13252026143005.png");
  save("Gingerloft12252026143005_0.png");
  save("gingerloft12252026143005.png");
  save("Gingerloft12252026143005.jpg");
  fs::create_directories(folder / "Gingerloft12202026100000.png");
  fs::create_symlink(folder / "holiday.png", folder / "Gingerloft12212026100000.png");

  openAlbum();
  EXPECT_EQ(shownNames(), (std::vector<std::string>{"Gingerloft01022027090000.png", "Gingerloft12252026143005_1.png",
                                                   "Gingerloft12252026143005.png", "Gingerloft12242026235959.png"}));
  EXPECT_FALSE(object("Canvas/Empty")->activeSelf());
  // Each tile holds a picture made from its own file: its shape, no bigger than a thumbnail.
  const std::pair<int, int> sources[] = {{1080, 2340}, {160, 90}, {96, 128}, {96, 128}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(album()->isBlank(i));
    ASSERT_NE(tilePicture(i), nullptr);
    const pf::SpritePtr& s = tilePicture(i)->getSprite();
    ASSERT_TRUE(s);
    EXPECT_LE(std::max(s->width(), s->height()), album::Thumbnails::kMaxSide);
    const float want = static_cast<float>(sources[i].first) / sources[i].second;
    EXPECT_NEAR(static_cast<float>(s->width()) / s->height(), want, want * 0.03f);
  }
  EXPECT_EQ(engine->service<album::Thumbnails>().cachedCount(), 4u);
}

TEST_F(AlbumTest, ADamagedFileIsABlankTileAndAVanishedOneABlankView) {
  save("Gingerloft12252026100000.png");
  std::vector<std::uint8_t> whole = bytesOf("Gingerloft12252026100000.png");
  const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> damaged = {
      {"Gingerloft12252026100001.png", {whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2)}},  // torn
      {"Gingerloft12252026100002.png", {}},                                                                  // empty
      {"Gingerloft12252026100003.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}},                      // not ours
      {"Gingerloft12252026100004.png", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F'}},              // a header only
  };
  for (auto& [name, bytes] : damaged) writeBytes(name, bytes);
  openAlbum();
  ASSERT_EQ(album()->snapshots().size(), 5u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(album()->isBlank(i)) << shownNames()[static_cast<size_t>(i)];
    EXPECT_EQ(tilePicture(i)->getSprite(), album()->blankSprite);
  }
  EXPECT_FALSE(album()->isBlank(4));

  // Gone after the grid was made: its view is the blank picture, and the game goes on.
  fs::remove(folder / "Gingerloft12252026100000.png");
  tapBound("AlbumScene.ShowPicture", "4");
  EXPECT_TRUE(viewerShown());
  EXPECT_EQ(component<pf::Image>("Canvas/Viewer/Picture")->getSprite(), album()->blankSprite);
}

TEST_F(AlbumTest, AnEmptyOrMissingFolderShowsTheEmptyFrameAndBackGoesHome) {
  for (bool folderThere : {true, false}) {
    SCOPED_TRACE(folderThere ? "empty folder" : "no folder");
    if (!folderThere) fs::remove_all(folder);
    openAlbum();
    EXPECT_TRUE(album()->snapshots().empty());
    EXPECT_EQ(album()->tile(0), nullptr);
    EXPECT_TRUE(object("Canvas/Empty")->activeSelf());
  }
  pf::Events::clear();
  tapBound("AlbumScene.BackClicked");
  run(0.1);
  EXPECT_EQ(scene(), "MainMenuScene");
  EXPECT_EQ(sceneLoads(), std::vector<std::string>{"MainMenuScene (direct)"});
}

TEST_F(AlbumTest, TheMainMenusPictureFrameOpensTheAlbum) {
  open("MainMenuScene");
  run(0.5);
  tapBound("MainMenuScene.AlbumClicked");
  ASSERT_TRUE(runUntilScene("AlbumScene", 1));
  EXPECT_EQ(sounds().back(), "one-shot Sounds/button");
}

TEST_F(AlbumTest, ATapShowsTheCookieFullScreenAndTheBackKeyClosesItThenGoesHome) {
  save("Gingerloft12252026100000.png", 300, 400);
  openAlbum();
  tapBound("AlbumScene.ShowPicture", "0");
  ASSERT_TRUE(viewerShown());
  EXPECT_EQ(album()->shownIndex(), 0);
  // The whole picture at full size, in a frame fitted to its shape.
  const pf::SpritePtr& big = component<pf::Image>("Canvas/Viewer/Picture")->getSprite();
  ASSERT_TRUE(big);
  EXPECT_EQ(big->width(), 300);
  EXPECT_EQ(big->height(), 400);
  const pf::Vec2 size = object("Canvas/Viewer/Picture")->size();
  EXPECT_NEAR(size.x / size.y, 0.75f, 0.001f);
  EXPECT_NEAR(object("Canvas/Viewer/Frame")->size().x, size.x + 2 * album()->frameBorder, 0.01f);
  // The grid under the shade takes no tap.
  const pf::Vec2 tilePx = pf::screenCentre(*album()->tile(0));
  drive("[{\"tap\": [" + std::to_string(tilePx.x) + ", " + std::to_string(tilePx.y) + "]}, {\"wait\": 0.1}]");
  EXPECT_EQ(album()->shownIndex(), 0);
  EXPECT_EQ(scene(), "AlbumScene");
  EXPECT_TRUE(viewerShown());

  drive(R"([{"key": "Escape"}])");
  EXPECT_FALSE(viewerShown());
  EXPECT_EQ(album()->shownIndex(), -1);
  tapBound("AlbumScene.ShowPicture", "0");
  tapBound("AlbumScene.ClosePicture");
  EXPECT_FALSE(viewerShown());
  drive(R"([{"key": "Escape"}, {"wait": 0.1}])");
  EXPECT_EQ(scene(), "MainMenuScene");
}

class AlbumGateTest : public AlbumTest {
 protected:
  void SetUp() override {
    AlbumTest::SetUp();
    pf::Settings::setDeployment(ParentGate::kEnabledKey, std::int64_t{1});
  }
};

TEST_F(AlbumGateTest, ASnapshotIsDeletedOnlyThroughTheGate) {
  save("Gingerloft12252026100000.png");
  save("Gingerloft12252026100001.png");
  openAlbum();
  tapBound("AlbumScene.ShowPicture", "0");
  const std::string newest = album()->snapshots()[0].devicePath;

  // A wrong number: the gate closes and the cookie stays.
  tapBound("AlbumScene.DeleteClicked");
  frames(1, kDt);
  ASSERT_NE(ParentGate::shown(), nullptr);
  const int wrong = ParentGate::shown()->answer()[0] == 0 ? 1 : 0;
  holdGateKey(*engine, wrong);
  frames(1, kDt);
  EXPECT_EQ(ParentGate::shown(), nullptr);
  EXPECT_TRUE(fs::exists(folder / "Gingerloft12252026100001.png"));
  EXPECT_TRUE(events("delete").empty());
  EXPECT_TRUE(viewerShown());

  // The right answer: exactly the cookie shown goes, and the grid follows.
  tapBound("AlbumScene.DeleteClicked");
  frames(1, kDt);
  ASSERT_NE(ParentGate::shown(), nullptr);
  ASSERT_TRUE(answerGate(*engine));
  frames(1, kDt);
  EXPECT_EQ(ParentGate::shown(), nullptr);
  ASSERT_EQ(events("delete").size(), 1u);
  EXPECT_EQ(events("delete")[0]->text("path"), newest);
  EXPECT_FALSE(fs::exists(folder / "Gingerloft12252026100001.png"));
  EXPECT_TRUE(fs::exists(folder / "Gingerloft12252026100000.png"));
  EXPECT_FALSE(viewerShown());
  settle();
  EXPECT_EQ(shownNames(), std::vector<std::string>{"Gingerloft12252026100000.png"});
  EXPECT_EQ(pf::Time::timeScale(), 1.0f);
}

// A hundred cookies: the second visit takes every thumbnail from the cache in
// its first frame; past the cache's bound the oldest thumbnails make way.
TEST_F(AlbumTest, AHundredCookiesComeBackFromTheCacheAndTheCacheStaysBounded) {
  char name[64];
  for (int i = 0; i < 100; ++i) {
    std::snprintf(name, sizeof name, "Gingerloft1225202610%02d%02d.png", i / 60, i % 60);
    save(name, 48, 64, static_cast<std::uint8_t>(i));
  }
  openAlbum();
  ASSERT_EQ(album()->snapshots().size(), 100u);
  open("MainMenuScene");
  run(0.1);
  open("AlbumScene");
  frames(1, kDt);
  EXPECT_EQ(album()->pendingTiles(), 0);

  for (int i = 100; i < 100 + static_cast<int>(album::Thumbnails::kCapacity); ++i) {
    std::snprintf(name, sizeof name, "Gingerloft1226202610%02d%02d.png", i / 60, i % 60);
    save(name, 48, 64);
  }
  album()->Refresh();
  settle();
  EXPECT_EQ(engine->service<album::Thumbnails>().cachedCount(), album::Thumbnails::kCapacity);
}

// The game binary, drawn: the album with a cookie and a damaged file, its
// full view, and the back key twice to the main menu.
TEST_F(AlbumTest, TheGameShowsTheAlbumAndGoesHome) {
  save("Gingerloft12252026100000.png", 768, 1024);
  writeBytes("Gingerloft12252026100001.png", {0xFF, 0xD8, 0xFF});
  std::ofstream(root / "script.json") << R"([{"until": {"scene": "AlbumScene"}, "timeout": 2}, {"wait": 1},
    {"tap": {"bound": "AlbumScene.ShowPicture", "arg": 1}}, {"wait": 0.3}, {"key": "Escape"}, {"key": "Escape"},
    {"until": {"scene": "MainMenuScene"}, "timeout": 2}])";
  const auto run = pf::test::runGame({KITCHEN_BINARY, "--headless", "--scene", "AlbumScene", "--set",
                                      "storage.root=" + root.string(), "--script", (root / "script.json").string(),
                                      "--out", (root / "out").string(), "--data", (root / "data").string()},
                                     (root / "stderr.txt").string());
  EXPECT_EQ(run.status, 0) << run.stderrText;
}

}  // namespace
}  // namespace kitchen::test
