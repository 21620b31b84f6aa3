// Pictures held once and bounded: the picture cache drops what nobody holds
// beyond its bound, oldest first; a scene is got ready before it loads.
#include "platform/services/prepare.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "support/engine_fixture.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/core/log.hpp"
#include "platform/app/runtime.hpp"
#include "platform/ui/frames.hpp"
#include "platform/render/renderer.hpp"
#include "platform/services/resources.hpp"
#include "platform/ui/image.hpp"
#include "platform/services/services_fixture.hpp"

namespace pf {
namespace {

// The SVG states its own width and height, so it decodes to a bitmap of size x size. At four bytes
// a pixel a 700 square takes 700 * 700 * 4 = 1,960,000 bytes. The temporary stream closes at the
// end of the statement, so the picture can be asked for right after the call.
void writeSquare(const std::string& file, int size) {
  std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << size << "\" height=\"" << size
                      << "\"><rect width=\"" << size << "\" height=\"" << size << "\" fill=\"#c04020\"/></svg>";
}

// Pictures are written below a temporary root and asked for by their path without the extension:
// "GameImages/T/P0" is the file P0.svg in dir.
class PictureCache : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    std::filesystem::create_directories(dir / "GameImages/T");
    Resources::addRoot(dir.path(), true);
  }
  // As a member it outlives the test body and TearDown, so a dropped picture could still be read
  // from its file at any point of a test.
  test::TempDir dir;
};

TEST_F(PictureCache, DropsTheLeastRecentUnusedPicturesBeyondItsBound) {
  // 700 x 700 decodes to 1.9 MB: five unused ones are over the bound, four are not.
  for (int i = 0; i < 6; ++i) writeSquare(dir / ("GameImages/T/P" + std::to_string(i) + ".svg"), 700);
  // P0 is the oldest picture, so by age alone it would go first. Holding the pointer takes it out
  // of the unused count, which leaves P1 to P5 to compete for the bound.
  SpritePtr held = Resources::sprite("GameImages/T/P0");
  ASSERT_TRUE(held);
  for (int i = 1; i < 6; ++i) {
    ASSERT_TRUE(Resources::sprite("GameImages/T/P" + std::to_string(i)));
    // The returned pointer is let go at once, so P1 stays unused and just its age changes. The
    // order from oldest becomes P2, P3, P1; P4 still fits as the fourth, and P5 is the fifth,
    // which pushes out P2.
    if (i == 3) Resources::sprite("GameImages/T/P1");  // asked for again: now younger than P2
    // Checked after each picture, since the bound has to hold at every step and not just once the
    // loop is over.
    EXPECT_LE(Resources::unusedSpriteBytes(), Resources::kUnusedSpriteBytes) << i;
  }
  EXPECT_EQ(Resources::cachedSprite("GameImages/T/P0"), held);  // in use: never dropped
  // cachedSprite looks in the cache without decoding. Resources::sprite would read P2.svg again
  // and hide that it had been dropped.
  EXPECT_FALSE(Resources::cachedSprite("GameImages/T/P2"));
  EXPECT_TRUE(Resources::cachedSprite("GameImages/T/P1"));
  EXPECT_TRUE(Resources::cachedSprite("GameImages/T/P5"));
}

TEST_F(PictureCache, ASceneLeavingLetsGoOfItsPicturesBeyondTheBoundAtOnce) {
  // The next scene names no picture, so nothing new is cached to trim on.
  installPlatform(*engine);
  std::string objects;
  for (int i = 0; i < 6; ++i) {
    writeSquare(dir / ("GameImages/T/P" + std::to_string(i) + ".svg"), 700);
    // Each round adds one object with one Image, with a comma before every object but the first,
    // so the joined text is a valid JSON array body.
    objects += std::string(i ? "," : "") + R"({"name": "P)" + std::to_string(i) +
               R"(", "components": [{"type": "Image", "sprite": "GameImages/T/P)" + std::to_string(i) + R"("}]})";
  }
  ASSERT_TRUE(engine->scenes().loadFromText("Full", R"({"objects": [)" + objects + "]}")) << lastLog();
  // The six pictures take about 11.8 MB, well over the bound, yet none counts as unused because
  // the images of the loaded scene hold them.
  EXPECT_EQ(Resources::unusedSpriteBytes(), 0u);
  // Replacing the scene lets go of all six at once. At most four of them fit within the bound, so
  // the trim has to happen as part of the scene change.
  ASSERT_TRUE(engine->scenes().loadFromText("Empty", R"({"objects": []})"));
  EXPECT_GT(Resources::unusedSpriteBytes(), 0u);  // a quick revisit still finds some
  EXPECT_LE(Resources::unusedSpriteBytes(), Resources::kUnusedSpriteBytes);
}

