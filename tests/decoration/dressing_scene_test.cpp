// The decoration scene: the cookie of the batch, the backgrounds, the palette
// bar's bounce, the finish with its timings, and a bite for every tap after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decoration/decoration_fixture.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/settings.hpp"
#include "platform/ui/screen.hpp"

namespace kitchen::test {
namespace {

using pf::GameObject;

// Looks at the scene only from outside: bites are the live "Bite" children of the cookie's group,
// and sounds are read from the recorded events.
class DressingSceneTest : public DecorationTest {
 protected:
  // The list keeps the children's order, so a bite's place among its siblings can be tested.
  // Objects already marked destroyed are left out, as they can stay in the child list for a while.
  std::vector<GameObject*> bites() const {
    std::vector<GameObject*> out;
    for (auto& c : cookieGroup()->children())
      if (!c->destroyed() && c->name() == "Bite") out.push_back(c.get());
    return out;
  }
  // Each comparison adds 0 or 1. The count starts at the last clearing of the events, which
  // openDressing does.
  int biteSounds() const {
    int n = 0;
    for (const std::string& s : sounds()) n += s == "one-shot Sounds/bite";
    return n;
  }
  GameObject* cover() const { return object("Canvas/BlackCover"); }
};

// Only the shape is lowered: "Mint" with "Gingerman" gives "Mint/gingerman". With nothing stored
// the scene falls back to Plain and circle.
TEST_F(DressingSceneTest, TheCookieIsTheBatchsFlavourAndShapeInLowerCase) {
  struct Case {
    const char* flavour;  // nothing stored when null
    const char* shape;
    const char* path;
  };
  const Case cases[] = {
      {nullptr, nullptr, "GameImages/DressingScene/Cookies/Plain/circle"},
      {"Plain", "Circle", "GameImages/DressingScene/Cookies/Plain/circle"},
      {"Mint", "Gingerman", "GameImages/DressingScene/Cookies/Mint/gingerman"},
      {"Chocolate", "Star", "GameImages/DressingScene/Cookies/Chocolate/star"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    pf::Settings::openInMemory();
    // The choice has to be stored before the scene opens, because the picture is checked right
    // after opening.
    if (c.flavour) pf::Settings::setString("Flavor", c.flavour);
    if (c.shape) pf::Settings::setString("Shape", c.shape);
    openDressing();
    EXPECT_EQ(spriteOf(object("Canvas/CookieObject/Cookie")), c.path);
  }
  // Every batch has its picture.
  for (const char* f : {"Plain", "Chocolate", "Strawberry", "Mint"})
    for (const char* s : {"Circle", "Star", "Heart", "Tree", "Gingerman"})
      EXPECT_TRUE(pf::Resources::sprite(DressingScene::cookiePath(f, s))) << f << " " << s;
}

TEST_F(DressingSceneTest, ABackgroundNumberShowsThatPictureAndAMissingOneLeavesItEmpty) {
  openDressing();
  GameObject* bg = object("Backdrop/Background");
  // The category is tapped first because the grid starts out filled with Sprinkles, which have a
  // thumbnail 5 of their own. Once it is refilled, argument 5 belongs to Backgrounds.
  drive(R"([{"tap": {"name": "Backgrounds"}}, {"tap": {"bound": "DecorationItem.ApplyItem", "arg": 5}}])");
  EXPECT_EQ(spriteOf(bg), "GameImages/DressingScene/Backgrounds/Images/5");  // through BgClicked too
  dressing()->BgClicked(2);
  EXPECT_EQ(spriteOf(bg), "GameImages/DressingScene/Backgrounds/Images/2");
  // No picture has this number, and the image must end up empty rather than go on showing picture
  // 2.
  dressing()->BgClicked(99);
  EXPECT_FALSE(bg->getComponent<pf::Image>()->sprite);
}

TEST_F(DressingSceneTest, ThePaletteBarBouncesAfterASecondThenEveryFiveHiddenOrNot) {
  // Opened without openDressing, whose extra 0.6 s would shift all the times below.
  open("DressingScene");
  GameObject* bar = object("Canvas/Items");
  auto scaleOf = [&](int i) { return bar->child(i)->localScale().x; };
  // The first bounce starts at 1.0 s, so 0.1 s later the first category is shrunk, but not below
  // 0.8.
  run(1.0 + 0.1);
  EXPECT_GT(scaleOf(0), 0.8f);
  EXPECT_LT(scaleOf(0), 1.0f);
  EXPECT_EQ(scaleOf(3), 1.0f);  // waits its turn, 0.3 s after the first
  // Now at 1.4 s: the fourth category started at 1.3 s and is shrunk in its turn.
  run(0.3);
  EXPECT_LT(scaleOf(3), 1.0f);
  // At 2.0 s the whole wave is over, and the scales are back at exactly 1, with no remainder to
  // build up over later bounces.
  run(0.6);
  for (int i = 0; i < bar->childCount(); ++i) EXPECT_EQ(scaleOf(i), 1.0f);
  dressing()->ShowFinalScene();
  // The clock stands at 2.0 s, so this leads to 6.1 s, just after the second bounce starts at 1 +
  // 5 s. The bar is inactive by then, yet its children still change scale, so the bounce must not
  // depend on the bar being shown.
  run(6.0 - 2.0 + 0.1);
  EXPECT_FALSE(bar->activeSelf());
  EXPECT_LT(scaleOf(0), 1.0f);
}

TEST_F(DressingSceneTest, TheFinishCoversHidesMovesThenFadesToTheFinalScreenAndAsksForARating) {
  openDressing();
  // Puts a topping on the cookie for the tap near the end of the test, and the frame after it lets
  // the topping start.
  category("Candies")->ApplyItem(2);
  run(kDt);
  GameObject* group = cookieGroup();
  // Read before the finish, which may move the group in height only: x must come out unchanged.
  const float x = group->localPosition().x;
  drive(R"([{"tap": {"bound": "DressingScene.ShowFinalScene"}}])");  // a frame and a bit later
  const double t0 = engine->time();
  EXPECT_TRUE(cover()->activeSelf());
  EXPECT_FALSE(object("Canvas/Items")->activeSelf());
  for (const char* hidden : {"Canvas/Done", "Canvas/Tools", "Canvas/Palette"}) EXPECT_FALSE(object(hidden)->activeSelf()) << hidden;
  EXPECT_EQ(group->localPosition(), (pf::Vec3{x, -192, 0}));
  EXPECT_TRUE(object("Canvas/Final")->activeSelf());
  EXPECT_FALSE(object("Canvas/Celebration")->activeSelf());
  EXPECT_FALSE(dressing()->canEat);

  // Stops at the first frame in which eating is allowed. The 1.0 s limit only keeps a failing run
  // short, and the half second is then checked to within about a frame.
  engine->runUntil([&] { return dressing()->canEat; }, 1.0, kDt);
  EXPECT_NEAR(engine->time() - t0, 0.5, kDt + 1e-6) << engine->time() << " " << t0;
  EXPECT_FALSE(cover()->activeSelf());
  // The fade must not leave its mark on the hidden cover: the colour is back to opaque white,
  // ready for the next showing.
  EXPECT_EQ(cover()->getComponent<pf::Image>()->color, (pf::Color{1, 1, 1, 1}));
  EXPECT_TRUE(object("Canvas/Celebration")->activeSelf());

  // A tap on a topping is only a bite now: the tools stay away.
  drive(R"([{"tap": {"name": "2-Candy"}}])");
  EXPECT_FALSE(object("Canvas/Tools")->activeSelf());

  GameObject* rate = object("Canvas/Dialogs/RateDialog");
  // The 2.0 s count from the finish itself, not from the end of the fade, so the time already
  // spent above is part of them.
  engine->runUntil([&] { return rate->activeSelf(); }, 3.0, kDt);
  EXPECT_NEAR(engine->time() - t0, 2.0, kDt + 1e-6) << engine->time() << " " << t0;
}

TEST_F(DressingSceneTest, NoBiteUntilTheFadeEndsThenOneBiteAndOneSoundPerTapStackingFirst) {
  openDressing();
  dressing()->ShowFinalScene();
  // Taps made before canEat is set are dropped, not kept for later: neither a bite nor a sound may
  // come of them.
  drive(R"([{"tap": [384, 704]}, {"tap": [300, 650]}])");  // during the fade
  EXPECT_TRUE(bites().empty());
  EXPECT_EQ(biteSounds(), 0);
  run(0.5);
  ASSERT_TRUE(dressing()->canEat);

  // Anywhere: on the cookie, on nothing, on a final-menu button.
  const char* taps[] = {R"([384, 704])", R"([40, 1000])", R"({"bound": "FinalMenu.RateClicked"})"};
  std::vector<GameObject*> made;
  for (const char* t : taps) {
    drive(std::string(R"([{"tap": )") + t + "}]");
    // Exactly one more for each tap, also when the tap lands on a button that has its own action.
    ASSERT_EQ(bites().size(), made.size() + 1) << t;
    // A new bite goes in as child 0 and pushes the older ones back, so this must be an object not
    // met before.
    GameObject* first = cookieGroup()->child(0);
    for (GameObject* old : made) EXPECT_NE(first, old);
    EXPECT_EQ(first->name(), "Bite");
    made.push_back(first);
  }
  EXPECT_EQ(biteSounds(), 3);
  // The newest is first; the cookie comes after every bite.
  EXPECT_EQ(cookieGroup()->child(0), made[2]);
  EXPECT_EQ(cookieGroup()->child(2), made[0]);
  EXPECT_EQ(cookieGroup()->child(3)->name(), "Cookie");
  // A bite sits where the finger was.
  const pf::Vec3 w = pf::screenToWorld({384, 1024 - 704, 0});
  // The tap counts y from the top and screenToWorld from the bottom, so 704 becomes 1024 - 704 =
  // 320.
  EXPECT_NEAR(made[0]->position().x, w.x, 1e-4f);
  EXPECT_NEAR(made[0]->position().y, w.y, 1e-4f);
}

TEST_F(DressingSceneTest, OnEveryScreenShapeThePaletteToolsAndFinalMenuAreOnScreen) {
  struct Case {
    int w, h;
  };
  for (const Case& c : {Case{768, 1024}, Case{720, 1280}, Case{1080, 2340}, Case{1024, 768}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    // The shape is set before the scene opens, so that the scene is laid out for it.
    pf::Screen::set(c.w, c.h, 160);
    openDressing();
    // Switched on by hand instead of playing the finish, which would hide the palette and the
    // tools that are checked in the same pass.
    object("Canvas/Tools")->setActive(true);
    object("Canvas/Final")->setActive(true);
    for (const char* path : {"Canvas/Items/Backgrounds", "Canvas/Items/Stickers", "Canvas/Done", "Canvas/Tools/RotateLeft",
                             "Canvas/Tools/Delete", "Canvas/Palette/SubItems/1", "Canvas/Palette/SubItems/4", "Canvas/Final/Home",
                             "Canvas/Final/Rate", "Canvas/NavBar/Settings"}) {
      GameObject* o = object(path);
      ASSERT_TRUE(o) << path;
      const pf::LocalRect r = o->localRect();
      // Two opposite corners are enough for a rectangle that stands upright. Each goes from the
      // object's own space to the world and then to pixels.
      for (pf::Vec2 corner : {pf::Vec2{r.x, r.y}, pf::Vec2{r.x + r.w, r.y + r.h}}) {
        const pf::Vec3 s = pf::worldToScreen(o->transformPoint({corner.x, corner.y, 0}));
        // Half a pixel of slack allows for rounding: on a 720 wide screen x may run from -0.5 to
        // 720.5.
        EXPECT_GE(s.x, -0.5f) << path;
        EXPECT_LE(s.x, c.w + 0.5f) << path;
        EXPECT_GE(s.y, -0.5f) << path;
        EXPECT_LE(s.y, c.h + 0.5f) << path;
      }
    }
  }
}

}  // namespace
}  // namespace kitchen::test

namespace kitchen::test {
namespace {

// Home takes two taps: the one on the final menu, then the one on the dialog's own Home button.
TEST_F(DressingSceneTest, HomeOnTheFinalMenuGoesBackToTheMainMenuThroughTheLoadingScene) {
  openDressing();
  dressing()->ShowFinalScene();
  // Outlasts the half second fade, so the menu is tapped once the cover is gone.
  run(0.6);
  drive(R"([{"tap": {"bound": "FinalMenu.HomeClicked"}}, {"tap": {"bound": "DialogsScript.HomeClicked"}}])");
  ASSERT_TRUE(runUntilScene("MainMenuScene", 6));
  const std::vector<std::string> loads = sceneLoads();
  // Guards the index below: the size is unsigned, and with fewer than two loads the subtraction
  // would wrap round.
  ASSERT_GE(loads.size(), 2u);
  EXPECT_EQ(loads[loads.size() - 2], "LoadingScene (loading)");
}

}  // namespace
}  // namespace kitchen::test
