// The main menu: the persistent objects on the first visit only, the music
// and sound switches, the rate dialog after gameplay, and the outside links.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/MainMenuScene.hpp"
#include "flow/flow_fixture.hpp"
#include "platform/ui/image.hpp"

namespace kitchen::test {
namespace {

// Loads the real main menu, steps its frames and reads back what it left behind: stored settings,
// sprite paths, active flags and recorded events. Tests come in through enter(), which loads the
// scene and runs the one frame its components need to start, and then tap bound controls or let
// time run. The event log is shared by the whole test, so a test that compares lists of sounds or
// links clears it first. The lookups search afresh on each call, which lets them follow the
// objects across a reload.
class MainMenuTest : public FlowTest {
 protected:
  // Opens the menu and runs its first frame (its start).
  void enter() {
    open("MainMenuScene");
    frames(1, kDt);
  }
  MainMenuScene* menu() const { return component<MainMenuScene>("SceneManager"); }
  // Found by tag, so it also reaches the object that outlives its first scene. Null when nothing
  // carries the tag, which is why callers check it before they use it.
  pf::AudioSource* musicChannel() const {
    pf::GameObject* m = engine->findWithTag("Music");
    return m ? m->getComponent<pf::AudioSource>() : nullptr;
  }
  // A missing object, image or sprite gives an empty string, so the comparison fails with a
  // readable message instead of the test crashing.
  std::string spriteOf(const std::string& path) const {
    auto* img = component<pf::Image>(path);
    return img && img->sprite ? img->sprite->path() : "";
  }
  // Each entry is the network, a space and the event's text, as in "primary banner request".
  // Events without "request" in their text, such as a show, are left out.
  static std::vector<std::string> adRequests() {
    std::vector<std::string> out;
    for (const auto& e : pf::Events::ofKind("ad"))
      if (e.text("what").find("request") != std::string::npos) out.push_back(e.text("network") + " " + e.text("what"));
    return out;
  }
  static std::vector<std::string> urls() {
    std::vector<std::string> out;
    for (const auto& e : pf::Events::ofKind("url")) out.push_back(e.text("address"));
    return out;
  }
};

TEST_F(MainMenuTest, TheFirstVisitMakesOneMusicAndOneAdsObjectAndLaterVisitsNone) {
  enter();
  EXPECT_EQ(engine->targetFrameRate(), 60);
  EXPECT_EQ(countRoots("Music"), 1);
  EXPECT_EQ(countRoots("AdsManager"), 1);
  pf::GameObject* music = engine->findWithTag("Music");
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->name(), "Music");
  EXPECT_TRUE(music->persistent());
  EXPECT_TRUE(pf::findObject("AdsManager")->persistent());
  EXPECT_EQ(menu()->gameMusic.get(), musicChannel());
  EXPECT_TRUE(menu()->adsManager);

  // 0.1 s later: a banner, then an interstitial of the primary network. (The
  // ads manager asks for its own first ads when it starts.)
  auto banners = [] {
    // Entries are dropped from the front until the primary banner request, so the manager's own
    // earlier requests don't count. With no such entry the list runs empty, which is how the test
    // sees that the delayed call has not come yet.
    std::vector<std::string> out = adRequests();
    while (!out.empty() && out.front() != "primary banner request") out.erase(out.begin());
    return out;
  };
  // Three frames, so the 0.1 s delay is still running; the six frames after them bring the clock
  // to 0.15 s past the first frame, safely beyond it.
  run(0.05);
  EXPECT_TRUE(banners().empty());
  run(0.1);
  EXPECT_EQ(banners(), (std::vector<std::string>{"primary banner request", "primary interstitial request"}));