TEST_F(PictureCache, ScanFindsPicturesAndSoundsThroughTemplates) {
  std::filesystem::create_directories(dir / "Prefabs/T");
  // Outer names itself among its children, so a scan that followed every template without
  // remembering where it had been would not end here.
  std::ofstream(dir / "Prefabs/T/Outer.json")
      << R"({"name": "Outer", "components": [{"type": "Image", "sprite": "GameImages/T/InOuter"}],
            "children": [{"template": "Prefabs/T/Inner"}, {"template": "Prefabs/T/Outer"}]})";
  std::ofstream(dir / "Prefabs/T/Inner.json")
      << R"({"name": "Inner", "components": [{"type": "AudioSource", "clip": "Sounds/inner"}]})";
  // The values decide and the keys do not: a path counts under "sprites", in an array, or under
  // "again". "GameImagesX" lacks the slash after the folder name and is no picture.
  auto found = ScenePreparer::scan(R"({"objects": [
      {"name": "A", "components": [{"type": "X", "sprites": ["GameImages/T/B", "GameImages/T/A"], "say": "GameImagesX"}]},
      {"template": "Prefabs/T/Outer"},
      {"name": "S", "components": [{"type": "Y", "sound": "Sounds/click", "again": "GameImages/T/A"}]}]})");
  // The lists are sorted and free of duplicates: B comes before A in the scene and A is named
  // twice, yet A is listed first and once.
  EXPECT_EQ(found.pictures, (std::vector<std::string>{"GameImages/T/A", "GameImages/T/B", "GameImages/T/InOuter"}));
  EXPECT_EQ(found.sounds, (std::vector<std::string>{"Sounds/click", "Sounds/inner"}));
  // Text that does not parse gives empty lists instead of an exception, so a caller can scan
  // whatever it has read.
  EXPECT_TRUE(ScenePreparer::scan("not json").pictures.empty());
  EXPECT_TRUE(found.hidden.empty());
}

TEST_F(PictureCache, ScanTellsPicturesOnlyUnderInactiveObjectsApart) {
  std::filesystem::create_directories(dir / "Prefabs/T");
  std::ofstream(dir / "Prefabs/T/Dialog.json")
      << R"({"name": "Dialog", "components": [{"type": "Image", "sprite": "GameImages/T/Shade"}]})";
  // Closed itself is active; its Box is not. The picture sits one template further down, in
  // Dialog, so the inactive state has to carry across from one template into the next.
  std::ofstream(dir / "Prefabs/T/Closed.json")
      << R"({"name": "Closed", "children": [{"name": "Box", "active": false, "children": [{"template": "Prefabs/T/Dialog"}]}]})";
  struct Case {
    const char* scene;
    std::vector<std::string> hidden;
  };
  // A picture is hidden when every place that names it lies under an inactive object. One active
  // use anywhere takes it off the list, which is why the second case expects none although Mint
  // and Shade each have an inactive use.
  const Case cases[] = {
      // Under an inactive object, however deep, and through a template placed there.
      {R"({"objects": [{"name": "A", "active": false, "children": [{"name": "B", "components": [{"type": "Image", "sprite": "GameImages/T/Mint"}]}]},
                       {"name": "C", "active": false, "children": [{"template": "Prefabs/T/Dialog"}]}]})",
       {"GameImages/T/Mint", "GameImages/T/Shade"}},
      // Shown as well somewhere else: not hidden; a template shown once is shown.
      {R"({"objects": [{"name": "A", "active": false, "components": [{"type": "Image", "sprite": "GameImages/T/Mint"}]},
                       {"name": "B", "components": [{"type": "Image", "sprite": "GameImages/T/Mint"}]},
                       {"template": "Prefabs/T/Dialog", "active": false}, {"template": "Prefabs/T/Dialog"}]})",
       {}},
      // Inactive inside the template itself.
      {R"({"objects": [{"template": "Prefabs/T/Closed"}]})", {"GameImages/T/Shade"}},
  };
  for (const Case& c : cases) {
    auto found = ScenePreparer::scan(c.scene);
    EXPECT_EQ(found.hidden, c.hidden) << c.scene;
    // Hidden pictures are marked within the full list and not moved out of it, so a count of the
    // scene's pictures includes them.
    for (const std::string& h : found.hidden)
      EXPECT_TRUE(std::count(found.pictures.begin(), found.pictures.end(), h)) << h;  // still decoded
  }
}

