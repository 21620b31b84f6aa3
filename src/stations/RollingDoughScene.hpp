#pragma once
// The rolling and cutting station. The player rolls the dough of the chosen
// flavour flat with the rolling pin (every drag movement over the dough is one
// step), picks a cookie shape, and stamps four cookies out with the cutter of
// that shape. The shape goes into the settings under "Shape" for the baking
// and decorating scenes; the fourth cookie offers Next towards the oven.
//
// It hears the item messages of "Rolling Pin" and "Cutter" and decides what a
// contact means by the other object's name ("Dough", names with "Biscuit").
#include <string>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "platform/core/ref.hpp"

namespace pf {
template <class T>
class TypeBuilder;
}  // namespace pf

namespace kitchen {

class Help;
class Item;
class SettingsButton;
class Sfx;

class RollingDoughScene : public pf::Component {
 public:
  // Scene values.
  pf::ObjectRef dough;               // its image shows the dough; its local scale grows while rolling
  pf::ObjectRef rollingPin;          // slid out of view when cutting begins
  pf::ObjectRef progressBar;         // shown while rolling
  pf::ObjectRef progressBarFiller;   // its anchored x shows the progress
  pf::ObjectRef shapes;              // one button per shape, each named after its shape
  pf::ObjectRef biscuitCuttingHelp;  // one placeholder group per shape, in button order
  pf::ObjectRef cutter;
  // Run time: the chosen shape's placeholder group.
  pf::ObjectRef biscuits;
  pf::AudioClipPtr itemPickSound, itemDropSound, rollingPinSound, cutterSound, itemInSound, itemOutSound;
  pf::Ref<Help> help;
  pf::Ref<SettingsButton> settingsButton;

  // Run time.
  pf::Ref<Item> selectedItem;
  bool isCollidingWithDough = false;
  int frameCount = 1;
  int totalFrameCount = 4;
  float scaleFactor = 0.003f;
  float scaleToValue = 1.3f;
  float progressOffset = 0;
  int biscuitCutCount = 0;
  std::string selectedRecipe;
  int selectedShape = 0;
  std::string selectedShapeName;
  pf::Ref<pf::AudioSource> rollingPinAudio;
  pf::Ref<Sfx> sfx;

  // Item messages.
  void SetSelectedItem(Item* item);
  void ItemReleased(Item* item);
  void ItemOnTriggerEnter(pf::GameObject* interactWith);
  void ItemOnTriggerExit(pf::GameObject* interactWith);

  // Bound in the scene: the pin's drag, and every shape button with itself.
  void FlattenDough();
  void ShapeClicked(pf::GameObject* shape);

  void start() override;

  static void Bind(pf::TypeBuilder<RollingDoughScene>& b);

  static std::string doughPicture(const std::string& flavour, int frame);
  static std::string cutterPicture(const std::string& shape);
  static std::string biscuitPicture(const std::string& flavour, const std::string& shape);

 private:
  // Also the targets of the named calls of the same names.
  void ShowBiscuitShapes();
  void ShowNextButton();

  void ShowBiscuitCutting();
  void CutBiscuit(pf::GameObject* biscuit);
  void ShowHelp(pf::Vec3 fromPos, pf::GameObject* to, pf::Vec3 fromOffset, pf::Vec3 toOffset);

  void startRollingSound();
  void stopRollingSound();
  // Points the hand from the cutter at the next placeholder still to cut.
  void showCuttingHelp();
  Item* cutterItem() const;
};

}  // namespace kitchen
