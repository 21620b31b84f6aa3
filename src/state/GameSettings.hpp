#pragma once
// The game's keys in the settings store and the values they read as when
// nothing was ever written. Every reader goes through here so a default is
// written down once.
#include <string>

namespace kitchen {

class GameSettings {
 public:
  GameSettings() = delete;

  static constexpr const char* kFlavor = "Flavor";
  static constexpr const char* kShape = "Shape";
  static constexpr const char* kIsFromGamePlay = "isFromGamePlay";
  static constexpr const char* kSfx = "Sfx";
  static constexpr const char* kMfx = "Mfx";
  static constexpr const char* kAdCount = "Ad Count";
  static constexpr const char* kFamilyMode = "FamilyMode";  // 1: no ads at all

  static constexpr const char* kDefaultFlavor = "Plain";
  static constexpr const char* kDefaultShape = "Circle";
  static constexpr int kDefaultIsFromGamePlay = 0;
  static constexpr int kDefaultSfx = 0;  // 1 = sound effects off
  static constexpr int kDefaultMfx = 0;  // 1 = music off
  static constexpr int kDefaultAdCount = 1;
  static constexpr int kDefaultFamilyMode = 0;

  static std::string flavor();
  static void setFlavor(const std::string& flavor);
  static std::string shape();
  static int isFromGamePlay();
  static void setIsFromGamePlay(int value);
  static int sfx();
  static int mfx();
  static bool soundOff() { return sfx() != 0; }
  static bool musicOff() { return mfx() != 0; }
  static int adCount();
  // Switched only by a grown-up, through the gate on the main menu.
  static bool familyMode();
  static void setFamilyMode(bool on);

  // The sound and music switches: 1 when the stored value is 0, else 0.
  // Returns the value now stored.
  static int toggle(const std::string& key);
};

}  // namespace kitchen