TEST_F(PictureCache, ScanAddsTheTemplatesAComponentPlacesFromItsCode) {
  std::filesystem::create_directories(dir / "Prefabs/T");
  std::ofstream(dir / "Prefabs/T/Made.json")
      << R"({"name": "Made", "components": [{"type": "AudioSource", "clip": "Sounds/made"},
            {"type": "Image", "sprite": "GameImages/T/Made"}]})";
  // The scene below names just a component type, and nothing in its text leads to the template.
  // This call ties the type name to the templates its code places, and scan then follows them as
  // if the scene had named them.
  prepareTemplates("PrepTestMaker", {"Prefabs/T/Made"});
  auto found = ScenePreparer::scan(R"({"objects": [{"name": "M", "components": [{"type": "PrepTestMaker"}]}]})");
  EXPECT_EQ(found.pictures, (std::vector<std::string>{"GameImages/T/Made"}));
  EXPECT_EQ(found.sounds, (std::vector<std::string>{"Sounds/made"}));
  // Only as a component's type: the same word as any other value is just text.
  EXPECT_TRUE(ScenePreparer::scan(R"({"objects": [{"name": "PrepTestMaker", "tag": "PrepTestMaker"}]})").sounds.empty());
}

// A small scene of the game's own pictures, one of them through a template.
constexpr const char* kScene = R"({"objects": [
  {"name": "Canvas", "rect": {"size": [96, 128]}, "children": [
    {"name": "Bowl", "rect": {"size": [40, 40]}, "components": [{"type": "Image", "sprite": "GameImages/MixingScene/Bowl"}]},
    {"name": "Front", "rect": {"size": [40, 40]}, "components": [{"type": "Image", "sprite": "GameImages/MixingScene/BowlFront"}]},
    {"name": "Spatula", "rect": {"size": [20, 60]}, "components": [{"type": "Image", "sprite": "GameImages/MixingScene/Spatula"}]},
    {"template": "Prefabs/T/Hand"}]}]})";

// Only the scene and its Hand template are written to the temporary root. The pictures they name
// are the game's own, so these tests need its assets among the resource roots.
class ScenePreparing : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    installPlatform(*engine);
    std::filesystem::create_directories(dir / "Scenes");
    std::ofstream(dir / "Scenes/Prep.json") << kScene;
    std::filesystem::create_directories(dir / "Prefabs/T");
    std::ofstream(dir / "Prefabs/T/Hand.json")
        << R"({"name": "Hand", "rect": {"size": [30, 30]}, "components": [{"type": "Image", "sprite": "GameImages/UI/Hand"}]})";
    Resources::addRoot(dir.path(), true);
    // The offscreen driver needs no display. The renderer is still a real one, so textures can be
    // made, and its 96 x 128 matches the canvas of the Prep scene.
    RendererOptions o;
    o.headless = true;
    o.width = 96;
    o.height = 128;
    o.videoDriver = "offscreen";
    renderer = Renderer::create(o);
    ASSERT_TRUE(renderer);
    // Frames gets a plain pointer while the fixture keeps ownership, so TearDown has to clear it
    // before the renderer goes.
    engine->service<Frames>().renderer = renderer.get();
  }
  void TearDown() override {
    // The order matters: first the plain pointer is cleared, then the engine goes with its
    // services and scene, and the renderer goes last. Textures belong to the SDL renderer that
    // made them, so what uses them must not outlive it.
    engine->service<Frames>().renderer = nullptr;
    engine.reset();
    renderer.reset();
  }
  // The worker decodes on its own; the main thread takes what it has each frame.
  void pumpUntilDone(ScenePreparer& p) {
    // The count bounds the loop: if the preparer got stuck, the caller's ASSERT on done() would
    // fail instead of the run hanging.
    for (int i = 0; i < 200000 && !p.done(); ++i) p.pump(2.0);
  }
  std::unique_ptr<Renderer> renderer;
  test::TempDir dir;
};

