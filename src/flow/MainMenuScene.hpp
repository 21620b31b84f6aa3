#pragma once
// The hub: Play, the music and sound switches, rate, more games and the
// grown-ups' lock for family mode. Its first start in an app run makes the
// two objects that live for the whole run, the music and the ads manager, and
// asks for the first ads (none in family mode).
#include <string>
#include <vector>

#include "audio/Sfx.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/component.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/image.hpp"

namespace pf {
template <class T>
class TypeBuilder;
}  // namespace pf

namespace kitchen {

class AdsManager;
class DialogsScript;

class MainMenuScene : public pf::Component {
 public:
  // Scene values. The scene shows the "on" pictures; only "off" is switched to.
  pf::Ref<pf::Image> stars;
  pf::Ref<pf::Image> music;
  pf::SpritePtr musicOnSprite, musicOffSprite;
  pf::Ref<pf::Image> sound;
  pf::SpritePtr soundOnSprite, soundOffSprite;
  pf::Ref<DialogsScript> dialogs;
  pf::Ref<pf::Image> family;  // the grown-ups' lock
  pf::SpritePtr familyOffSprite, familyOnSprite;
  // Run time.
  pf::Ref<Sfx> sfx;
  pf::Ref<AdsManager> adsManager;
  pf::Ref<pf::AudioSource> gameMusic;

  // Buttons.
  void PlayClicked();
  void AlbumClicked();  // the picture frame: the album of saved cookies
  void MoreGamesClicked();
  void RateClicked();
  void MusicClicked();
  void SoundClicked();
  // Through the grown-ups' gate: family mode on or off.
  void FamilyClicked();
  // Targets of named calls, and the stars' fade (started from the scene).
  void ShowRateDialog();
  void LoadAds();
  void AnimateStars();

  void start() override;

  static void Bind(pf::TypeBuilder<MainMenuScene>& b);
  // Templates start() places from code (the music, the ads object), for the
  // scene before the menu to get ready with the rest.
  static std::vector<std::string> templatesMade();

 private:
  void setUpMusic();
  void setUpAdsManager();
};

}  // namespace kitchen
