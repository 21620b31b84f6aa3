// The game's settings keys: what each reads as when nothing was ever written,
// and the two switches that only ever hold 0 or 1 once toggled.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/services/settings.hpp"
#include "state/GameSettings.hpp"

namespace kitchen::test {
namespace {

// A new engine's settings store is empty and in memory.
class SettingsKeysTest : public ::testing::Test {
 protected:
  // A member, so gtest's new fixture object for each test brings a new engine, and nothing one
  // test stores reaches the next.
  pf::Engine engine;
};

TEST_F(SettingsKeysTest, EveryKeyReadsItsDefaultWhenNothingIsStored) {
  EXPECT_EQ(GameSettings::flavor(), "Plain");
  EXPECT_EQ(GameSettings::shape(), "Circle");
  EXPECT_EQ(GameSettings::isFromGamePlay(), 0);
  EXPECT_EQ(GameSettings::sfx(), 0);
  EXPECT_EQ(GameSettings::mfx(), 0);
  // The one number here that does not default to 0.
  EXPECT_EQ(GameSettings::adCount(), 1);
  EXPECT_FALSE(GameSettings::soundOff());
  EXPECT_FALSE(GameSettings::musicOff());
}

TEST_F(SettingsKeysTest, TheKeysAreTheStoredNames) {
  struct Case {
    const char* key;
    std::function<void()> write;
    std::function<bool()> reads;
  };
  // Each case writes through the raw store under a literal key and reads through GameSettings, so
  // a key renamed on one side fails. Every written value differs from that key's default.
  const Case cases[] = {
      {"Flavor", [] { pf::Settings::setString("Flavor", "Mint"); }, [] { return GameSettings::flavor() == "Mint"; }},
      {"Shape", [] { pf::Settings::setString("Shape", "Star"); }, [] { return GameSettings::shape() == "Star"; }},
      {"isFromGamePlay", [] { pf::Settings::setInt("isFromGamePlay", 1); }, [] { return GameSettings::isFromGamePlay() == 1; }},
      {"Sfx", [] { pf::Settings::setInt("Sfx", 1); }, [] { return GameSettings::soundOff(); }},
      {"Mfx", [] { pf::Settings::setInt("Mfx", 1); }, [] { return GameSettings::musicOff(); }},
      {"Ad Count", [] { pf::Settings::setInt("Ad Count", 3); }, [] { return GameSettings::adCount() == 3; }},
  };
  for (const Case& c : cases) {
    // Clears the previous case's value, so a getter can pass only on its own key.
    pf::Settings::deleteAll();
    c.write();
    EXPECT_TRUE(c.reads()) << c.key;
  }
  // Now the other way round: the setters write and the raw store reads.
  GameSettings::setFlavor("Chocolate");
  EXPECT_EQ(pf::Settings::getString("Flavor"), "Chocolate");
  GameSettings::setIsFromGamePlay(0);
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(pf::Settings::getInt("isFromGamePlay", -1), 0);
}

TEST_F(SettingsKeysTest, ASwitchWritesOneOverZeroAndZeroOverAnythingElse) {
  struct Case {
    int stored;  // -1: never written
    int after;
  };
  for (Case c : {Case{-1, 1}, Case{0, 1}, Case{1, 0}, Case{5, 0}, Case{-3, 0}}) {
    for (const char* key : {GameSettings::kSfx, GameSettings::kMfx}) {
      pf::Settings::deleteAll();
      // Since -1 marks a missing key, a stored -1 is not among these cases; -3 stands for the
      // negatives.
      if (c.stored != -1) pf::Settings::setInt(key, c.stored);
      EXPECT_EQ(GameSettings::toggle(key), c.after) << key << " from " << c.stored;
      EXPECT_EQ(pf::Settings::getInt(key, -1), c.after);
    }
  }
  // From nothing, two toggles go to 1 and back to 0, and the 0 stays stored.
  pf::Settings::deleteAll();
  GameSettings::toggle(GameSettings::kSfx);
  GameSettings::toggle(GameSettings::kSfx);
  EXPECT_EQ(pf::Settings::getInt(GameSettings::kSfx, -1), 0);
}

TEST_F(SettingsKeysTest, AKeyHoldingTheOtherTypeReadsAsItsDefault) {
  pf::Settings::setInt("Flavor", 3);
  // The text "1" is not converted to a number: sfx() gives 0 below, not 1.
  pf::Settings::setString("Sfx", "1");
  EXPECT_EQ(GameSettings::flavor(), "Plain");
  EXPECT_EQ(GameSettings::sfx(), 0);
}

}  // namespace
}  // namespace kitchen::test