TEST_F(ScenePreparing, EveryPictureOfTheSceneIsCachedOnTheGpuAndUsedByTheLoad) {
  auto& p = engine->service<ScenePreparer>();
  p.begin("Prep");
  // Counted before the first pump, so the scene has been scanned by the time begin returns: three
  // images in the scene file and one in the template.
  ASSERT_EQ(p.picturesFound(), 4u);  // the template's hand too
  pumpUntilDone(p);
  ASSERT_TRUE(p.done());
  EXPECT_EQ(p.picturesReady(), p.picturesFound());
  auto text = Resources::text("Scenes/Prep.json");
  ASSERT_TRUE(text);
  for (const std::string& path : ScenePreparer::scan(*text).pictures) {
    SpritePtr s = Resources::cachedSprite(path);
    ASSERT_TRUE(s) << path;
    EXPECT_FALSE(s->holdsPixels()) << path;  // on the GPU, not held twice
  }
  // The load takes them from the cache: the images show the very pictures made ready.
  ASSERT_TRUE(engine->scenes().loadNow("Prep")) << lastLog();
  // The scene's images hold the sprites by now, so the preparer can let go of its share without
  // leaving them unused.
  p.release();
  int images = 0;
  engine->visit([&](GameObject& o) {
    if (auto* image = o.getComponent<Image>(); image && image->sprite) {
      ++images;
      // Compares pointers, not paths: a sprite decoded a second time would have the same path but
      // be another object.
      EXPECT_EQ(Resources::cachedSprite(image->sprite->path()), image->sprite) << o.name();
    }
  });
  // Guards against a visit that finds no images, in which case the comparison above would pass
  // without having run.
  EXPECT_EQ(images, 4);
}

TEST_F(ScenePreparing, APictureOnlyUnderAnInactiveObjectKeepsJustItsSizeUntilDrawn) {
  std::ofstream(dir / "Scenes/Hidden.json") << R"({"objects": [{"name": "Canvas", "rect": {"size": [96, 128]}, "children": [
    {"name": "Bowl", "rect": {"size": [40, 40]}, "components": [{"type": "Image", "sprite": "GameImages/MixingScene/Bowl"}]},
    {"name": "Later", "active": false, "rect": {"size": [40, 40]},
     "components": [{"type": "Image", "sprite": "GameImages/MixingScene/Spatula"}]}]}]})";
  auto& p = engine->service<ScenePreparer>();
  p.begin("Hidden");
  pumpUntilDone(p);
  ASSERT_TRUE(p.done());
  SpritePtr hidden = Resources::cachedSprite("GameImages/MixingScene/Spatula");
  ASSERT_TRUE(hidden);
  // holdsPixels tells whether a bitmap is in memory now, hasPixels whether one can be had at all.
  // The size is known either way, so layout can use the picture before it is decoded again.
  EXPECT_FALSE(hidden->holdsPixels());
  EXPECT_TRUE(hidden->hasPixels());  // decoded again when it is drawn
  EXPECT_GT(hidden->width(), 0);
  ASSERT_TRUE(engine->scenes().loadNow("Hidden")) << lastLog();
  p.release();
  GameObject* later = nullptr;
  // The visit has to reach inactive objects as well, since Later is one and the ASSERT below
  // depends on finding it.
  engine->visit([&](GameObject& o) {
    if (o.name() == "Later") later = &o;
  });
  ASSERT_TRUE(later);
  EXPECT_EQ(later->getComponent<Image>()->sprite, hidden);  // the load took it from the cache
  // Asking for the texture makes the sprite decode its file again, without the object having to be
  // made active first.
  EXPECT_TRUE(hidden->texture(renderer->sdl()));             // and it still draws
}

