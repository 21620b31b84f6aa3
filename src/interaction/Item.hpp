#pragma once
// Something the player picks up in a cooking station: an ingredient, a jug, a
// spoon, the spatula, the rolling pin, the cutter, a cookie. The item carries
// itself under the finger, idles with a small attention animation while it
// waits, and tells the object named "SceneManager" what happens to it:
//   "SetSelectedItem"(item)        an accepted pick-up
//   "ItemReleased"(item)           the release of a held item
//   "ItemOnTriggerEnter"(object)   its shape began to touch a listed object
//   "ItemOnTriggerExit"(object)    and stopped touching it
// The station alone decides what a drop means; the item only goes home when told.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/physics/colliders.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/pointer.hpp"

namespace pf {
template <class T>
class TypeBuilder;
class Sequence;
}  // namespace pf

namespace kitchen {

class Item : public pf::Component,
             public pf::PointerDownHandler,
             public pf::DragHandler,
             public pf::PointerUpHandler,
             public pf::TriggerHandler {
 public:
  enum class AnimationType { Scale = 0, Bounce = 1, Wave = 2, None = 3 };

  // Scene values.
  std::vector<std::string> itemsToInteractWith;  // names whose contacts are reported
  pf::Vec3 holdPositionOffset;                   // screen pixels added to the pointer (x, y)
  pf::Vec3 holdRotation;
  bool useDefaultRotation = true;
  pf::Vec3 holdScale{1, 1, 1};
  bool useDefaultScale = true;
  pf::SpritePtr holdSprite;

  // Recorded at wake; stations may rewrite them to give the item a new home.
  pf::Vec3 startPosition;  // anchored position, z 0
  pf::Vec3 startRotation;
  pf::Vec3 startScale{1, 1, 1};
  pf::SpritePtr origionalSprite;

  bool canDrag = true;
  bool canAnimate = false;
  AnimationType animType = AnimationType::Scale;
  bool isHoldingItem = false;

  void EnableDrag(bool flag);
  void DoAnimate(bool flag);
  void SetResetPosOnPointerUp(bool flag);
  void Reset();
  void ResetStartPosition();
  void ResetSprite();
  void ResetOriginalSprite();
  // Goes back under its home parent, at its home place among the children.
  void ResetParent();
  // Only records a new home; the item does not move.
  void ResetParent(pf::GameObject* _parent, int _siblingIndex);

  // What the item remembers as home (empty before the first pick-up).
  pf::GameObject* homeParent() const { return startParent.get(); }
  int homeSiblingIndex() const { return siblingIndex; }
  bool resetsPosOnPointerUp() const { return canResetPosOnPointerUp; }

  void awake() override;
  void onPointerDown(const pf::PointerEvent& e) override;
  void onDrag(const pf::PointerEvent& e) override;
  void onPointerUp(const pf::PointerEvent& e) override;
  void onTriggerEnter2D(pf::Collider2D& other) override;
  void onTriggerExit2D(pf::Collider2D& other) override;

  static void Bind(pf::TypeBuilder<Item>& b);

 private:
  // One cycle of the idle animation; also the target of the named call "Animate".
  void Animate();
  void stopIdleAnimation();
  void showSprite(const pf::SpritePtr& sprite);
  void restoreShadowRest();
  void shadowSink();
  void shadowRise();
  bool interactsWith(const pf::GameObject* other) const;
  void tellSceneManager(const std::string& message, const pf::CallArg& arg) const;
  void appendPulse(pf::Sequence& track, float a, bool mirrored);

  pf::Ref<pf::GameObject> startParent;
  int siblingIndex = 0;
  pf::Ref<pf::Rigidbody2D> rigidBody;
  pf::Ref<pf::GameObject> shadow;
  bool canResetPosOnPointerUp = true;
  pf::Ref<pf::GameObject> sceneManager;

  // The shadow's resting place, so a hop cut short by a pick-up leaves no drift.
  pf::Vec3 shadowRestPosition_;
  pf::Vec3 shadowRestScale_{1, 1, 1};
  // The squash track of the latest cycle: when it ends, and the scale it ends on.
  double squashEnd_ = -1;
  float squashBase_ = 1;
};

}  // namespace kitchen
