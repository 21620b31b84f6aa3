#pragma once
// The playground's scene controller: a small station that shows every
// interactive piece at work. Items dragged onto the object named `targetName`
// are taken (they stop following the finger, the target bobs) and sent home a
// moment later; a travelling hint points from the next item to the target,
// stopping while an item is held; a blinking and a sliding hint run beside.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"

namespace pf {
template <class T>
class TypeBuilder;
}  // namespace pf

namespace kitchen {

class Help;
class Item;

class PlaygroundScene : public pf::Component {
 public:
  // Scene values.
  pf::Ref<Help> help;                         // the travelling hint
  pf::Ref<Help> blinkHelp;                    // blinks where it stands
  pf::Ref<Help> slideHelp;                    // slides to slideTo and back
  pf::Vec3 slideTo;                           // in the slide hint's parent coordinates
  std::vector<pf::Ref<pf::GameObject>> items;  // the hint offers them in turn
  pf::Ref<pf::GameObject> target;             // where the hint points
  std::string targetName = "Bowl";            // contacts with this name take the item
  float holdAtTarget = 0.6f;                  // seconds a taken item stays before going home

  // Run time.
  pf::Ref<Item> selectedItem;
  pf::Ref<Item> takenItem;
  int nextItem = 0;
  int taken = 0;  // items taken so far

  // Item messages.
  void SetSelectedItem(Item* item);
  void ItemReleased(Item* item);
  void ItemOnTriggerEnter(pf::GameObject* interactWith);
  void ItemOnTriggerExit(pf::GameObject* interactWith);

  void start() override;

  static void Bind(pf::TypeBuilder<PlaygroundScene>& b);

 private:
  // Targets of the named calls of the same names.
  void ShowNextHint();
  void SendItemHome();

  pf::Vec3 targetRestScale_{1, 1, 1};
};

}  // namespace kitchen
