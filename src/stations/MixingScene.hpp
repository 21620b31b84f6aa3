#pragma once
// The mixing station: the child takes the spatula, puts it into the bowl and
// stirs. Stirring time is counted while the spatula is in the bowl (the scene
// calls IsMixing once a frame); every 1.5 s of it the mixture shows the next
// picture of the flavour and the progress bar fills. At the last picture the
// spatula is put away and, a moment later, Next leads to the rolling station.
#include <string>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/image.hpp"

namespace pf {
template <class T>
class TypeBuilder;
}  // namespace pf

namespace kitchen {

class Help;
class Item;
class SettingsButton;
class Sfx;

class MixingScene : public pf::Component {
 public:
  static constexpr double kSecondsPerPicture = 1.5;
  static constexpr float kFillerTravel = 395;  // canvas units over the whole mixing
  static constexpr float kDoneDelay = 0.75f;

  // Scene values.
  pf::ObjectRef bowl;  // its parent becomes the spatula's home after the first entry
  int mixtureFrames = 0;
  pf::Ref<pf::Image> mixture;
  pf::ObjectRef spatulla;
  pf::Ref<pf::Image> spatullaImage;
  pf::SpritePtr spatullaOutOfBowl;
  pf::SpritePtr spatullaInBowl;
  pf::ObjectRef progressBar;
  pf::ObjectRef progressBarFiller;
  pf::Ref<Help> help;
  pf::Ref<SettingsButton> settingsButton;
  pf::AudioClipPtr itemPickSound, itemDropSound;
  pf::AudioClipPtr mixingSound;

  // Run time.
  pf::Ref<Item> selectedItem;
  std::string selectedRecipe;
  bool gotInBowl = false;
  bool isSpatullaInBowl = false;
  double frameCount = 0;  // stirring seconds since the last picture change
  int mixtureFrameNum = 1;
  pf::Ref<pf::AudioSource> mixingAudio;
  pf::Ref<Sfx> sfx;

  // Item messages.
  void SetSelectedItem(Item* item);
  void ItemReleased(Item* item);
  void ItemOnTriggerEnter(pf::GameObject* interactWith);
  void ItemOnTriggerExit(pf::GameObject* interactWith);

  // Bound in the scene to a per-frame event while the spatula is in play.
  void IsMixing();

  void start() override;
  void onApplicationPause(bool paused) override;

  static void Bind(pf::TypeBuilder<MixingScene>& b);

 private:
  void ShowHelp(pf::GameObject* fromPos, pf::GameObject* to, pf::Vec3 fromOffset, pf::Vec3 toOffset);
  void ShowMixingHelp();
  void ChangeMixtureTexture();
  // Target of the named call "DoneMixing".
  void DoneMixing();

  bool isSpatulaAtBowl(const pf::GameObject* interactWith) const;
  void showMixture(int number);
  void moveHomeIntoBowl(Item& spatula);

  bool isDone_ = false;
};

}  // namespace kitchen
