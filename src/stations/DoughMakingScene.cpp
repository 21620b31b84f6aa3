/*
 * Runs the bowl station: ingredients come onto the shelf in pairs, the player drags one to the
 * bowl, and an action chosen by the item's name plays and then moves on. currentIngNum is the
 * shared cursor; it picks the shelf object, its picture in the bowl and its sound from three
 * parallel lists, which must keep the same order. ItemOnTriggerEnter starts an action, and the
 * action's last tween, timer or routine leads to EnableNextItem. That shows the next hint, swaps
 * the pair or offers the Next button.
 */
#include "stations/DoughMakingScene.hpp"

#include <memory>
#include <string>

#include "audio/Sfx.hpp"
#include "interaction/Help.hpp"
#include "interaction/Item.hpp"
#include "platform/core/bind.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/image.hpp"
#include "shell/SettingsButton.hpp"

namespace kitchen {

using pf::GameObject;
using pf::Vec2;
using pf::Vec3;
namespace tween = pf::tween;

namespace {

constexpr float kShelfIn = 140;   // first of a pair on the right, second on the left
constexpr float kShelfOut = 570;  // beside the shelf, out of view
constexpr float kSlideWait = 0.7f;
constexpr float kSlideSeconds = 0.75f;

void setAnchored(GameObject& o, Vec2 p) {
  if (o.hasRect()) {
    o.setAnchoredPosition(p);
  } else {
    const Vec3 l = o.localPosition();
    o.setLocalPosition({p.x, p.y, l.z});
  }
}

void playPourEffect(GameObject* o) {
  if (!o) return;
  if (pf::ParticleSystem* p = pf::findParticles(*o)) p->play();
}

// The item a shelf object offers: its own, else the last one among its active descendants.
Item* shelfItem(GameObject* shelf) {
  if (!shelf) return nullptr;
  if (Item* own = shelf->getComponent<Item>()) return own;
  Item* last = nullptr;
  for (const auto& child : shelf->children()) {
    if (child->destroyed() || !child->activeInHierarchy()) continue;
    if (Item* below = shelfItem(child.get())) last = below;
  }
  return last;
}

}  // namespace

void DoughMakingScene::Bind(pf::TypeBuilder<DoughMakingScene>& b) {
  b.field("bowl", &DoughMakingScene::bowl);
  b.field("help", &DoughMakingScene::help);
  b.field("settingsButton", &DoughMakingScene::settingsButton);
  b.field("bowlIngredients", &DoughMakingScene::bowlIngredients);
  b.field("ingredients", &DoughMakingScene::ingredients);
  b.field("eggAnim", &DoughMakingScene::eggAnim);
  b.field("numOfEggs", &DoughMakingScene::numOfEggs);
  b.field("itemPickSound", &DoughMakingScene::itemPickSound);
  b.field("itemDropSound", &DoughMakingScene::itemDropSound);
  b.field("itemInSound", &DoughMakingScene::itemInSound);
  b.field("itemOutSound", &DoughMakingScene::itemOutSound);
  b.field("sounds", &DoughMakingScene::sounds);
  b.method("SetSelectedItem", &DoughMakingScene::SetSelectedItem);
  b.method("ItemReleased", &DoughMakingScene::ItemReleased);
  b.method("ItemOnTriggerEnter", &DoughMakingScene::ItemOnTriggerEnter);
  b.method("ItemOnTriggerExit", &DoughMakingScene::ItemOnTriggerExit);
}

void DoughMakingScene::start() {
  sfx = pf::findComponent<Sfx>("Sfx");
  ShowNextIngredients();
}

// ---- The shelf ----

void DoughMakingScene::ShowNextIngredients() {
  playSound(itemInSound, 0.9f);
  const int n = static_cast<int>(ingredients.size());
  if (currentIngNum >= n) return;
  pf::Ref<DoughMakingScene> self(this);
  // Both slides wait 0.7 s and take 0.75 s, but the hint hangs on the first one alone. With an odd
  // number of ingredients the last round has no second.
  if (GameObject* first = ingredients[static_cast<size_t>(currentIngNum)].get())
    tween::moveLocalX(first, kShelfIn, kSlideSeconds).delay(kSlideWait).ease(pf::Ease::OutBack).onComplete([self] {
      if (DoughMakingScene* s = self.get()) s->ShowIngredientHelp();
    });
  if (currentIngNum + 1 < n)
    if (GameObject* second = ingredients[static_cast<size_t>(currentIngNum + 1)].get())
      tween::moveLocalX(second, -kShelfIn, kSlideSeconds).delay(kSlideWait).ease(pf::Ease::OutBack);
}

void DoughMakingScene::ShowIngredientHelp() {
  if (currentIngNum < 0 || currentIngNum >= static_cast<int>(ingredients.size())) return;
  GameObject* shelf = ingredients[static_cast<size_t>(currentIngNum)].get();
  if (!shelf) return;
  if (Help* h = help.get()) {
    h->gameObject()->setPosition(shelf->position());
    ShowHelp(h->gameObject()->position(), bowl.get(), {-0.5f, -0.5f, 0}, {-0.5f, 0, 0});
  }
  if (Item* item = shelfItem(shelf)) {
    item->EnableDrag(true);
    item->DoAnimate(true);
    item->ResetStartPosition();
  }
}

void DoughMakingScene::ShowHelp(Vec3 fromPos, GameObject* to, Vec3 fromOffset, Vec3 toOffset) {
  if (Help* h = help.get()) h->ShowHelpTo(fromPos + fromOffset, to, toOffset, 0.5f);
}

// With four ingredients, going from 0 to 1 shows the hint for the one already on the shelf, going
// from 1 to 2 sends the pair out and brings in 2 and 3, and at 3 the Next button appears.
void DoughMakingScene::EnableNextItem() {
  if (currentIngNum >= static_cast<int>(ingredients.size()) - 1) {
    ShowNextButton();
    return;
  }
  ++currentIngNum;
  if (currentIngNum % 2 == 0)
    MoveOutCurrentIngredients();
  else
    ShowIngredientHelp();
}

// Runs after the cursor has moved on to an even index, so the leaving pair lies one and two places
// behind it: at 2, ingredient 1 leaves to the left and ingredient 0 to the right. The left one's
// arrival brings in the next pair.
void DoughMakingScene::MoveOutCurrentIngredients() {
  playSound(itemOutSound, 1.15f);
  pf::Ref<DoughMakingScene> self(this);
  if (GameObject* left = ingredients[static_cast<size_t>(currentIngNum - 1)].get())
    tween::moveLocalX(left, -kShelfOut, kSlideSeconds).delay(kSlideWait).ease(pf::Ease::InBack).onComplete([self] {
      if (DoughMakingScene* s = self.get()) s->ShowNextIngredients();
    });
  if (GameObject* right = ingredients[static_cast<size_t>(currentIngNum - 2)].get())
    tween::moveLocalX(right, kShelfOut, kSlideSeconds).delay(kSlideWait).ease(pf::Ease::InBack);
}

void DoughMakingScene::ShowNextButton() {
  if (Item* item = selectedItem.get()) item->Reset();
  if (SettingsButton* bar = settingsButton.get()) bar->ShowNextButton("MixingScene", true);
}

// ---- Item messages ----

void DoughMakingScene::SetSelectedItem(Item* item) {
  selectedItem = item;
  if (Help* h = help.get()) h->StopHelp();
  playSound(itemPickSound);
}

void DoughMakingScene::ItemReleased(Item*) { playSound(itemDropSound); }

void DoughMakingScene::ItemOnTriggerEnter(GameObject*) {
  Item* item = selectedItem.get();
  // Only a carried item starts an action: once locked, an item that slides off
  // the bowl and back during its own action must not start it again.
  if (!item || !item->isHoldingItem) return;
  const std::string& name = item->gameObject()->name();
  if (name == "Flour") PutFlour();
  else if (name == "Sugar Spoon") PutSugar();
  else if (name == "Salt") PutSalt();
  else if (name == "Baking Powder Spoon") PutBakingPowder();
  else if (name == "Milk Jug") PourMilk();
  else if (name == "Egg") PutEgg();
  else if (name == "Butter") PutButter();
  else if (name == "Vanila Essence") PourEssence();
  else if (name == "Food Color") PutFoodColor();
  else if (name == "Chocolate Chips" || name == "White Chips") PutChocolateChips();
  else if (name == "Cocoa Powder") PutCocoaPowder();
  else return;
  // Runs after the action has begun, so an action must not show the next hint before it returns.
  if (Help* h = help.get()) h->StopHelp();
  // selectedItem is read again because PutEgg destroys the item and clears the reference.
  if (Item* still = selectedItem.get()) still->EnableDrag(false);
}

void DoughMakingScene::ItemOnTriggerExit(GameObject*) {}

// ---- What the actions share ----

GameObject* DoughMakingScene::currentBowlPicture() const {
  if (currentIngNum < 0 || currentIngNum >= static_cast<int>(bowlIngredients.size())) return nullptr;
  return bowlIngredients[static_cast<size_t>(currentIngNum)].get();
}

pf::AudioClipPtr DoughMakingScene::currentSound() const {
  if (currentIngNum < 0 || currentIngNum >= static_cast<int>(sounds.size())) return nullptr;
  return sounds[static_cast<size_t>(currentIngNum)];
}

void DoughMakingScene::playSound(const pf::AudioClipPtr& clip) {
  if (Sfx* s = sfx.get(); s && clip) s->PlaySoundEffect(clip);
}

void DoughMakingScene::playSound(const pf::AudioClipPtr& clip, float delay) {
  if (Sfx* s = sfx.get(); s && clip) s->PlaySoundEffect(clip, delay);
}

void DoughMakingScene::finishAction() {
  if (Item* item = selectedItem.get()) item->Reset();
  EnableNextItem();
}

// Builds the tween that shows the ingredient in the bowl. It also paces the action, since the
// callers hang finishAction on its end. The value of to matters for LocalY; Alpha and Scale run to
// full, so the 0 their callers pass has no effect.
pf::Tween& DoughMakingScene::bowlTween(GameObject* picture, BowlMove move, float to, float seconds) {
  // Without a picture the timing still holds: a value tween on the controller.
  if (!picture) return tween::value(gameObject(), 0, 1, seconds, {});
  switch (move) {
    case BowlMove::LocalY:
      return tween::moveLocalY(picture, to, seconds);
    case BowlMove::Alpha:
      return tween::alpha(picture, 1, seconds);
    case BowlMove::Scale:
      break;
  }
  return tween::scale(picture, {1, 1, 1}, seconds);
}

// Places the item at the bowl, tilts it for 0.5 s, then starts the pour effect, the sound and the
// bowl tween, whose end finishes the action. alsoAtTilt is an extra step run at full tilt, or null
// for none.
void DoughMakingScene::tiltAndPour(const Pour& p, void (DoughMakingScene::*alsoAtTilt)()) {
  Item* item = selectedItem.get();
  if (!item) return;
  GameObject* o = item->gameObject();
  setAnchored(*o, p.pose);
  pf::Ref<DoughMakingScene> self(this);
  pf::Ref<GameObject> held(o);
  // The callers pass p as a temporary, so the callback takes a copy; a reference would dangle by
  // the time the tilt ends.
  tween::rotateZ(o, p.tilt, 0.5f).onComplete([self, held, p, alsoAtTilt] {
    DoughMakingScene* s = self.get();
    if (!s) return;
    playPourEffect(held.get());
    if (alsoAtTilt) (s->*alsoAtTilt)();
    s->playSound(s->currentSound(), p.soundDelay);
    s->bowlTween(s->currentBowlPicture(), p.move, p.moveTo, p.seconds).delay(p.wait).onComplete([self] {
      if (DoughMakingScene* d = self.get()) d->finishAction();
    });
  });
}

// Pours without a tilt. The load on the spoon shrinks from 0 to 2.5 s while the bowl picture
// changes from 0.7 to 3.2 s, so the one seems to feed the other.
void DoughMakingScene::spoonPour(Vec2 pose, BowlMove move, float moveTo) {
  Item* item = selectedItem.get();
  if (!item) return;
  GameObject* o = item->gameObject();
  setAnchored(*o, pose);
  playPourEffect(o);
  if (GameObject* load = o->child(0)) tween::scale(load, {0, 0, 0}, 2.5f);
  playSound(currentSound(), 0.6f);
  pf::Ref<DoughMakingScene> self(this);
  bowlTween(currentBowlPicture(), move, moveTo, 2.5f).delay(0.7f).onComplete([self] {
    if (DoughMakingScene* d = self.get()) d->finishAction();
  });
}

// ---- The ingredient actions ----

void DoughMakingScene::PutFlour() { tiltAndPour({{56, -15}, 127, BowlMove::LocalY, -177, 0.9f, 4.5f, 0.9f}, nullptr); }

void DoughMakingScene::PourMilk() { tiltAndPour({{135, 150}, 70, BowlMove::Scale, 0, 0.9f, 3.5f, 0.9f}, nullptr); }

void DoughMakingScene::PourEssence() { tiltAndPour({{133, -36}, 116, BowlMove::Scale, 0, 0.9f, 3.5f, 0.9f}, nullptr); }

void DoughMakingScene::PutFoodColor() { tiltAndPour({{174, -52}, 135, BowlMove::Alpha, 0, 0.9f, 1.5f, 0.9f}, nullptr); }

void DoughMakingScene::PutCocoaPowder() {
  tiltAndPour({{60, -72.5f}, 117, BowlMove::LocalY, -233, 0.7f, 2.5f, 0.6f}, &DoughMakingScene::emptyCocoaCan);
}

void DoughMakingScene::emptyCocoaCan() {
  Item* item = selectedItem.get();
  if (!item) return;
  if (GameObject* can = item->gameObject()->childByName("Can"))
    if (GameObject* cocoa = can->child(0)) tween::moveLocalY(cocoa, -38, 2.5f);
}

void DoughMakingScene::PutSugar() { spoonPour({-5, -60}, BowlMove::LocalY, -239); }

void DoughMakingScene::PutBakingPowder() { spoonPour({103, -32}, BowlMove::Scale, 0); }

void DoughMakingScene::PutSalt() {
  Item* item = selectedItem.get();
  if (!item) return;
  GameObject* o = item->gameObject();
  const Vec3 p{-180, 63.5f, 0};
  // The motion takes 0.25 + 0.1 + 0.45 + 0.1 = 0.9 s before the shaking starts. saltTimeline runs
  // beside it on its own waits, with the first shake at 1.1 s, so a change to these times has to
  // be matched there.
  tween::sequence(o)
      .append(tween::moveLocal(o, p, 0.25f))
      .append(0.1f)
      .append(tween::rotateZ(o, -123, 0.45f))
      .append(0.1f)
      .append(tween::moveLocal(o, p + Vec3{36, -23, 0}, 0.25f).pingPong(2));
  startRoutine(saltTimeline());
}

// Counted from the start, the shakes come at 1.1 and 1.6 s, the picture grows from 1.6 s, the item
// is reset at 2.7 s and the next step follows at 3.8 s. finishAction would run those last two
// together, without the pause.
pf::Routine DoughMakingScene::saltTimeline() {
  // Read now: the ingredient does not change until this routine moves on.
  pf::Ref<Item> item = selectedItem;
  pf::Ref<GameObject> picture(currentBowlPicture());
  const pf::AudioClipPtr sound = currentSound();
  auto shake = [&] {
    if (Item* i = item.get()) playPourEffect(i->gameObject());
    playSound(sound);
  };
  co_await pf::WaitSeconds(1.1f);
  shake();
  co_await pf::WaitSeconds(0.5f);
  shake();
  if (GameObject* pic = picture.get()) {
    pic->setActive(true);
    tween::scale(pic, {1, 1, 1}, 0.55f);
  }
  co_await pf::WaitSeconds(1.1f);
  if (Item* i = item.get()) i->Reset();
  co_await pf::WaitSeconds(1.1f);
  EnableNextItem();
}

void DoughMakingScene::PutButter() {
  Item* item = selectedItem.get();
  if (!item) return;
  GameObject* o = item->gameObject();
  setAnchored(*o, {202, 12});
  pf::Ref<DoughMakingScene> self(this);
  pf::Ref<GameObject> held(o);
  // Taken now because finishAction runs on its own timer: a slice that lands late still fills the
  // butter's picture, not that of the next ingredient.
  pf::Ref<GameObject> picture(currentBowlPicture());
  const pf::AudioClipPtr sound = currentSound();
  tween::rotateZ(o, 44.5f, 0.35f).onComplete([self, held, picture, sound] {
    DoughMakingScene* s = self.get();
    GameObject* butter = held.get();
    if (!s || !butter) return;
    s->playSound(sound, 0.5f);
    auto shown = std::make_shared<int>(0);  // bowl pieces go in the order the slices arrive
    // The slices are the children from index 2 on and leave 0.15 s apart: the third, i = 4, starts
    // 0.4 s after the tilt and lands at 0.85 s.
    for (int i = 2; i < butter->childCount(); ++i) {
      GameObject* slice = butter->child(i);
      pf::Ref<GameObject> sliceRef(slice);
      tween::moveLocal(slice, {-231, -75, 0}, 0.45f).delay(0.1f + 0.15f * static_cast<float>(i - 2)).onComplete(
          [sliceRef, picture, shown] {
            if (GameObject* sl = sliceRef.get()) sl->setActive(false);
            GameObject* pic = picture.get();
            if (!pic) return;
            if (GameObject* piece = pic->child((*shown)++)) piece->setActive(true);
          });
    }
  });
  // Counted from the drop, not from the tilt: three slices have landed by 0.35 + 0.85 = 1.2 s. A
  // fourth would land at 1.35 s, so more slices need a longer time here.
  tween::delayedCall(gameObject(), 1.3f, [self] {
    if (DoughMakingScene* s = self.get()) s->finishAction();
  });
}

void DoughMakingScene::PutEgg() {
  Item* item = selectedItem.get();
  if (!item) return;
  pf::destroy(item->gameObject());
  // Clearing the reference keeps later steps, such as ShowNextButton, from resetting an item that
  // is being destroyed.
  selectedItem.reset();
  GameObject* picture = currentBowlPicture();
  GameObject* egg = picture ? picture->child(eggsCount) : nullptr;
  playSound(currentSound());
  pf::Ref<DoughMakingScene> self(this);
  auto cracked = [self] {
    DoughMakingScene* s = self.get();
    if (!s) return;
    // Tested before the count goes up, so numOfEggs acts as the index of the last egg: counting
    // from 0 with numOfEggs at 2, eggs 0, 1 and 2 are cracked before the next ingredient.
    if (s->eggsCount >= s->numOfEggs) {
      s->EnableNextItem();
      return;
    }
    ++s->eggsCount;
    GameObject* shelf = s->ingredients[static_cast<size_t>(s->currentIngNum)].get();
    // The hint's offer below takes the last egg; offering the first one too
    // matters only when they differ (an item offered twice idles twice over).
    Item* first = nullptr;
    if (shelf)
      for (const auto& child : shelf->children())
        if (!child->destroyed()) {
          first = child->getComponent<Item>();
          break;
        }
    if (first && first != shelfItem(shelf)) {
      first->EnableDrag(true);
      first->DoAnimate(true);
    }
    s->ShowIngredientHelp();
  };
  if (!egg) {
    // Without a picture the wait still matches the animation: 0.25 s per frame agrees with the
    // rate of 4 given to tween::sprites, so eight frames take 2 s.
    tween::delayedCall(gameObject(), 0.25f * static_cast<float>(eggAnim.size()), cracked);
    return;
  }
  egg->setActive(true);
  pf::Ref<GameObject> eggRef(egg);
  tween::sprites(egg, eggAnim, 4.0f, [eggRef](const pf::SpritePtr& frame) {
    if (GameObject* e = eggRef.get())
      if (auto* image = e->getComponent<pf::Image>()) image->setSprite(frame);
  }).onComplete(cracked);
}

void DoughMakingScene::PutChocolateChips() {
  Item* item = selectedItem.get();
  if (!item) return;
  if (GameObject* picture = currentBowlPicture()) picture->setActive(true);
  if (GameObject* content = item->gameObject()->child(2)) content->setActive(false);
  playSound(currentSound());
  pf::Ref<DoughMakingScene> self(this);
  // The short delay lets ItemOnTriggerEnter finish first. Finishing at once could show the next
  // hint, and the StopHelp call there would take it away again.
  tween::delayedCall(gameObject(), 0.1f, [self] {
    if (DoughMakingScene* s = self.get()) s->finishAction();
  });
}

}  // namespace kitchen