TEST_F(ScenePreparing, SoundsAreReadOnTheWorkerAndCachedOnceBrokenOnesLoggedOnce) {
  std::filesystem::create_directories(dir / "Sounds/T");
  std::ofstream(dir / "Sounds/T/Broken.wav") << "not a sound";
  std::ofstream(dir / "Scenes/Loud.json") << R"({"objects": [{"name": "S", "components": [
      {"type": "AudioSource", "clip": "Sounds/button"}, {"type": "AudioSource", "clip": "Sounds/T/Broken"}]}]})";
  auto& p = engine->service<ScenePreparer>();
  p.begin("Loud");
  // The count is of paths named in the scene, so the broken file is included. Its failure must not
  // keep done() from turning true either.
  EXPECT_EQ(p.soundsFound(), 2u);
  pumpUntilDone(p);
  ASSERT_TRUE(p.done());
  auto clip = Resources::cachedClip("Sounds/button");
  ASSERT_TRUE(clip);
  EXPECT_GT(clip->duration(), 0);
  EXPECT_EQ(Resources::clip("Sounds/button"), clip);  // the load finds it, not a second copy
  // Matches two fixed parts of the message and leaves open what stands between them, then counts
  // the lines that hold both.
  auto count = [] {
    auto lines = Log::lines();
    return std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
      return l.find("the sound Sounds/T/Broken (") != std::string::npos && l.find("is not a WAV file") != std::string::npos;
    });
  };
  EXPECT_EQ(count(), 1);
  // The broken clip is asked for three times: by the worker, here, and by the scene load. The
  // count stays at one throughout, and the load succeeds without the sound.
  EXPECT_FALSE(Resources::clip("Sounds/T/Broken"));
  EXPECT_EQ(count(), 1);
  ASSERT_TRUE(engine->scenes().loadNow("Loud")) << lastLog();
  EXPECT_EQ(count(), 1);
}

TEST_F(ScenePreparing, FinishNowLeavesNothingForTheFirstFrame) {
  auto& p = engine->service<ScenePreparer>();
  p.begin("Prep");
  p.finishNow();  // before anything is on screen: waits for the worker, no slices
  EXPECT_TRUE(p.done());
  EXPECT_EQ(p.picturesReady(), 4u);
  // No pump has run, so finishNow did the main thread's share too: the pixels have already gone to
  // the GPU.
  for (const std::string& path : ScenePreparer::scan(*Resources::text("Scenes/Prep.json")).pictures) {
    SpritePtr s = Resources::cachedSprite(path);
    ASSERT_TRUE(s) << path;
    EXPECT_FALSE(s->holdsPixels()) << path;
  }
}

TEST_F(ScenePreparing, AnUnknownSceneOrAnEarlyReleasePreparesNothing) {
  auto& p = engine->service<ScenePreparer>();
  p.begin("NoSuchScene");
  // With nothing to prepare the work counts as done at once, so a caller waiting on done() does
  // not wait for a scene that does not exist.
  EXPECT_EQ(p.picturesFound(), 0u);
  EXPECT_TRUE(p.done());
  // A begin after one that found nothing starts afresh. The release follows before any pump, so
  // the worker may be at any point of its work when it is told to stop.
  p.begin("BakingScene");
  p.release();  // the worker stops and what it decoded is let go
  EXPECT_TRUE(p.scene().empty());
  EXPECT_EQ(p.picturesReady(), 0u);
}

}  // namespace
}  // namespace pf
