// The mixing station through its scene file: the flavour's pictures, the
// stirring count and the progress filler, what leaving the bowl does, the
// stirring hint, pause and resume, and the hand-over flags Next leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/services/resources.hpp"
#include "shell/SettingsButton.hpp"
#include "stations/mixing_fixture.hpp"

namespace kitchen::test {
namespace {

using pf::Vec2;
using pf::Vec3;

TEST_F(MixingTest, EveryFlavourHasEveryMixturePicture) {
  openMixing();
  ASSERT_GE(mixing->mixtureFrames, 2);
  for (const char* flavor : {"Plain", "Chocolate", "Strawberry", "Mint"})
    for (int n = 1; n <= mixing->mixtureFrames; ++n) {
      const std::string path = std::string("GameImages/MixingScene/") + flavor + "/" + std::to_string(n);
      EXPECT_NE(pf::Resources::sprite(path), nullptr) << path;
    }
  // One past the last is not there: the count in the scene is the count drawn.
  EXPECT_EQ(pf::Resources::sprite("GameImages/MixingScene/Plain/" + std::to_string(mixing->mixtureFrames + 1)), nullptr);
}

struct FlavourCase {
  const char* stored;
  const char* shown;
};
class MixingFlavourTest : public MixingTest, public ::testing::WithParamInterface<FlavourCase> {};

TEST_P(MixingFlavourTest, StartsOnPictureOneOfTheStoredFlavour) {
  openMixing(GetParam().stored);
  EXPECT_EQ(mixing->selectedRecipe, GetParam().shown);
  EXPECT_EQ(mixtureSprite(), std::string("GameImages/MixingScene/") + GetParam().shown + "/1");
  EXPECT_FALSE(mixing->progressBar->activeSelf());
}
INSTANTIATE_TEST_SUITE_P(Flavours, MixingFlavourTest,
                         ::testing::Values(FlavourCase{"", "Plain"}, FlavourCase{"Mint", "Mint"},
                                           FlavourCase{"Chocolate", "Chocolate"}),
                         [](const auto& info) { return std::string(*info.param.stored ? info.param.stored : "Unset"); });

TEST_F(MixingTest, TheFirstHintRunsFromTheSpatulaToTheBowl) {
  openMixing();
  Help* help = mixing->help.get();
  const Vec3 s = spatula->gameObject()->position(), b = mixing->bowl->position();
  EXPECT_NEAR(help->startPos().x, s.x - 0.5f, 1e-4f);
  EXPECT_NEAR(help->startPos().y, s.y - 0.5f, 1e-4f);
  EXPECT_NEAR(help->endPos().x, b.x - 0.5f, 1e-4f);
  EXPECT_NEAR(help->endPos().y, b.y - 0.5f, 1e-4f);
  EXPECT_FALSE(help->local());
  run(0.5);  // 1.1 s after the start
  EXPECT_TRUE(help->hand()->activeSelf());
}

TEST_F(MixingTest, TheFirstEntryMovesTheSpatulasHomeIntoTheBowl) {
  openMixing();
  // Whatever hangs on the spatula (a shadow, a sparkle) goes for good at the first stir.
  const pf::Ref<pf::GameObject> extra = engine->createObject("Sparkle", spatula->gameObject(), true);
  pointer("down", R"({"name": "Spatula"})");
  // Held before its first stir: the stirring hint slides over the bowl.
  Help* help = mixing->help.get();
  EXPECT_EQ(help->gameObject()->localPosition(), (Vec3{-168, -225, 0}));
  EXPECT_TRUE(help->showing());
  EXPECT_EQ(soundEvents("one-shot", "Sounds/itempick"), 1);

  pointer("move", R"({"name": "Mixture"})");
  EXPECT_TRUE(mixing->gotInBowl);
  EXPECT_TRUE(mixing->isSpatullaInBowl);
  EXPECT_TRUE(mixing->progressBar->activeSelf());
  EXPECT_EQ(soundEvents("play", "Sounds/mixing"), 1);
  EXPECT_TRUE(mixing->mixingAudio->getLoop());
  EXPECT_EQ(spatulaSprite(), "GameImages/MixingScene/SpatulaInBowl");
  EXPECT_EQ(spatula->origionalSprite->path(), "GameImages/MixingScene/SpatulaInBowl");
  EXPECT_EQ(spatula->holdSprite->path(), "GameImages/MixingScene/SpatulaInBowl");
  EXPECT_EQ(spatula->startPosition, (Vec3{-3, 167, 0}));
  EXPECT_EQ(spatula->startRotation, spatula->holdRotation);
  EXPECT_EQ(spatula->startScale, spatula->holdScale);
  EXPECT_EQ(spatula->homeParent(), mixing->bowl->parent());
  EXPECT_EQ(spatula->homeSiblingIndex(), 2);
  EXPECT_FALSE(spatula->canAnimate);
  EXPECT_FALSE(extra);
  EXPECT_EQ(spatula->gameObject()->childCount(), 0);

  // Let go: the sound stops and the spatula rests between the mixture and the bowl's front.
  pointer("up", R"({"name": "Mixture"})");
  EXPECT_EQ(soundEvents("one-shot", "Sounds/itemdrop"), 1);
  EXPECT_FALSE(mixing->mixingAudio->isPlaying());
  EXPECT_EQ(spatula->gameObject()->parent(), mixing->bowl->parent());
  EXPECT_EQ(spatula->gameObject()->siblingIndex(), 2);
  EXPECT_EQ(spatula->gameObject()->anchoredPosition(), (Vec2{-3, 167}));

  // Later pick-ups show no stirring hint. Taken up where it rests, it is in the
  // bowl at once; out and in again, the one channel plays each time.
  pointer("down", R"({"name": "Spatula"})");
  EXPECT_FALSE(help->showing());
  EXPECT_EQ(soundEvents("play", "Sounds/mixing"), 2);
  liftOut();
  pointer("move", R"({"name": "Mixture"})");
  EXPECT_EQ(soundEvents("play", "Sounds/mixing"), 3);
  EXPECT_EQ(pf::findObject("Sfx")->getComponents<pf::AudioSource>().size(), 2u);  // main + the one loop
}

TEST_F(MixingTest, TwoPicturesEndAtTheFirstCallAfterOneAndAHalfSecondsOfStirring) {
  openMixing("Mint");
  mixing->mixtureFrames = 2;
  const float x0 = fillerX();
  stirIn();  // the contact comes after this frame's update: counting starts next frame
  frames(90, kDt);
  EXPECT_EQ(mixtureSprite(), "GameImages/MixingScene/Mint/1");
  EXPECT_NEAR(mixing->frameCount, 1.5, 1e-5);
  EXPECT_NEAR(fillerX() - x0, 395.0f, 1e-2f);

  frames(1, kDt);
  EXPECT_EQ(mixtureSprite(), "GameImages/MixingScene/Mint/2");
  EXPECT_NEAR(fillerX() - x0, 395.0f * 91 / 90, 1e-2f);  // plus the share of that last call
  EXPECT_FALSE(mixing->progressBar->activeSelf());
  EXPECT_FALSE(spatula->gameObject()->activeSelf());
  EXPECT_FALSE(spatula->canDrag);
  EXPECT_EQ(spatula->gameObject()->parent(), mixing->bowl->parent());  // sent home before it was hidden
  EXPECT_FALSE(mixing->help->showing());
  EXPECT_FALSE(mixing->mixingAudio->isPlaying());
  EXPECT_FALSE(Constants::showAdOnLoad);

  // Nothing more is counted once the spatula is put away.
  const float x1 = fillerX();
  run(3);
  EXPECT_EQ(fillerX(), x1);
  EXPECT_EQ(mixtureSprite(), "GameImages/MixingScene/Mint/2");
}

TEST_F(MixingTest, LeavingWhileHeldPausesTheCountAndTheSound) {
  openMixing();
  stirIn();
  frames(60, kDt);
  liftOut();
  EXPECT_FALSE(mixing->isSpatullaInBowl);
  EXPECT_EQ(spatulaSprite(), "GameImages/MixingScene/SpatulaOutOfBowl");
  EXPECT_FALSE(mixing->mixingAudio->isPlaying());
  const double counted = mixing->frameCount;
  const float x = fillerX();
  run(2);
  EXPECT_EQ(mixing->frameCount, counted);
  EXPECT_EQ(fillerX(), x);
  EXPECT_EQ(mixtureSprite(), "GameImages/MixingScene/Plain/1");

  pointer("move", R"({"name": "Mixture"})");  // back in: the same channel plays on
  EXPECT_TRUE(mixing->mixingAudio->isPlaying());
  EXPECT_EQ(spatulaSprite(), "GameImages/MixingScene/SpatulaInBowl");
  run(0.6);
  EXPECT_EQ(mixtureSprite(), "GameImages/MixingScene/Plain/2");
}

TEST_F(MixingTest, LeavingWhileNotHeldChangesNothing) {
  openMixing();
  stirIn();
  frames(30, kDt);
  pointer("up", R"({"name": "Mixture"})");  // its body goes, so the contact ends
  EXPECT_TRUE(mixing->isSpatullaInBowl);
  EXPECT_EQ(spatulaSprite(), "GameImages/MixingScene/SpatulaInBowl");
  mixing->ItemOnTriggerExit(mixing->bowl.get());  // and a stray exit later is no different
  EXPECT_TRUE(mixing->isSpatullaInBowl);
  // The resting spatula keeps counting.
  run(1.5);
  EXPECT_EQ(mixtureSprite(), "GameImages/MixingScene/Plain/2");
}

TEST_F(MixingTest, EveryPictureInTurnThenNextWithTheAdFlag) {
  openMixing("Strawberry");
  stirIn();
  std::vector<std::string> shown;
  for (int i = 0; i < 5 * 92 && spatula->gameObject()->activeSelf(); ++i) {
    frames(1, kDt);
    if (shown.empty() || shown.back() != mixtureSprite()) shown.push_back(mixtureSprite());
  }
  ASSERT_EQ(shown.size(), 6u);
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(shown[n - 1], "GameImages/MixingScene/Strawberry/" + std::to_string(n));
  EXPECT_NEAR(mixing->progressBarFiller->anchoredPosition().x, -395 + 395.0f * 451 / 450, 1e-1f);

  SettingsButton* bar = mixing->settingsButton.get();
  run(0.7);
  EXPECT_FALSE(bar->nextButton->activeSelf());
  EXPECT_FALSE(Constants::showAdOnLoad);
  run(0.1);
  EXPECT_TRUE(bar->nextButton->activeSelf());
  EXPECT_TRUE(Constants::showAdOnLoad);  // set when Next is offered
  EXPECT_FALSE(Constants::sceneToLoad.has_value());
  EXPECT_EQ(soundEvents("play", "Sounds/applause"), 1);

  pointer("up", "[384, 200]");  // the stirring finger lifts
  tapBound("SettingsButton.NextClicked");
  EXPECT_EQ(Constants::sceneToLoad, "RollingDoughScene");  // written at the press
  EXPECT_TRUE(runUntilScene("LoadingScene", 1));
}

class MixingPauseTest : public MixingTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MixingPauseTest, PauseOrResumeSendsAHeldSpatulaHome) {
  openMixing();
  pointer("down", R"({"name": "Spatula"})");
  pointer("move", "[600, 300]");
  pf::GameObject* home = spatula->homeParent();
  const Vec2 start = spatula->startPosition.xy();
  engine->setApplicationPaused(GetParam());
  EXPECT_EQ(spatula->gameObject()->parent(), home);
  EXPECT_EQ(spatula->gameObject()->anchoredPosition(), start);
  EXPECT_TRUE(spatula->isHoldingItem);  // the hold goes on: the same touch moves it again
  pointer("move", "[500, 300]");
  EXPECT_NE(spatula->gameObject()->anchoredPosition(), start);

  // Not held, or put away: nothing moves.
  pointer("up", "[500, 300]");
  const Vec2 rest = spatula->gameObject()->anchoredPosition();
  spatula->EnableDrag(false);
  engine->setApplicationPaused(GetParam());
  EXPECT_EQ(spatula->gameObject()->anchoredPosition(), rest);
}
INSTANTIATE_TEST_SUITE_P(PauseAndResume, MixingPauseTest, ::testing::Bool());

}  // namespace
}  // namespace kitchen::test
