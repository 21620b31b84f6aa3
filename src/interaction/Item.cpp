/*
 * Runs a draggable item from pick-up to release and plays its idle animation. Waking records the
 * resting pose and sprite; a press records the parent and lifts the item to the root, dragging
 * moves it, and a release or Reset puts the recorded state back. Each accepted step and each
 * listed contact is passed on to the scene manager by method name. The idle animation works in
 * cycles that book their successor through the named call "Animate", and a pick-up cancels it.
 */
#include "interaction/Item.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/bind.hpp"
#include "platform/core/engine.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/screen.hpp"

namespace kitchen {

using pf::GameObject;
using pf::Vec2;
using pf::Vec3;
namespace tween = pf::tween;

namespace {

// Items are UI objects, but a plain object keeps its x and y as its place.
Vec2 anchoredOf(const GameObject& o) { return o.hasRect() ? o.anchoredPosition() : o.localPosition().xy(); }

// A plain object keeps its own z, since only x and y count as its place.
void setAnchored(GameObject& o, Vec2 p) {
  if (o.hasRect()) {
    o.setAnchoredPosition(p);
  } else {
    const Vec3 l = o.localPosition();
    o.setLocalPosition({p.x, p.y, l.z});
  }
}

// Seconds from the start of one cycle to the next; neither may be shorter than the tracks in
// Animate. The Scale squash takes 1.5 and the Bounce squash 2.0; the Wave squash takes 3.2, which
// leaves 0.9 of rest.
constexpr float kCycleScaleBounce = 2.0f;
constexpr float kCycleWave = 4.1f;

}  // namespace

void Item::Bind(pf::TypeBuilder<Item>& b) {
  b.field("itemsToInteractWith", &Item::itemsToInteractWith);
  b.field("holdPositionOffset", &Item::holdPositionOffset);
  b.field("holdRotation", &Item::holdRotation);
  b.field("useDefaultRotation", &Item::useDefaultRotation);
  b.field("holdScale", &Item::holdScale);
  b.field("useDefaultScale", &Item::useDefaultScale);
  b.field("holdSprite", &Item::holdSprite);
  b.field("canDrag", &Item::canDrag);
  b.field("canAnimate", &Item::canAnimate);
  b.enumField("animType", &Item::animType, {"Scale", "Bounce", "Wave", "None"});
  b.method("EnableDrag", &Item::EnableDrag);
  b.method("DoAnimate", &Item::DoAnimate);
  b.method("SetResetPosOnPointerUp", &Item::SetResetPosOnPointerUp);
  b.method("Reset", &Item::Reset);
  b.method("ResetStartPosition", &Item::ResetStartPosition);
  b.method("ResetSprite", &Item::ResetSprite);
  b.method("ResetOriginalSprite", &Item::ResetOriginalSprite);
  b.method("ResetParent", static_cast<void (Item::*)()>(&Item::ResetParent));
  b.method("Animate", &Item::Animate);
}

// ---- Wake ----

void Item::awake() {
  GameObject* o = gameObject();
  // Looked up once, at wake; without a target tellSceneManager drops its messages.
  sceneManager = pf::findObject("SceneManager");
  shadow = o->childByName("Shadow");
  if (GameObject* s = shadow.get()) {
    shadowRestPosition_ = s->localPosition();
    shadowRestScale_ = s->localScale();
  }
  const Vec2 p = anchoredOf(*o);
  startPosition = {p.x, p.y, 0};
  startRotation = o->localEuler();
  startScale = o->localScale();
  if (auto* image = o->getComponent<pf::Image>()) origionalSprite = image->sprite;
  if (canAnimate && canDrag) Animate();
}

// ---- Operations ----

void Item::EnableDrag(bool flag) {
  // An unchanged flag must do nothing: a second EnableDrag(true) would otherwise start another
  // chain of cycles beside the running one.
  if (flag == canDrag) return;
  // Ends a hold in progress. onDrag and onPointerUp then ignore the rest of that gesture, even if
  // dragging is enabled again before the finger lifts.
  isHoldingItem = false;
  canDrag = flag;
  if (canAnimate && flag)
    Animate();
  else
    cancelInvoke("Animate");
}

// Switching off cancels just the pending next cycle; tweens already running play to their end, so
// the item comes to rest by itself.
void Item::DoAnimate(bool flag) {
  canAnimate = flag;
  if (flag)
    Animate();
  else
    cancelInvoke("Animate");
}

void Item::SetResetPosOnPointerUp(bool flag) { canResetPosOnPointerUp = flag; }

void Item::Reset() {
  GameObject* o = gameObject();
  if (rigidBody) pf::destroy(rigidBody.get());
  rigidBody.reset();
  // Without a recorded home (never picked up) the item stays where it hangs.
  if (GameObject* home = startParent.get()) {
    o->setParent(home, true);
    o->setSiblingIndex(siblingIndex);
  }
  // Place, rotation and scale are relative to the parent, so they are written after the item is
  // back under its home.
  setAnchored(*o, startPosition.xy());
  o->setLocalEuler(startRotation);
  o->setLocalScale(startScale);
  if (GameObject* s = shadow.get()) s->setActive(true);
  showSprite(origionalSprite);
}

// Makes the current place the one to return to; the recorded rotation and scale stay as they were.
void Item::ResetStartPosition() {
  const Vec2 p = anchoredOf(*gameObject());
  startPosition = {p.x, p.y, 0};
}

void Item::ResetSprite() { showSprite(origionalSprite); }

// The reverse of ResetSprite: the picture shown now becomes the one to go back to. Called while
// holdSprite is shown, it would record that one.
void Item::ResetOriginalSprite() {
  if (auto* image = gameObject()->getComponent<pf::Image>()) origionalSprite = image->sprite;
}

void Item::ResetParent() {
  GameObject* home = startParent.get();
  if (!home) return;
  gameObject()->setParent(home, true);
  gameObject()->setSiblingIndex(siblingIndex);
}

// Used by the next release, Reset or ResetParent(). A new pick-up overwrites it with the parent
// the item has at that moment.
void Item::ResetParent(GameObject* _parent, int _siblingIndex) {
  startParent = _parent;
  siblingIndex = _siblingIndex;
}

// ---- Pointer ----

void Item::onPointerDown(const pf::PointerEvent&) {
  if (!canDrag) return;
  GameObject* o = gameObject();
  isHoldingItem = true;

  // Must be read before the move to the root below, or the root would be remembered as home.
  startParent = o->parent();
  siblingIndex = o->siblingIndex();

  // Lift it above everything under the root except the root's last child.
  GameObject* root = o->root();
  if (root != o) {
    o->setParent(root, true);
    // The item already counts among the children here. With 5 children it takes index 3, just
    // under the last one at 4; as the sole child it would get -1, which max turns into 0.
    o->setSiblingIndex(std::max(0, root->childCount() - 2));
  }

  // The two defaults differ: rotation is left as it is, while scale is set to startScale, which
  // undoes a squash caught half way.
  if (!useDefaultRotation) o->setLocalEuler(holdRotation);
  o->setLocalScale(useDefaultScale ? startScale : holdScale);
  if (holdSprite) showSprite(holdSprite);

  // The body exists for the hold: onPointerUp and Reset destroy it. Kinematic keeps forces from
  // moving the item while onDrag places it.
  if (!rigidBody || rigidBody->destroyed()) {
    auto* body = o->addComponent<pf::Rigidbody2D>();
    body->bodyType = pf::BodyType2D::Kinematic;
    rigidBody = body;
  }

  if (GameObject* s = shadow.get()) {
    // Cancel first, then restore; a hop tween still running would move the shadow away from its
    // rest again.
    tween::cancel(s);
    restoreShadowRest();
    s->setActive(false);
  }

  tellSceneManager("SetSelectedItem", pf::Ref<pf::Component>(this));
  // Comes after the message, so idle cycles that a handler starts during the pick-up are stopped
  // as well.
  stopIdleAnimation();
}

void Item::onDrag(const pf::PointerEvent& e) {
  if (!canDrag || !isHoldingItem) return;
  // The offset is added in screen pixels, before the conversion: pointer (200, 300) with offset
  // (0, 40) becomes (200, 340). The offset's z is not used.
  const Vec2 p = e.position + holdPositionOffset.xy();
  gameObject()->setPosition(pf::screenToWorld({p.x, p.y, 100}));
}

void Item::onPointerUp(const pf::PointerEvent&) {
  // Done before the check below: after EnableDrag(false) in mid-hold the release is ignored, yet
  // the body still has to go.
  if (rigidBody) pf::destroy(rigidBody.get());
  rigidBody.reset();
  if (!canDrag || !isHoldingItem) return;
  GameObject* o = gameObject();
  isHoldingItem = false;

  if (GameObject* home = startParent.get()) o->setParent(home, true);
  // With the flag off the item stays where it was dropped, but rotation, scale, order and sprite
  // are still put back.
  if (canResetPosOnPointerUp) setAnchored(*o, startPosition.xy());
  o->setLocalEuler(startRotation);
  o->setLocalScale(startScale);
  o->setSiblingIndex(siblingIndex);
  if (GameObject* s = shadow.get()) s->setActive(true);
  showSprite(origionalSprite);

  // Sent once the item is restored and isHoldingItem is false, so a handler that moves or resets
  // it has the last word on its place.
  tellSceneManager("ItemReleased", pf::Ref<pf::Component>(this));
  if (canAnimate) Animate();
}

// ---- Contacts ----

bool Item::interactsWith(const GameObject* other) const {
  // Compares whole names; a null object or an empty list matches nothing.
  return other && std::find(itemsToInteractWith.begin(), itemsToInteractWith.end(), other->name()) !=
                      itemsToInteractWith.end();
}

void Item::onTriggerEnter2D(pf::Collider2D& other) {
  if (interactsWith(other.gameObject())) tellSceneManager("ItemOnTriggerEnter", pf::Ref<GameObject>(other.gameObject()));
}

void Item::onTriggerExit2D(pf::Collider2D& other) {
  if (interactsWith(other.gameObject())) tellSceneManager("ItemOnTriggerExit", pf::Ref<GameObject>(other.gameObject()));
}

void Item::tellSceneManager(const std::string& message, const pf::CallArg& arg) const {
  GameObject* target = sceneManager.get();
  if (!target) return;
  // The loop walks a copy of the list, and the destroyed check inside it covers a component that
  // an earlier handler removed.
  auto comps = target->components();  // a handler may add or remove components
  for (auto& c : comps)
    if (!c->destroyed()) pf::callMethod(*c, message, arg);
}

// ---- Looks ----

void Item::showSprite(const pf::SpritePtr& sprite) {
  if (auto* image = gameObject()->getComponent<pf::Image>()) image->setSprite(sprite, true);
  // Just items with a shadow have their picture in a child named "Image" updated too.
  if (!shadow) return;
  if (GameObject* inner = gameObject()->childByName("Image"))
    if (auto* image = inner->getComponent<pf::Image>()) image->setSprite(sprite, true);
}

void Item::restoreShadowRest() {
  GameObject* s = shadow.get();
  if (!s) return;
  s->setLocalPosition(shadowRestPosition_);
  s->setLocalScale(shadowRestScale_);
}

// ---- Idle animation ----

void Item::stopIdleAnimation() {
  tween::cancel(gameObject());  // its tweens and the timed steps of its tracks
  cancelInvoke("Animate");
  // Forgets the cut-off squash, so the next cycle reads the scale the item really has.
  squashEnd_ = -1;
}

// One squash, relative to the resting scale a: with a = 1 it goes to (1.1, 0.9), then (0.9, 1.1),
// and back to 1. Mirrored swaps the first two. It lasts 0.125 + 0.125 + 0.1 + 0.15 = 0.5 seconds,
// the figure Animate adds to squashLength; change them together.
void Item::appendPulse(pf::Sequence& track, float a, bool mirrored) {
  GameObject* o = gameObject();
  const Vec3 wide{a + 0.1f, a - 0.1f, 0}, tall{a - 0.1f, a + 0.1f, 0};
  track.append(tween::scale(o, mirrored ? tall : wide, 0.125f));
  track.append(tween::scale(o, mirrored ? wide : tall, 0.125f));
  track.append(0.1f);
  track.append(tween::scale(o, {a, a, 0}, 0.15f));
}

// The shadow is a child and rides up with the item, so it is moved down 40 against the hop of 50.
void Item::shadowSink() {
  GameObject* s = shadow.get();
  if (!s) return;
  tween::moveLocalY(s, s->localPosition().y - 40, 0.15f);
  tween::scale(s, {0.8f, 0.8f, 0}, 0.15f);
}

void Item::shadowRise() {
  GameObject* s = shadow.get();
  if (!s) return;
  tween::moveLocalY(s, s->localPosition().y + 40, 0.15f);
  tween::scale(s, {1, 1, 0}, 0.1f);
}

// Builds one cycle from sequences that run side by side on the same object. They do not disturb
// each other because each drives its own property: squash the scale, hop or lift the height, wave
// the rotation.
void Item::Animate() {
  if (animType == AnimationType::None) return;
  GameObject* o = gameObject();
  const double now = pf::Engine::current().logicalTime();

  float a = o->localScale().x;
  // Named calls run before tweens within a frame, so the squash of the cycle
  // before may end at this very instant without having landed yet. Read the
  // scale it lands on, or every cycle would start a little smaller.
  if (squashEnd_ >= 0 && std::abs(now - squashEnd_) < 1e-4) a = squashBase_;
  // Taken as the resting height, which holds because the previous cycle has landed: a hop is down
  // at 1.5 of 2.0 seconds, a lift at 2.9 of 4.1.
  const float y0 = o->localPosition().y;

  pf::Ref<Item> self(this);
  // Wraps a member function as a sequence step that does nothing once the item is gone.
  auto step = [self](void (Item::*fn)()) {
    return [self, fn] {
      if (Item* item = self.get()) (item->*fn)();
    };
  };

  pf::Sequence& squash = tween::sequence(o);
  squash.append(1.0f);
  appendPulse(squash, a, false);
  // Kept by hand beside the track: one second of waiting plus one pulse. Each case that lengthens
  // the squash must add the same time here.
  double squashLength = 1.0 + 0.5;
  float interval = kCycleScaleBounce;

  switch (animType) {
    case AnimationType::Scale:
      break;
    case AnimationType::Bounce: {
      appendPulse(squash, a, false);
      squashLength += 0.5;
      // Starts 0.1 seconds into the first pulse, so the item stretches as it leaves the ground.
      pf::Sequence& hop = tween::sequence(o);
      hop.append(1.1f);
      hop.append(step(&Item::shadowSink));
      hop.append(tween::moveLocalY(o, y0 + 50, 0.15f));
      hop.append(0.1f);
      hop.append(step(&Item::shadowRise));
      hop.append(tween::moveLocalY(o, y0, 0.15f));
      break;
    }
    case AnimationType::Wave: {
      // The mirrored pulse starts at 1.0 + 0.5 + 1.2 = 2.7 seconds, just before the lift comes
      // down at 2.8.
      squash.append(1.2f);
      appendPulse(squash, a, true);
      squashLength += 1.2 + 0.5;
      interval = kCycleWave;

      pf::Sequence& lift = tween::sequence(o);
      lift.append(1.1f);
      lift.append([self] {
        if (Item* item = self.get())
          if (GameObject* s = item->shadow.get()) s->setActive(false);
      });
      lift.append(tween::moveLocalY(o, y0 + 40, 0.1f));
      lift.append(1.6f);
      lift.append(tween::moveLocalY(o, y0, 0.1f));
      lift.append([self] {
        if (Item* item = self.get())
          if (GameObject* s = item->shadow.get()) s->setActive(true);
      });

      pf::Sequence& wave = tween::sequence(o);
      // Eight turns of 0.15 seconds from 1.375 end at 2.575, while the item is still up, and the
      // last one brings the angle back to 0.
      wave.append(1.375f);
      for (float angle : {15.0f, 0.0f, -15.0f, 0.0f, 15.0f, 0.0f, -15.0f, 0.0f})
        wave.append(tween::rotateZ(o, angle, 0.15f));
      break;
    }
    case AnimationType::None:
      return;
  }

  // Matters for Bounce, whose squash ends at 2.0 seconds, the very instant of the next cycle.
  // Scale and Wave end earlier than their interval, so their next cycle reads the live scale.
  squashEnd_ = now + squashLength;
  squashBase_ = a;
  invoke("Animate", interval);
}

}  // namespace kitchen
