#pragma once
// One category button of the decoration palette. Opening it fills the shared
// thumbnail grid with its numbered choices; a thumbnail applies its choice:
// in replace mode one picture shows it, in add mode a new topping is put on
// the cookie (choice 1 can take the last one off again).
#include <string>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/bound_event.hpp"

namespace pf {
template <class T>
class TypeBuilder;
}  // namespace pf

namespace kitchen {

class PanningTools;
class Sfx;

class DecorationItem : public pf::Component {
 public:
  // Raised after every choice with its number; listeners set in the scene.
  class AdditionalEvent : public pf::BoundEvent {};

  // Scene values.
  std::string itemName;  // a topping copy of choice n is named n + "-" + itemName
  int itemCode = 0;
  int subItemsCount = 0;  // choices 1 .. subItemsCount
  bool isReplaceable = false;
  bool isOptional = false;
  bool canUndo = false;
  bool allowMultiple = false;
  std::string folderName;
  std::string resourcesPath;
  pf::ObjectRef subItemsGrid;
  float thumbnailsSpace = 9;
  pf::PrefabPtr gridElement;
  pf::ObjectRef respectiveItem;  // replace mode: the picture; add mode: the topping to copy
  bool showOnStart = false;
  pf::AudioClipPtr itemSound;
  pf::Ref<PanningTools> panningTools;
  AdditionalEvent m_additionalEvent;
  // Run time.
  int selectedSubItemNum = 0;
  pf::Ref<Sfx> sfx;
  pf::AudioClipPtr undoSound;
  pf::Vec2 subItemsGridPos;
  std::vector<pf::ObjectRef> subItemsList;  // this category's toppings, oldest first

  void ShowSubItems();
  void ApplyItem(int num);

  void start() override;

  // resourcesPath + folderName + "/Thumbs/" (or "/Images/", "/Baked Images/") + n.
  std::string thumbPath(int n) const;
  std::string imagePath(int n) const;
  std::string bakedImagePath(int n) const;

  static void Bind(pf::TypeBuilder<DecorationItem>& b);

 private:
  void addCopy(int num);
  pf::GameObject* copyOfTemplate(pf::GameObject* parent, const std::string& name, const std::string& sprite);
};

}  // namespace kitchen