  // The menu is visited twice more, once from the flavour choice and once from the splash, since
  // either way back could make a second pair of persistent objects.
  for (const char* via : {"SelectionScene", "MainMenuScene", "SplashScene", "MainMenuScene"}) {
    SCOPED_TRACE(via);
    open(via);
    frames(1, kDt);
  }
  // Cleared one frame into the last visit. Ads asked for 0.1 s after the start would fall in the
  // half second that follows, so they would show up in the list.
  pf::Events::clear();
  run(0.5);
  EXPECT_EQ(countRoots("Music"), 1);
  EXPECT_EQ(countRoots("AdsManager"), 1);
  EXPECT_EQ(menu()->gameMusic.get(), musicChannel());  // found again
  EXPECT_TRUE(menu()->adsManager);
  EXPECT_FALSE(menu()->isInvoking("LoadAds"));
  EXPECT_TRUE(banners().empty());
}

class MainMenuMusicTest : public MainMenuTest, public ::testing::WithParamInterface<int> {};

TEST_P(MainMenuMusicTest, TheMusicStartsOnlyWhenMusicIsOnAndARevisitLeavesItAlone) {
  const int mfx = GetParam();
  // The stored value is a mute flag: 0 plays the music and 1 keeps it off.
  pf::Settings::setInt("Mfx", mfx);
  enter();
  ASSERT_NE(musicChannel(), nullptr);
  EXPECT_EQ(musicChannel()->isPlaying(), mfx == 0);
  EXPECT_EQ(spriteOf("Canvas/Buttons/Music"), mfx == 0 ? "GameImages/UI/MusicOn" : "GameImages/UI/MusicOff");
  run(2);
  open("SelectionScene");
  frames(1, kDt);
  // Cleared just before the second visit. A channel that is playing looks the same whether it went
  // on or was started again; only a new sound event tells the two apart.
  pf::Events::clear();
  enter();
  EXPECT_EQ(musicChannel()->isPlaying(), mfx == 0);
  EXPECT_TRUE(sounds().empty()) << "the music was started again";
}

INSTANTIATE_TEST_SUITE_P(MusicSwitch, MainMenuMusicTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == 0 ? std::string("MusicOn") : std::string("MusicOff");
                         });

TEST_F(MainMenuTest, AFirstStartWithNothingStoredShowsOnPicturesAndOffOnesAsStored) {
  struct Case {
    int sfx, mfx;
    const char* sound;
    const char* music;
  };
  // Here -1 means the key is not stored at all, and the menu must then show the picture for on,
  // the same as for a stored 0.
  for (Case c : {Case{-1, -1, "GameImages/UI/SoundOn", "GameImages/UI/MusicOn"},
                 Case{1, 0, "GameImages/UI/SoundOff", "GameImages/UI/MusicOn"},
                 Case{0, 1, "GameImages/UI/SoundOn", "GameImages/UI/MusicOff"}}) {
    SCOPED_TRACE(std::to_string(c.sfx) + " " + std::to_string(c.mfx));
    // The cases share one engine and one store, so without this a value from the case before would
    // pass for a first start.
    pf::Settings::deleteAll();
    if (c.sfx >= 0) pf::Settings::setInt("Sfx", c.sfx);
    if (c.mfx >= 0) pf::Settings::setInt("Mfx", c.mfx);
    enter();
    EXPECT_EQ(spriteOf("Canvas/Buttons/Sound"), c.sound);
    EXPECT_EQ(spriteOf("Canvas/Buttons/Music"), c.music);
  }
}

TEST_F(MainMenuTest, SoundSwitchClicksOnlyWhenSwitchingOn) {
  enter();
  pf::Events::clear();
  tapBound("MainMenuScene.SoundClicked");
  // The default of -1 is neither on nor off, so a tap that stored nothing fails here. The first
  // tap stores 1 and stays silent; the second stores 0 and is heard, so the click follows the new
  // state.
  EXPECT_EQ(pf::Settings::getInt("Sfx", -1), 1);
  EXPECT_EQ(spriteOf("Canvas/Buttons/Sound"), "GameImages/UI/SoundOff");
  EXPECT_TRUE(sounds().empty());
  tapBound("MainMenuScene.SoundClicked");
  EXPECT_EQ(pf::Settings::getInt("Sfx", -1), 0);
  EXPECT_EQ(spriteOf("Canvas/Buttons/Sound"), "GameImages/UI/SoundOn");
  EXPECT_EQ(sounds(), (std::vector<std::string>{"one-shot Sounds/button"}));
}

