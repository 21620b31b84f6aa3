/*
 * Reacts to the messages of the items and steers the hints around them. A pick-up stops the
 * travelling hint; contact with the named target moves the item from selectedItem to takenItem and
 * books SendItemHome, which resets it and offers the next one. A release without a contact brings
 * the hint back after half a second. These two references decide whether ShowNextHint may run.
 */
#include "interaction/PlaygroundScene.hpp"

#include "interaction/Help.hpp"
#include "interaction/Item.hpp"
#include "platform/core/bind.hpp"
#include "platform/tween/tween.hpp"

namespace kitchen {

namespace tween = pf::tween;

void PlaygroundScene::Bind(pf::TypeBuilder<PlaygroundScene>& b) {
  b.field("help", &PlaygroundScene::help);
  b.field("blinkHelp", &PlaygroundScene::blinkHelp);
  b.field("slideHelp", &PlaygroundScene::slideHelp);
  b.field("slideTo", &PlaygroundScene::slideTo);
  b.field("items", &PlaygroundScene::items);
  b.field("target", &PlaygroundScene::target);
  b.field("targetName", &PlaygroundScene::targetName);
  b.field("holdAtTarget", &PlaygroundScene::holdAtTarget);
  // The four item messages arrive by name, so these strings must equal those Item sends; the last
  // two names serve the invoke calls here.
  b.method("SetSelectedItem", &PlaygroundScene::SetSelectedItem);
  b.method("ItemReleased", &PlaygroundScene::ItemReleased);
  b.method("ItemOnTriggerEnter", &PlaygroundScene::ItemOnTriggerEnter);
  b.method("ItemOnTriggerExit", &PlaygroundScene::ItemOnTriggerExit);
  b.method("ShowNextHint", &PlaygroundScene::ShowNextHint);
  b.method("SendItemHome", &PlaygroundScene::SendItemHome);
}

void PlaygroundScene::start() {
  if (pf::GameObject* t = target.get()) targetRestScale_ = t->localScale();
  ShowNextHint();
  if (Help* h = blinkHelp.get()) h->ShowBlinkHelp(0.5f);
  if (Help* h = slideHelp.get()) h->ShowBackNForthHelp(slideTo, 0.5f, 1.2f);
}

void PlaygroundScene::ShowNextHint() {
  Help* h = help.get();
  // No hint while an item is held or waiting at the target; releasing it or sending it home asks
  // again.
  if (!h || items.empty() || selectedItem || takenItem) return;
  h->StopHelp();
  // Skip items that are gone.
  for (size_t tries = 0; tries < items.size(); ++tries) {
    // At most one pass over the list, so a list of vanished items ends without a hint. nextItem
    // does not advance past an item that is found: the hint stays on it until an item has been
    // taken.
    pf::GameObject* from = items[static_cast<size_t>(nextItem) % items.size()].get();
    if (from) {
      h->ShowHelp(from, target.get(), {}, {});
      return;
    }
    nextItem = (nextItem + 1) % static_cast<int>(items.size());
  }
}

void PlaygroundScene::SetSelectedItem(Item* item) {
  selectedItem = item;
  // A release just before may have booked a hint, which would otherwise appear during this hold.
  cancelInvoke("ShowNextHint");
  if (Help* h = help.get()) h->StopHelp();
}

void PlaygroundScene::ItemReleased(Item* item) {
  // The release of another item must not clear the one still held.
  if (selectedItem.get() == item) selectedItem.reset();
  invoke("ShowNextHint", 0.5f);
}

void PlaygroundScene::ItemOnTriggerEnter(pf::GameObject* interactWith) {
  Item* item = selectedItem.get();
  // The message names only the object touched, so the contact is credited to the selected item,
  // and only while it is held.
  if (!item || !item->isHoldingItem || !interactWith || interactWith->name() != targetName) return;
  if (Help* h = help.get()) h->StopHelp();
  item->EnableDrag(false);  // it stops following the finger; the coming release is ignored
  takenItem = item;
  selectedItem.reset();
  if (interactWith == target.get()) {  // the target bobs to say "got it"
    const pf::Vec3 rest = targetRestScale_;
    // A bob still running is cut and the rest scale restored first, so quick repeats do not build
    // up. From rest (1, 1, 1) the target goes to (1.08, 0.94, 1) and back.
    tween::cancel(interactWith);
    interactWith->setLocalScale(rest);
    tween::sequence(interactWith)
        .append(tween::scale(interactWith, {rest.x * 1.08f, rest.y * 0.94f, rest.z}, 0.12f))
        .append(tween::scale(interactWith, rest, 0.2f).ease(pf::Ease::OutBack));
  }
  invoke("SendItemHome", holdAtTarget);
}

void PlaygroundScene::ItemOnTriggerExit(pf::GameObject*) {}

void PlaygroundScene::SendItemHome() {
  Item* item = takenItem.get();
  // Cleared before ShowNextHint below, which would return at once while takenItem is set.
  takenItem.reset();
  if (item) {
    // Reset comes before EnableDrag, because enabling can start the idle animation, and that takes
    // the current height and scale as its resting values.
    item->Reset();
    item->EnableDrag(true);
    ++taken;
    // Offer the item after the one just taken.
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].get() == item->gameObject()) nextItem = static_cast<int>((i + 1) % items.size());
  }
  ShowNextHint();
}

}  // namespace kitchen
