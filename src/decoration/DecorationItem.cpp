/*
 * Fills the thumbnail grid for one palette category and turns a chosen number into a change on the
 * cookie. ShowSubItems builds the thumbnails and gives each one a call back to ApplyItem with its
 * own number. ApplyItem then swaps the picture, removes the newest topping or adds another through
 * addCopy, and raises the additional event last. The list of toppings is shared between adding and
 * undoing, and the newest topping is also handed to the tools panel as its selection.
 */
#include "decoration/DecorationItem.hpp"

#include "audio/Sfx.hpp"
#include "decoration/PanningTools.hpp"
#include "platform/services/resources.hpp"
#include "platform/ui/bound_event_bind.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/layout_group.hpp"

namespace pf {
// The event type adds nothing to BoundEvent, so its scene data is read by the BoundEvent reader
// into the base part of the object.
template <>
struct FieldTraits<kitchen::DecorationItem::AdditionalEvent, void> {
  static void read(const json& j, LoadContext& ctx, kitchen::DecorationItem::AdditionalEvent& out) {
    FieldTraits<BoundEvent>::read(j, ctx, out);
  }
};
}  // namespace pf

namespace kitchen {

using pf::GameObject;

// The quoted names are what scene data and bound calls refer to. "ApplyItem" must stay the same as
// the method name ShowSubItems writes into each thumbnail's call.
void DecorationItem::Bind(pf::TypeBuilder<DecorationItem>& b) {
  b.field("itemName", &DecorationItem::itemName);
  b.field("itemCode", &DecorationItem::itemCode);
  b.field("subItemsCount", &DecorationItem::subItemsCount);
  b.field("isReplaceable", &DecorationItem::isReplaceable);
  b.field("isOptional", &DecorationItem::isOptional);
  b.field("canUndo", &DecorationItem::canUndo);
  b.field("allowMultiple", &DecorationItem::allowMultiple);
  b.field("folderName", &DecorationItem::folderName);
  b.field("resourcesPath", &DecorationItem::resourcesPath);
  b.field("subItemsGrid", &DecorationItem::subItemsGrid);
  b.field("thumbnailsSpace", &DecorationItem::thumbnailsSpace);
  b.field("gridElement", &DecorationItem::gridElement);
  b.field("respectiveItem", &DecorationItem::respectiveItem);
  b.field("showOnStart", &DecorationItem::showOnStart);
  b.field("itemSound", &DecorationItem::itemSound);
  b.field("panningTools", &DecorationItem::panningTools);
  b.field("m_additionalEvent", &DecorationItem::m_additionalEvent);
  b.method("ShowSubItems", &DecorationItem::ShowSubItems);
  b.method("ApplyItem", &DecorationItem::ApplyItem);
}

// Nothing is put between resourcesPath and folderName, so a separator has to be part of one of
// them: "A/" and "B" with n = 3 give "A/B/Thumbs/3".
std::string DecorationItem::thumbPath(int n) const {
  return resourcesPath + folderName + "/Thumbs/" + std::to_string(n);
}
std::string DecorationItem::imagePath(int n) const {
  return resourcesPath + folderName + "/Images/" + std::to_string(n);
}
std::string DecorationItem::bakedImagePath(int n) const {
  return resourcesPath + folderName + "/Baked Images/" + std::to_string(n);
}

void DecorationItem::start() {
  sfx = pf::findComponent<Sfx>("Sfx");
  if (auto* button = gameObject()->getComponent<pf::Button>()) button->onClick.addListener([this] { ShowSubItems(); });
  // Taken before the showOnStart call below, because ShowSubItems moves the grid back to this
  // position each time it fills it.
  if (GameObject* grid = subItemsGrid.get()) subItemsGridPos = grid->anchoredPosition();
  if (showOnStart) ShowSubItems();
  undoSound = pf::Resources::clip("Sounds/undo");
}

void DecorationItem::ShowSubItems() {
  GameObject* grid = subItemsGrid.get();
  if (!grid) return;
  // Already showing: a grid whose first thumbnail is named like this code is left alone.
  if (grid->childCount() > 0 && grid->child(0)->name() == std::to_string(itemCode)) return;
  if (sfx) sfx->PlayButtonSound();
  // The panel belongs to a topping placed earlier, so it is put away when a category opens.
  if (panningTools) panningTools->gameObject()->setActive(false);
  grid->setAnchoredPosition(subItemsGridPos);  // scrolled back to its start
  pf::LayoutGroup* layout = grid->getComponent<pf::HorizontalLayoutGroup>();
  if (!layout) layout = grid->getComponent<pf::VerticalLayoutGroup>();
  if (layout) layout->setSpacing(thumbnailsSpace);
  for (auto& child : grid->children()) pf::destroy(child.get());
  // Numbers run from 1, matching the picture names and the choices ApplyItem takes. A count of 0
  // leaves the grid empty.
  for (int n = 1; n <= subItemsCount; ++n) {
    GameObject* thumb = pf::instantiate(gridElement, grid);
    if (!thumb) break;
    thumb->setActive(true);
    thumb->setName(std::to_string(n));
    if (auto* image = thumb->getComponent<pf::Image>()) image->setSprite(pf::Resources::sprite(thumbPath(n)), true);
    if (auto* button = thumb->getComponent<pf::Button>()) {
      // A scene-style call, so the driver and tools find the thumbnail by what it does.
      pf::BoundCall call;
      call.targetPath = gameObject()->path();
      call.target = gameObject();
      call.component = "DecorationItem";
      call.method = "ApplyItem";
      // The third thumbnail, for example, calls ApplyItem(3), which loads the picture numbered 3
      // from the Images folder.
      call.arg = n;
      button->onClick.addCall(std::move(call));
    }
  }
}

// Choice 1 is special only by the flags. In replace mode with isOptional set it plays the undo
// sound, yet still shows picture 1 like any other choice. Taking a topping off needs add mode and
// canUndo.
void DecorationItem::ApplyItem(int num) {
  selectedSubItemNum = num;
  const bool undoSoundDue = num == 1 && (isOptional || canUndo);
  if (sfx) sfx->PlaySoundEffect(undoSoundDue ? undoSound : itemSound);

  if (isReplaceable) {
    if (GameObject* target = respectiveItem.get()) {
      if (auto* image = target->getComponent<pf::Image>()) image->setSprite(pf::Resources::sprite(imagePath(num)));
      target->setActive(true);
    }
  } else if (num == 1 && canUndo) {
    // With no toppings left, an undo changes nothing on the cookie, though its sound has played
    // and the event below is still raised.
    if (!subItemsList.empty()) {
      // An entry deleted with the tools is already gone; taking it out changes nothing visible.
      GameObject* last = subItemsList.back().get();
      subItemsList.pop_back();
      if (last) pf::destroy(last);
    }
  } else {
    addCopy(num);
  }
  // Raised after the change, so listeners find the cookie already updated.
  m_additionalEvent.invoke(num);
}

// Clones the template under the given parent and puts the clone at the template's world position,
// whatever the parent's own place. It uses respectiveItem unchecked, so the caller must make sure
// that it is set, as addCopy does. The clone is switched on explicitly because the template itself
// may be kept hidden.
GameObject* DecorationItem::copyOfTemplate(GameObject* parent, const std::string& name, const std::string& sprite) {
  GameObject* original = respectiveItem.get();
  GameObject* copy = pf::instantiate(*original, parent);
  copy->setName(name);
  copy->setPosition(original->position());
  copy->setActive(true);
  if (auto* image = copy->getComponent<pf::Image>()) image->setSprite(pf::Resources::sprite(sprite), true);
  return copy;
}

void DecorationItem::addCopy(int num) {
  GameObject* original = respectiveItem.get();
  if (!original) return;
  GameObject* parent = original->parent();
  const std::string name = std::to_string(num) + "-" + itemName;
  if (!allowMultiple && parent) {
    // Only an earlier copy of the same choice gives way: a new "3-Candy" replaces the old
    // "3-Candy" but leaves "2-Candy" alone. Objects already destroyed can still be among the
    // children, so they are passed over.
    for (auto& child : parent->children())
      if (!child->destroyed() && child->name() == name) {
        pf::destroy(child.get());
        break;
      }
  }
  GameObject* copy = copyOfTemplate(parent, name, imagePath(num));
  // The baked picture is a child of the topping, so it moves, turns, scales and disappears
  // together with it.
  GameObject* inner = copyOfTemplate(copy, std::to_string(num), bakedImagePath(num));
  if (auto* image = inner->getComponent<pf::Image>()) {
    image->color = pf::Color{1, 1, 1, 0.01f};
    // Nearly invisible, so it must not take taps meant for what is under it.
    image->raycastTarget = false;
  }
  // New toppings go to the back, the end from which undo takes.
  subItemsList.emplace_back(copy);
  // Selected at once, so the panel's buttons act on the new topping even before it has been
  // touched.
  if (panningTools) panningTools->selectedItem = copy;
}

}  // namespace kitchen