TEST_F(MainMenuTest, MusicSwitchStopsTheMusicAndRestartsItFromTheBeginning) {
  enter();
  run(1.0);
  // Drops the start of the music on entering, so the one "play Sounds/music" in the final list can
  // only come from the second press.
  pf::Events::clear();
  tapBound("MainMenuScene.MusicClicked");
  EXPECT_EQ(pf::Settings::getInt("Mfx", -1), 1);
  EXPECT_FALSE(musicChannel()->isPlaying());
  EXPECT_EQ(spriteOf("Canvas/Buttons/Music"), "GameImages/UI/MusicOff");
  tapBound("MainMenuScene.MusicClicked");
  EXPECT_EQ(pf::Settings::getInt("Mfx", -1), 0);
  EXPECT_TRUE(musicChannel()->isPlaying());
  EXPECT_EQ(spriteOf("Canvas/Buttons/Music"), "GameImages/UI/MusicOn");
  // Each press clicks; the second starts the music again (play, not resume).
  EXPECT_EQ(sounds(), (std::vector<std::string>{"one-shot Sounds/button", "one-shot Sounds/button", "play Sounds/music"}));
}

TEST_F(MainMenuTest, TheRateDialogComesTwoSecondsAfterGameplayOnlyAndTheFlagIsAlwaysCleared) {
  // Only 1 may bring the dialog: -1 leaves the key out, and 2 shows that being nonzero is not
  // enough.
  for (int stored : {-1, 0, 1, 2}) {
    SCOPED_TRACE("isFromGamePlay = " + std::to_string(stored));
    pf::Settings::deleteAll();
    if (stored >= 0) pf::Settings::setInt("isFromGamePlay", stored);
    enter();
    // The flag is already reset in the menu's first frame, long before the dialog is due, and 0 is
    // written even when nothing was stored.
    EXPECT_EQ(pf::Settings::getInt("isFromGamePlay", -1), 0);
    pf::GameObject* rate = object("Canvas/Dialogs/RateDialog");
    ASSERT_NE(rate, nullptr);
    // 117 frames end just short of two seconds and the next six end at 2.05 s, so the dialog must
    // appear between the two checks.
    run(1.95);
    EXPECT_FALSE(rate->activeSelf());
    run(0.1);
    EXPECT_EQ(rate->activeSelf(), stored == 1);
  }
}

TEST_F(MainMenuTest, RateAndMoreGamesOpenTheirLinksWithAClickAndNoDialog) {
  enter();
  pf::Events::clear();
  tapBound("MainMenuScene.RateClicked");
  EXPECT_FALSE(object("Canvas/Dialogs/RateDialog")->activeSelf());
  tapBound("MainMenuScene.MoreGamesClicked");
  EXPECT_EQ(urls(), (std::vector<std::string>{"market://details?id=org.example.cookiekitchen",
                                               "https://store.example.org/store/search?q=pub:Example%20Kitchen%20Studio"}));
  EXPECT_EQ(sounds(), (std::vector<std::string>{"one-shot Sounds/button", "one-shot Sounds/button"}));
}

TEST_F(MainMenuTest, TheDoorAsksBeforeTheGameEnds) {
  enter();
  tapBound("DialogsScript.ShowExitDialog");
  EXPECT_TRUE(object("Canvas/Dialogs/ExitDialog")->activeSelf());
  EXPECT_FALSE(engine->quitRequested());
}

TEST_F(MainMenuTest, TheStarsFadeOutAndBackForEver) {
  enter();
  auto* stars = component<pf::Image>("Canvas/Stars");
  ASSERT_NE(stars, nullptr);
  EXPECT_FLOAT_EQ(stars->color.a, 1);
  // With the start at 0.5 s and one second each way, the samples at 1.5, 2.5 and 3.5 s fall on the
  // turning points: clear, full, clear. The tolerance allows for a sample slightly beside the
  // turn.
  run(1.5);  // the scene starts the fade at 0.5 s
  EXPECT_NEAR(stars->color.a, 0, 0.05);
  run(1.0);
  EXPECT_NEAR(stars->color.a, 1, 0.05);
  run(1.0);
  EXPECT_NEAR(stars->color.a, 0, 0.05);
}

}  // namespace
}  // namespace kitchen::test
