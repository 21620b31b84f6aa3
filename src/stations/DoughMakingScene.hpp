#pragma once
// The dough-making station: one controller for every flavour's dough scene.
// The shelf brings the ingredients in two at a time (the first of a pair on
// the right); the hint shows which one to drag into the bowl; touching the
// bowl starts that ingredient's scripted action, which empties it into the
// bowl, sends it home and offers the next one. After the last ingredient the
// navigation bar shows Next, which leads on to the mixing station.
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/render/sprite.hpp"

namespace pf {
template <class T>
class TypeBuilder;
class Tween;
}  // namespace pf

namespace kitchen {

class Help;
class Item;
class SettingsButton;
class Sfx;

class DoughMakingScene : public pf::Component {
 public:
  // Scene values.
  pf::Ref<pf::GameObject> bowl;
  pf::Ref<Help> help;
  pf::Ref<SettingsButton> settingsButton;
  std::vector<pf::Ref<pf::GameObject>> bowlIngredients;  // parallel to ingredients
  std::vector<pf::Ref<pf::GameObject>> ingredients;      // shelf objects, in the order of use
  int currentIngNum = 0;
  std::vector<pf::SpritePtr> eggAnim;
  int numOfEggs = 0;  // index of the last egg
  int eggsCount = 0;
  pf::AudioClipPtr itemPickSound;
  pf::AudioClipPtr itemDropSound;
  pf::AudioClipPtr itemInSound;
  pf::AudioClipPtr itemOutSound;
  std::vector<pf::AudioClipPtr> sounds;  // parallel to ingredients
  // Run time.
  pf::Ref<Item> selectedItem;
  pf::Ref<Sfx> sfx;

  // Item messages.
  void SetSelectedItem(Item* item);
  void ItemReleased(Item* item);
  void ItemOnTriggerEnter(pf::GameObject* interactWith);
  void ItemOnTriggerExit(pf::GameObject* interactWith);

  void start() override;

  static void Bind(pf::TypeBuilder<DoughMakingScene>& b);

 private:
  void ShowNextIngredients();
  void ShowIngredientHelp();
  void EnableNextItem();
  void MoveOutCurrentIngredients();
  void ShowNextButton();
  void ShowHelp(pf::Vec3 fromPos, pf::GameObject* to, pf::Vec3 fromOffset, pf::Vec3 toOffset);

  // The ingredient actions.
  void PutFlour();
  void PutSugar();
  void PutSalt();
  void PutBakingPowder();
  void PourMilk();
  void PutEgg();
  void PutButter();
  void PourEssence();
  void PutFoodColor();
  void PutChocolateChips();
  void PutCocoaPowder();

  // What the actions share.
  enum class BowlMove { LocalY, Scale, Alpha };
  struct Pour {
    pf::Vec2 pose;
    float tilt = 0;       // degrees, reached in 0.5 s
    BowlMove move = BowlMove::Scale;
    float moveTo = 0;     // local y for LocalY
    float wait = 0.9f;    // before the bowl picture moves
    float seconds = 0;    // the bowl picture's tween
    float soundDelay = 0.9f;
  };
  void tiltAndPour(const Pour& p, void (DoughMakingScene::*alsoAtTilt)());
  void spoonPour(pf::Vec2 pose, BowlMove move, float moveTo);
  void emptyCocoaCan();
  pf::Tween& bowlTween(pf::GameObject* picture, BowlMove move, float to, float seconds);
  pf::GameObject* currentBowlPicture() const;
  pf::AudioClipPtr currentSound() const;
  void playSound(const pf::AudioClipPtr& clip);
  void playSound(const pf::AudioClipPtr& clip, float delay);
  void finishAction();
  pf::Routine saltTimeline();
};

}  // namespace kitchen
