/*
 * Reads and writes the game's preferences in the settings store, with one thin call per key. The
 * getters pass the default along with the key, so nothing has to be seeded before the first read.
 */
#include "state/GameSettings.hpp"

#include "platform/services/settings.hpp"

namespace kitchen {

using pf::Settings;

std::string GameSettings::flavor() { return Settings::getString(kFlavor, kDefaultFlavor); }

void GameSettings::setFlavor(const std::string& flavor) { Settings::setString(kFlavor, flavor); }

std::string GameSettings::shape() { return Settings::getString(kShape, kDefaultShape); }

int GameSettings::isFromGamePlay() { return Settings::getInt(kIsFromGamePlay, kDefaultIsFromGamePlay); }

void GameSettings::setIsFromGamePlay(int value) { Settings::setInt(kIsFromGamePlay, value); }

int GameSettings::sfx() { return Settings::getInt(kSfx, kDefaultSfx); }

int GameSettings::mfx() { return Settings::getInt(kMfx, kDefaultMfx); }

int GameSettings::adCount() { return Settings::getInt(kAdCount, kDefaultAdCount); }

bool GameSettings::familyMode() { return Settings::getInt(kFamilyMode, kDefaultFamilyMode) != 0; }

void GameSettings::setFamilyMode(bool on) { Settings::setInt(kFamilyMode, on ? 1 : 0); }

// A key with no stored value reads as 0 here, so its first toggle stores 1: for Sfx that means
// sound effects off. A stored 5 would become 0.
int GameSettings::toggle(const std::string& key) {
  const int now = Settings::getInt(key, 0) == 0 ? 1 : 0;
  Settings::setInt(key, now);
  return now;
}

}  // namespace kitchen
