/*
 * Checks the "more games" corner and the store links behind it. The first half works in the
 * ShellTest scene: the button's icon changes on a repeating call, a tap slides the panel up and
 * opens the publisher search, and closing slides it down, hides it and returns the row to its
 * start. The second half checks how StoreLinks builds addresses from settings, encoding values and
 * giving an empty link when a host, scheme or id can't be used. Url events pile up during a test,
 * so tests that look at later links clear them first.
 */
#include "shell/MoreGamesScript.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/settings.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/input.hpp"
#include "platform/ui/scroll_rect.hpp"
#include "platform/ui/screen.hpp"
#include "shell/StoreLinks.hpp"
#include "shell/shell_fixture.hpp"

namespace kitchen::test {
namespace {

using pf::Settings;

class MoreGamesTest : public ShellTestBase {
 protected:
  MoreGamesScript* corner() { return component<MoreGamesScript>("Canvas/MoreGames"); }
  GameObject* panel() { return object("Canvas/MoreGamesPanel"); }
  // A failed ASSERT here leaves just this helper, not the test that called it. One frame is enough
  // for the scene's scripts to start; tests that tap run longer first.
  void ready() {
    ASSERT_TRUE(engine->scenes().loadNow("ShellTest"));
    frames(1, dt);
  }
};

// The index moves on before the picture is set, so starting from 0 the first call shows picture 1.
// With three pictures the calls at 0, 0.85 and 1.7 s show 1, 2 and 0.
TEST_F(MoreGamesTest, TheIconCyclesFromTheSecondPictureEveryPointEightyFiveSeconds) {
  ready();
  auto* more = corner();
  ASSERT_NE(more, nullptr);
  const std::vector<pf::SpritePtr> icons = {pf::Resources::sprite("GameImages/UI/MoreGames"),
                                            pf::Resources::sprite("GameImages/UI/Gift"),
                                            pf::Resources::sprite("GameImages/UI/Like")};
  more->icons = icons;
  more->iconSprNum = 0;
  // The scene has already started its own repeating call. Left running, it would advance the index
  // as well, and the pictures would change at the wrong times.
  more->cancelInvoke("ChangeButtonIcon");
  more->invokeRepeating("ChangeButtonIcon", 0, MoreGamesScript::kIconSeconds);
  const double t0 = engine->time();
  struct Step {
    double at;
    int shown;
  };
  for (const Step& s : {Step{0, 1}, Step{0.85, 2}, Step{1.7, 0}, Step{2.55, 1}, Step{3.4, 2}}) {
    SCOPED_TRACE("at " + std::to_string(s.at) + " s");
    // The frames left are counted from the engine's current time, so rounding errors don't add up
    // over the steps. One more frame is stepped so that the call due at that moment has run; at 0
    // s that makes exactly one frame.
    const long n = std::lround((t0 + s.at - engine->time()) / dt);
    frames(static_cast<int>(std::max(0L, n)) + 1, dt);
    EXPECT_EQ(more->iconSprNum, s.shown);
    EXPECT_EQ(component<pf::Image>("Canvas/MoreGames")->sprite, icons[static_cast<size_t>(s.shown)]);
  }
}

// Nothing is set up by hand here: the scene's own script must have made its first call, and just
// that one, within two frames.
TEST_F(MoreGamesTest, TheSceneCornerStartsCyclingAtOnce) {
  ready();
  frames(1, dt);
  EXPECT_EQ(corner()->iconSprNum, 1);
  EXPECT_EQ(component<pf::Image>("Canvas/MoreGames")->sprite->path(), "GameImages/UI/Gift");
}

// One tap does both things. The publisher's name is percent-encoded while the colon after pub
// belongs to the fixed form and stays as it is.
TEST_F(MoreGamesTest, OpeningShowsThePanelAndSearchesThePublisher) {
  ready();
  run(0.6);  // the bar's opening cover takes the taps until it has faded
  tap("Canvas/MoreGames");
  EXPECT_TRUE(panel()->activeSelf());
  run(0.6);
  EXPECT_NEAR(panel()->localPosition().y, 0, 1e-3);
  EXPECT_EQ(events("url", "address"),
            std::vector<std::string>{"https://store.example.org/store/search?q=pub:Example%20Kitchen%20Studio"});
  EXPECT_EQ(soundsOf("Sounds/button"), 1);
}

TEST_F(MoreGamesTest, GameButtonsOpenTheirLinks) {
  ready();
  corner()->MoreGamesClicked();
  run(0.6);
  // Opening the panel has recorded the publisher search, which would otherwise head the list
  // compared below.
  pf::Events::clear();
  tap("Canvas/MoreGamesPanel/Window/Viewport/Scroll/Game2");
  corner()->GameClicked("https://games.example.org/direct");
  EXPECT_EQ(events("url", "address"), (std::vector<std::string>{"market://details?id=org.example.candyworkshop",
                                                                "https://games.example.org/direct"}));
}

TEST_F(MoreGamesTest, ClosingSlidesDownThenHidesAndScrollsBackToTheStart) {
  ready();
  corner()->MoreGamesClicked();
  run(0.6);
  GameObject* scroll = object("Canvas/MoreGamesPanel/Window/Viewport/Scroll");
  // Moved off on both axes, so the zeros checked after closing come from the reset and not from a
  // row that was at its start anyway.
  scroll->setAnchoredPosition({-120, 35});
  tap("Canvas/MoreGamesPanel/Window/Close");
  run(0.25);
  EXPECT_TRUE(panel()->activeSelf());
  EXPECT_LT(panel()->localPosition().y, -500);  // ease-out expo: most of the way early
  // That makes 0.55 s since the tap. The panel is hidden only once the slide has ended, which is
  // why it was still active at 0.25 s.
  run(0.3);
  EXPECT_FALSE(panel()->activeSelf());
  EXPECT_FLOAT_EQ(panel()->localPosition().y, MoreGamesScript::kHiddenY);
  EXPECT_FLOAT_EQ(scroll->anchoredPosition().x, 0);
  EXPECT_FLOAT_EQ(scroll->anchoredPosition().y, 0);
  // It comes back up where the scene put it.
  corner()->MoreGamesClicked();
  run(0.6);
  EXPECT_TRUE(panel()->activeSelf());
  EXPECT_NEAR(panel()->localPosition().y, 0, 1e-3);
}

TEST_F(MoreGamesTest, AFingerDragsTheGamesThroughWithoutOpeningOne) {
  ready();
  corner()->MoreGamesClicked();
  run(0.6);
  pf::Events::clear();
  GameObject* scroll = object("Canvas/MoreGamesPanel/Window/Viewport/Scroll");
  auto* area = component<pf::ScrollRect>("Canvas/MoreGamesPanel/Window/Viewport");
  ASSERT_NE(area, nullptr);
  ASSERT_EQ(area->content.get(), scroll);
  // From the middle game, well past the right end of the row.
  const pf::Vec3 s = pf::worldToScreen(object("Canvas/MoreGamesPanel/Window/Viewport/Scroll/Game2")->position());
  // Input is queued in pixels, so the world position is taken to the screen and from there to
  // pixels.
  const Vec2 from = pf::screenToPixel({s.x, s.y});
  auto& in = engine->service<pf::Input>();
  in.queueDown(from);
  frames(1, dt);
  // Six moves of 50 pixels, one per frame, so the scroll area sees a steady drag. The finger is
  // released at the 300 it has already reached.
  for (int i = 1; i <= 6; ++i) {
    in.queueMove({from.x - 50.0f * static_cast<float>(i), from.y});
    frames(1, dt);
  }
  EXPECT_LT(scroll->anchoredPosition().x, -60);  // past the end, held by the finger
  in.queueUp({from.x - 300, from.y});
  frames(1, dt);
  run(1);
  EXPECT_TRUE(events("url", "address").empty()) << "a drag is no tap";
  // The 600-wide row shows its last 540 in the viewport.
  EXPECT_NEAR(scroll->anchoredPosition().x, -60, 1e-3);
  // The row can travel 600 - 540 = 60 units, so a position of -60 is the right end, which is 1 in
  // normalized terms.
  EXPECT_NEAR(area->normalizedPosition().x, 1, 1e-4);
  EXPECT_FLOAT_EQ(scroll->anchoredPosition().y, 0);

  // A flick, then closing mid-glide: it opens again at the first games, still.
  area->setNormalizedPosition({0, 0});
  in.queueDown(from);
  frames(1, dt);
  in.queueMove({from.x - 20, from.y});
  frames(1, dt);
  in.queueUp({from.x - 40, from.y});
  frames(1, dt);
  // Without speed left at this point the checks after closing would prove nothing.
  ASSERT_NE(area->velocity().x, 0);
  corner()->CloseClicked();
  run(0.6);
  // Closing has to stop the glide as well as reset the position; leftover speed would carry the
  // row away from the start again.
  EXPECT_EQ(area->velocity(), (Vec2{0, 0}));
  EXPECT_FLOAT_EQ(scroll->anchoredPosition().x, 0);
  corner()->MoreGamesClicked();
  run(0.6);
  EXPECT_FLOAT_EQ(scroll->anchoredPosition().x, 0);
}

// ---- The link forms ----

TEST(StoreLinks, PercentEncodesEverythingButTheUnreservedCharacters) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Encoding goes byte by byte with capital hex digits: the accented letter is two bytes in UTF-8
  // and gives %C3%A9. Dots are kept but slashes become %2F, so a value can't add path steps of its
  // own.
  for (const Case& c : {Case{"Example Kitchen Studio", "Example%20Kitchen%20Studio"}, Case{"a-b._~", "a-b._~"},
                        Case{"Tom & Jerry's", "Tom%20%26%20Jerry%27s"}, Case{"x/../y?z=1#w", "x%2F..%2Fy%3Fz%3D1%23w"},
                        Case{"caf\xc3\xa9", "caf%C3%A9"}, Case{"", ""}})
    EXPECT_EQ(StoreLinks::urlEncode(c.in), c.out) << c.in;
}

// A port is optional, but once the colon is there it must be followed by digits only: "host:" and
// "host:80x" are refused. A scheme starts with a letter.
TEST(StoreLinks, OnlyBareHostNamesAndSchemesAreTaken) {
  for (const char* ok : {"store.example.org", "localhost", "a-b.example.org:8080"})
    EXPECT_TRUE(StoreLinks::isHostName(ok)) << ok;
  for (const char* bad : {"", "evil.example.org/path", "a@b", "host:", "host:80x", "-x.org", "x.org?q", "a b"})
    EXPECT_FALSE(StoreLinks::isHostName(bad)) << bad;
  for (const char* ok : {"social", "app+x", "a1.b-c"}) EXPECT_TRUE(StoreLinks::isScheme(ok)) << ok;
  for (const char* bad : {"", "1abc", "so cial", "a/b", "x:"}) EXPECT_FALSE(StoreLinks::isScheme(bad)) << bad;
}

class StoreLinkSettings : public ShellTestBase {};

TEST_F(StoreLinkSettings, SettingsFillTheFormsAndCannotChangeThem) {
  struct Case {
    const char* key;
    const char* value;
    // A plain function pointer is enough, as the link functions take no arguments and read their
    // settings when called.
    std::string (*link)();
    const char* want;  // "" when nothing may be opened
  };
  // Two rules are at work. Ids and names are encoded, so "x&y=1" becomes x%26y%3D1 and stays one
  // value. A host or scheme can't be encoded, so a bad one gives no link at all, and so does an
  // empty package id.
  const Case cases[] = {
      {StoreLinks::kPackageIdKey, "org.example.cookiekitchen", &StoreLinks::rateLink,
       "market://details?id=org.example.cookiekitchen"},
      {StoreLinks::kPackageIdKey, "x&y=1", &StoreLinks::rateLink, "market://details?id=x%26y%3D1"},
      {StoreLinks::kPackageIdKey, "", &StoreLinks::rateLink, ""},
      {StoreLinks::kPublisherHostKey, "evil.example.org/x?q=", &StoreLinks::publisherSearchLink, ""},
      {StoreLinks::kPublisherNameKey, "Snow & Co", &StoreLinks::publisherSearchLink,
       "https://store.example.org/store/search?q=pub:Snow%20%26%20Co"},
      {StoreLinks::kSocialPageIdKey, "12/../34", &StoreLinks::socialPageLink, "fb://page/12%2F..%2F34"},
      {StoreLinks::kSocialSchemeKey, "http://evil.example.org/#", &StoreLinks::socialPageLink, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value);
    // Starts over from the defaults, so that only the setting under test differs and a value from
    // the row before has no effect.
    Settings::openInMemory();
    if (auto text = pf::Resources::text("Settings/defaults.json")) Settings::loadDeployment(*text);
    Settings::setString(c.key, c.value);
    EXPECT_EQ(c.link(), c.want);
  }
}

// The test sets nothing itself: the key is looked up in the settings the fixture starts with,
// while a full address is handed back unchanged.
TEST_F(StoreLinkSettings, AGameLinkIsAnAddressOrTheSettingThatHoldsOne) {
  EXPECT_EQ(StoreLinks::gameLink("links.game.1"), "market://details?id=org.example.snowmanbuilder");
  EXPECT_EQ(StoreLinks::gameLink("https://games.example.org/x"), "https://games.example.org/x");
}

}  // namespace
}  // namespace kitchen::test
