/*
 * Leads the player through rolling, choosing a shape and cutting, each stage starting the next
 * from a tween's end or a delayed named call. FlattenDough counts frameCount up to totalFrameCount
 * and then calls for the shape panel; ShapeClicked fixes the shape and sends the panel out;
 * ShowBiscuitCutting swaps the pin for the cutter; CutBiscuit counts biscuitCutCount up to the
 * Next button. Contacts are judged by selectedItem, so SetSelectedItem has to precede the trigger
 * messages. Tween callbacks hold references to the scene and check them, since they run later.
 */
#include "stations/RollingDoughScene.hpp"

#include <algorithm>
#include <cctype>

#include "audio/Sfx.hpp"
#include "state/Constants.hpp"
#include "state/GameSettings.hpp"
#include "state/SceneFlow.hpp"
#include "interaction/Help.hpp"
#include "interaction/Item.hpp"
#include "platform/core/bind.hpp"
#include "platform/physics/colliders.hpp"
#include "platform/services/resources.hpp"
#include "platform/services/settings.hpp"
#include "platform/tween/tween.hpp"
#include "platform/tween/tween_component.hpp"
#include "platform/ui/image.hpp"
#include "shell/SettingsButton.hpp"

namespace kitchen {

using pf::GameObject;
using pf::Vec3;
namespace tween = pf::tween;

namespace {

constexpr const char* kRollingPin = "Rolling Pin";
constexpr const char* kCutter = "Cutter";
constexpr const char* kDough = "Dough";
constexpr const char* kBiscuit = "Biscuit";

constexpr float kProgressTravel = 395;     // filler units over a whole roll
constexpr float kNextCallDelay = 0.5f;     // after the roll, after the fourth cookie
constexpr float kReleaseHelpDelay = 1.0f;  // the hint comes back after a drop
constexpr float kHelpDelay = 0.5f;
constexpr float kPanelSoundDelay = 0.15f;
constexpr float kPanelSlideSeconds = 0.45f;
constexpr float kPanelOutX = 657;
constexpr float kPinOutSoundDelay = 0.25f;
constexpr float kPinOutY = -605;
constexpr float kCutterInY = -390;
constexpr float kSlideSeconds = 0.6f;
constexpr float kCutterWait = 0.5f;
constexpr float kStampScale = 0.87f;
constexpr float kStampSeconds = 0.3f;
constexpr float kStampRest = 0.25f;
// Also fixes the first cutting hint's target: child 3 of a group that must have at least 4.
constexpr int kCookiesToCut = 4;
const Vec3 kHandOffset{-0.5f, -0.5f, 0};

std::string lowerCase(std::string s) {
  // The character goes through unsigned char because tolower is undefined for negative values
  // other than EOF.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// A null object matches no name, so callers can pass references that may be empty.
bool named(const GameObject* o, const char* name) { return o && o->name() == name; }
bool named(const Item* item, const char* name) { return item && named(item->gameObject(), name); }

pf::Image* imageOf(GameObject* o) { return o ? o->getComponent<pf::Image>() : nullptr; }

// A placeholder that can still be cut: it keeps its circle until then.
bool uncut(const GameObject* o) {
  // The word may stand anywhere in the name, so numbered copies of a placeholder match too.
  if (!o || o->name().find(kBiscuit) == std::string::npos) return false;
  auto* circle = o->getComponent<pf::CircleCollider2D>();
  // The destroyed check covers a circle that is already marked for removal but can still be found
  // on the object.
  return circle && !circle->destroyed();
}

}  // namespace

void RollingDoughScene::Bind(pf::TypeBuilder<RollingDoughScene>& b) {
  b.field("dough", &RollingDoughScene::dough);
  b.field("rollingPin", &RollingDoughScene::rollingPin);
  b.field("progressBar", &RollingDoughScene::progressBar);
  b.field("progressBarFiller", &RollingDoughScene::progressBarFiller);
  b.field("shapes", &RollingDoughScene::shapes);
  b.field("biscuitCuttingHelp", &RollingDoughScene::biscuitCuttingHelp);
  b.field("cutter", &RollingDoughScene::cutter);
  b.field("itemPickSound", &RollingDoughScene::itemPickSound);
  b.field("itemDropSound", &RollingDoughScene::itemDropSound);
  b.field("rollingPinSound", &RollingDoughScene::rollingPinSound);
  b.field("cutterSound", &RollingDoughScene::cutterSound);
  b.field("itemInSound", &RollingDoughScene::itemInSound);
  b.field("itemOutSound", &RollingDoughScene::itemOutSound);
  b.field("help", &RollingDoughScene::help);
  b.field("settingsButton", &RollingDoughScene::settingsButton);
  b.method("SetSelectedItem", &RollingDoughScene::SetSelectedItem);
  b.method("ItemReleased", &RollingDoughScene::ItemReleased);
  b.method("ItemOnTriggerEnter", &RollingDoughScene::ItemOnTriggerEnter);
  b.method("ItemOnTriggerExit", &RollingDoughScene::ItemOnTriggerExit);
  b.method("FlattenDough", &RollingDoughScene::FlattenDough);
  b.method("ShapeClicked", &RollingDoughScene::ShapeClicked);
  // Registered for the delayed calls made with invoke, which find their target by this text.
  b.method("ShowBiscuitShapes", &RollingDoughScene::ShowBiscuitShapes);
  b.method("ShowNextButton", &RollingDoughScene::ShowNextButton);
}

std::string RollingDoughScene::doughPicture(const std::string& flavour, int frame) {
  return "GameImages/RollingDoughScene/Dough/" + flavour + "/" + std::to_string(frame);
}

// Only the cutter path is lowercased: a shape called "Star" gives "Shapes/star" here, while
// biscuitPicture keeps "Star". Resource names have to follow both spellings.
std::string RollingDoughScene::cutterPicture(const std::string& shape) {
  return "GameImages/RollingDoughScene/Shapes/" + lowerCase(shape);
}

std::string RollingDoughScene::biscuitPicture(const std::string& flavour, const std::string& shape) {
  return "GameImages/RollingDoughScene/Biscuits/" + flavour + "/" + shape;
}

// The flavour is read before the first dough picture, whose path contains it. The progress step
// divides by the growth steps and the picture changes, so scaleFactor must not be 0, scaleToValue
// must not be 1 and totalFrameCount must be above 1.
void RollingDoughScene::start() {
  sfx = pf::findComponent<Sfx>("Sfx");
  selectedRecipe = GameSettings::flavor();
  if (pf::Image* img = imageOf(dough.get()))
    img->setSprite(pf::Resources::sprite(doughPicture(selectedRecipe, 1)), true);
  // 395 / (100 growth steps per picture × 3 picture changes).
  progressOffset = kProgressTravel / (((scaleToValue - 1) / scaleFactor) * static_cast<float>(totalFrameCount - 1));
  // With no start offset, the hand sets out from where the hint object stands in the scene.
  if (Help* h = help.get()) ShowHelp(h->gameObject()->position(), dough.get(), {}, kHandOffset);
}

// ---- Item messages ----

void RollingDoughScene::SetSelectedItem(Item* item) {
  selectedItem = item;
  if (Help* h = help.get()) h->StopHelp();
  if (sfx) sfx->PlaySoundEffect(itemPickSound);
}

void RollingDoughScene::ItemReleased(Item*) {
  if (Help* h = help.get()) h->ShowHelp(kReleaseHelpDelay);
  if (sfx) sfx->PlaySoundEffect(itemDropSound);
  // Only the pin has a sound that is kept in rollingPinAudio, so dropping the cutter has nothing
  // to stop.
  if (named(selectedItem.get(), kRollingPin)) stopRollingSound();
}

void RollingDoughScene::ItemOnTriggerEnter(GameObject* interactWith) {
  Item* item = selectedItem.get();
  if (!interactWith) return;
  if (named(item, kRollingPin) && named(interactWith, kDough)) {
    isCollidingWithDough = true;
    // The contact itself counts as one rolling step. It comes before the sound check because this
    // step may be the one that completes the roll, after which the rolling sound must not start
    // again.
    FlattenDough();
    if (frameCount < totalFrameCount) startRollingSound();
    if (Help* h = help.get()) h->StopHelp();
  } else if (named(item, kCutter) && interactWith->name().find(kBiscuit) != std::string::npos) {
    CutBiscuit(interactWith);
    if (Help* h = help.get()) h->StopHelp();
  }
}

// Asks only about the dough, not about the item, so leaving it ends the contact whichever item is
// selected.
void RollingDoughScene::ItemOnTriggerExit(GameObject* interactWith) {
  if (!named(interactWith, kDough)) return;
  isCollidingWithDough = false;
  stopRollingSound();
}

void RollingDoughScene::startRollingSound() {
  if (pf::AudioSource* a = rollingPinAudio.get()) {
    a->play();
  } else if (sfx) {
    // Kept after the first start, so later contacts replay this source instead of requesting
    // another.
    rollingPinAudio = sfx->PlaySoundEffect(rollingPinSound, true);
  }
}

void RollingDoughScene::stopRollingSound() {
  if (pf::AudioSource* a = rollingPinAudio.get()) a->stop();
}

// ---- Rolling ----

void RollingDoughScene::FlattenDough() {
  // Each call is one step. The dough grows by 0.003 from 1 to 1.3, about 100 calls; the next call
  // shows the following picture and puts the scale back to 1. This happens for pictures 2, 3 and
  // 4, and once frameCount is 4 both branches are closed and further calls change nothing.
  GameObject* d = dough.get();
  if (!isCollidingWithDough || !d) return;
  const Vec3 s = d->localScale();
  if (s.x < scaleToValue && frameCount < totalFrameCount) {
    d->setLocalScale({s.x + scaleFactor, s.y + scaleFactor, s.z + scaleFactor});
    if (GameObject* f = progressBarFiller.get()) {
      pf::Vec2 p = f->anchoredPosition();
      // The filler climbs from a negative x towards 0. The test comes before the addition, so it
      // can pass 0 by less than one step: from -1 it goes to about 0.32 and then stays.
      if (p.x < 0) {
        p.x += progressOffset;
        f->setAnchoredPosition(p);
      }
    }
  } else if (frameCount < totalFrameCount) {
    // Raised before the picture is loaded, because picture 1 is already showing from the start.
    ++frameCount;
    if (pf::Image* img = imageOf(d))
      img->setSprite(pf::Resources::sprite(doughPicture(selectedRecipe, frameCount)), true);
    // The new picture starts at normal size, which also reopens the growing branch for the next
    // call.
    d->setLocalScale({1, 1, 1});
    // Reached once, as frameCount grows only while it is below the total. The pin is locked before
    // it goes home, so no further drag can follow.
    if (frameCount == totalFrameCount) {
      if (Item* item = selectedItem.get()) {
        item->EnableDrag(false);
        item->Reset();
      }
      stopRollingSound();
      if (GameObject* bar = progressBar.get()) bar->setActive(false);
      invoke("ShowBiscuitShapes", kNextCallDelay);
    }
  }
}

// ---- Choosing a shape ----

void RollingDoughScene::ShowBiscuitShapes() {
  if (sfx) sfx->PlaySoundEffect(itemInSound, kPanelSoundDelay);
  GameObject* panel = shapes.get();
  if (!panel) return;
  // Parked out of view it is switched off, so its buttons are never used off screen.
  panel->setActive(true);
  // Captured as a reference rather than a bare pointer, so that a callback running after the scene
  // is gone finds null and does nothing.
  pf::Ref<RollingDoughScene> self(this);
  tween::moveLocalX(panel, 0, kPanelSlideSeconds).ease(pf::Ease::OutBack).onComplete([self] {
    // The hand blinks on the first shape until one is tapped.
    RollingDoughScene* me = self.get();
    Help* h = me ? me->help.get() : nullptr;
    GameObject* buttons = me ? me->shapes.get() : nullptr;
    // A shape may have been tapped during the slide, in which case the hand would point at a
    // finished choice.
    if (!h || !buttons || buttons->childCount() == 0 || !me->selectedShapeName.empty()) return;
    h->gameObject()->setPosition(buttons->child(0)->position());
    h->ShowBlinkHelp(kHelpDelay);
  });
}

void RollingDoughScene::ShapeClicked(GameObject* shape) {
  // The first tap decides: a second tap while the panel leaves would bring a
  // second cutter in and show two placeholder groups.
  if (!shape || !selectedShapeName.empty()) return;
  if (Help* h = help.get()) h->StopHelp();
  // The button's position among its siblings later picks the placeholder group, so buttons and
  // groups have to stay in the same order.
  selectedShape = shape->siblingIndex();
  selectedShapeName = shape->name();
  // Stored exactly as the button is named, since later stations read it from the settings.
  pf::Settings::setString(GameSettings::kShape, selectedShapeName);
  if (pf::Image* img = imageOf(cutter.get()))
    img->setSprite(pf::Resources::sprite(cutterPicture(selectedShapeName)), true);
  if (sfx) sfx->PlaySoundEffect(itemOutSound, kPanelSoundDelay);
  GameObject* panel = shapes.get();
  // Without a panel the cutting stage does not begin either, because it is started from the end of
  // this slide.
  if (!panel) return;
  tween::cancel(panel);  // a tap while it still slides in: leave from where it is
  pf::Ref<RollingDoughScene> self(this);
  tween::moveLocalX(panel, kPanelOutX, kPanelSlideSeconds).ease(pf::Ease::InBack).onComplete([self] {
    RollingDoughScene* me = self.get();
    if (!me) return;
    // Switched off only after it has left the view, just before the pin makes room for the cutter.
    if (GameObject* out = me->shapes.get()) out->setActive(false);
    me->ShowBiscuitCutting();
  });
}

// ---- Bringing the cutter in ----

Item* RollingDoughScene::cutterItem() const {
  GameObject* c = cutter.get();
  return c ? c->getComponent<Item>() : nullptr;
}

void RollingDoughScene::ShowBiscuitCutting() {
  GameObject* pin = rollingPin.get();
  GameObject* c = cutter.get();
  if (!pin || !c) return;
  if (sfx) sfx->PlaySoundEffect(itemOutSound, kPinOutSoundDelay);
  pf::Ref<RollingDoughScene> self(this);
  // The steps run one after another: the pin leaves in 0.6 s, the guide appears, 0.5 s pass, and
  // the cutter slides in for 0.6 s. The cutter can therefore be taken about 1.7 s after this call.
  tween::sequence(gameObject())
      .append(tween::moveLocalY(pin, kPinOutY, kSlideSeconds).ease(pf::Ease::InBack))
      .append([self] {
        RollingDoughScene* me = self.get();
        if (!me) return;
        if (GameObject* guide = me->biscuitCuttingHelp.get()) guide->setActive(true);
        if (me->sfx) me->sfx->PlaySoundEffect(me->itemInSound);
        if (Item* item = me->cutterItem()) {
          // ShapeClicked has already given the cutter the chosen shape's picture by the time these
          // two calls run.
          item->ResetOriginalSprite();
          item->ResetSprite();
        }
      })
      .append(kCutterWait)
      .append(tween::moveLocalY(c, kCutterInY, kSlideSeconds).ease(pf::Ease::OutBack))
      .append([self] {
        RollingDoughScene* me = self.get();
        if (!me) return;
        if (Item* item = me->cutterItem()) {
          // Locked in the scene until here: taking it mid-slide would cancel
          // this sequence and leave no placeholders to cut.
          item->EnableDrag(true);
          // Called only once the slide is over, when the cutter stands at its working place rather
          // than out of view.
          item->ResetStartPosition();
        }
        GameObject* guide = me->biscuitCuttingHelp.get();
        // The index comes from the shape buttons, so it is checked against the number of groups;
        // when it does not fit, no group is shown and no hint follows.
        if (guide && me->selectedShape >= 0 && me->selectedShape < guide->childCount()) {
          me->biscuits = guide->child(me->selectedShape);
          me->biscuits->setActive(true);
        }
        GameObject* group = me->biscuits.get();
        Help* h = me->help.get();
        if (h && group && group->childCount() >= kCookiesToCut) {
          h->gameObject()->setPosition(me->cutter->position());
          // Points at the fourth placeholder, and later hints continue from the back as well.
          me->ShowHelp(h->gameObject()->position(), group->child(kCookiesToCut - 1), kHandOffset, kHandOffset);
        }
      });
}

// ---- Cutting ----

void RollingDoughScene::CutBiscuit(GameObject* biscuit) {
  Item* item = selectedItem.get();
  GameObject* c = item ? item->gameObject() : nullptr;
  if (!biscuit || !c) return;
  // Locked until the stamp has finished, so the cutter cannot be dragged away while the sequence
  // below moves it.
  item->EnableDrag(false);
  // Losing its circle is what marks a placeholder as cut: uncut tests for it when the next hint is
  // chosen.
  if (auto* circle = biscuit->getComponent<pf::CircleCollider2D>()) pf::destroy(circle);
  if (auto* pulse = biscuit->getComponent<pf::TweenComponent>()) {
    pulse->stop();
    pf::destroy(pulse);
  }
  // The pulse may have been stopped at any size, so the scale is set back only after it has been
  // removed.
  biscuit->setLocalScale({1, 1, 1});
  if (pf::Image* img = imageOf(biscuit))
    img->setSprite(pf::Resources::sprite(biscuitPicture(selectedRecipe, selectedShapeName)), true);
  // Once both share a parent, the placeholder's local position can be copied directly to put the
  // cutter exactly on it.
  c->setParent(biscuit->parent(), true);
  c->setLocalPosition(biscuit->localPosition());

  pf::Ref<RollingDoughScene> self(this);
  // Held apart from selectedItem, so that the cutter which was stamped is the one set free, even
  // if the scene is gone by then.
  pf::Ref<Item> stamped(item);
  // Shrinks to 0.87 in 0.3 s, plays the sound at the deepest point, grows back in 0.3 s and rests
  // 0.25 s: 0.85 s in which the cutter stays locked.
  tween::sequence(c)
      .append(tween::scale(c, {kStampScale, kStampScale, kStampScale}, kStampSeconds))
      .append([self] {
        if (RollingDoughScene* me = self.get(); me && me->sfx) me->sfx->PlaySoundEffect(me->cutterSound);
      })
      .append(tween::scale(c, {1, 1, 1}, kStampSeconds))
      .append(kStampRest)
      .append([self, stamped] {
        RollingDoughScene* me = self.get();
        // Done before the scene check, so the cutter is unlocked and sent home in either case.
        if (Item* it = stamped.get()) {
          it->EnableDrag(true);
          it->Reset();
        }
        if (!me) return;
        ++me->biscuitCutCount;
        // Tested for equality, so Next is scheduled once: cookies 1 to 3 bring a new hint, and the
        // fourth brings the button after 0.5 s.
        if (me->biscuitCutCount == kCookiesToCut)
          me->invoke("ShowNextButton", kNextCallDelay);
        else if (me->biscuitCutCount < kCookiesToCut)
          me->showCuttingHelp();
      });
}

void RollingDoughScene::showCuttingHelp() {
  Help* h = help.get();
  GameObject* group = biscuits.get();
  GameObject* c = cutter.get();
  if (!h || !group || !c) return;
  // From the last placeholder backwards, as the first hint points at the fourth.
  for (int i = group->childCount() - 1; i >= 0; --i) {
    // With placeholders 3 and 1 already cut, the loop skips 3 and points at 2. When all are cut,
    // it ends without a hint.
    if (!uncut(group->child(i))) continue;
    h->StopHelp();
    h->gameObject()->setPosition(c->position());
    ShowHelp(h->gameObject()->position(), group->child(i), kHandOffset, kHandOffset);
    return;
  }
}

void RollingDoughScene::ShowNextButton() {
  // Set before the button is offered, so it is already in place when the next scene is loaded.
  Constants::showAdOnLoad = true;
  if (SettingsButton* bar = settingsButton.get()) bar->ShowNextButton(SceneFlow::kBaking, true);
}

void RollingDoughScene::ShowHelp(Vec3 fromPos, GameObject* to, Vec3 fromOffset, Vec3 toOffset) {
  // The start offset is added here, while the target's is handed on together with the object.
  if (Help* h = help.get()) h->ShowHelpTo(fromPos + fromOffset, to, toOffset, kHelpDelay);
}

}  // namespace kitchen
