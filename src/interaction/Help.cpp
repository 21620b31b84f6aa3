/*
 * Plays hand hints that repeat until stopped. A request stores its parameters in members, raises
 * canShowHelp and books a named call; the parameterless method of that name then plays one round
 * and arranges the next. StopHelp breaks the loop by lowering the flag and cancelling both tweens
 * and pending calls. The whole hint object is moved and scaled, while showing and hiding act on
 * its first child.
 */
#include "interaction/Help.hpp"

#include "platform/core/bind.hpp"
#include "platform/tween/tween.hpp"

namespace kitchen {

using pf::GameObject;
using pf::Vec3;
namespace tween = pf::tween;

void Help::Bind(pf::TypeBuilder<Help>& b) {
  // The casts pick one overload of each name. The parameterless ones are what the invoke calls
  // below reach by name.
  b.method("ShowHelp", static_cast<void (Help::*)()>(&Help::ShowHelp));
  b.method("ShowHelp", static_cast<void (Help::*)(float)>(&Help::ShowHelp));
  b.method("ShowBlinkHelp", static_cast<void (Help::*)()>(&Help::ShowBlinkHelp));
  b.method("ShowBlinkHelp", static_cast<void (Help::*)(float)>(&Help::ShowBlinkHelp));
  b.method("ShowBackNForthHelp", static_cast<void (Help::*)()>(&Help::ShowBackNForthHelp));
  b.method("StopHelp", &Help::StopHelp);
}

void Help::awake() {
  helpHand = gameObject()->child(0);
  setHandVisible(false);
}

void Help::setHandVisible(bool visible) {
  if (GameObject* h = helpHand.get()) h->setActive(visible);
}

// ---- Requests ----

void Help::ShowHelp(Vec3 startPos, Vec3 endPos, float delay, bool _isLocal) {
  canShowHelp = true;
  kind_ = Kind::Travel;
  helpStartPos = startPos;
  helpEndPos = endPos;
  isLocal = _isLocal;
  // The named call carries no arguments, so the points and the coordinate choice must already be
  // in the members when it runs.
  invoke("ShowHelp", delay);
}

void Help::ShowHelp(Vec3 startPos, Vec3 endPos, float delay) { ShowHelp(startPos, endPos, delay, false); }

void Help::ShowHelp(GameObject* from, GameObject* to, Vec3 fromOffset, Vec3 toOffset) {
  // Travels to the target one second after the request. The start is computed now, so a later move
  // of either object does not change the hint.
  if (!from || !to) return;  // a hint between objects that are gone shows nothing
  ShowHelpTo(from->position() + fromOffset, to, toOffset, 1.0f);
}

void Help::ShowHelpTo(Vec3 start, GameObject* to, Vec3 toOffset, float delay) {
  if (!to) return;
  const Vec3 target = to->position();
  ShowHelp(start, Vec3{target.x + toOffset.x, target.y + toOffset.y, target.z}, delay, false);
}

void Help::ShowHelp(float delay) {
  canShowHelp = true;
  kind_ = Kind::Travel;
  invoke("ShowHelp", delay);
}

void Help::ShowBlinkHelp(float delay) {
  canShowHelp = true;
  kind_ = Kind::Blink;
  invoke("ShowBlinkHelp", delay);
}

void Help::ShowBackNForthHelp(Vec3 pos, float delay, float tweenTime) {
  canShowHelp = true;
  kind_ = Kind::BackNForth;
  position = pos;
  t = tweenTime;
  invoke("ShowBackNForthHelp", delay);
}

// ---- The hints ----

void Help::ShowHelp() {
  // A named call that comes due after StopHelp ends here.
  if (!canShowHelp) return;
  GameObject* o = gameObject();
  if (isLocal)
    o->setLocalPosition(helpStartPos);
  else
    o->setPosition(helpStartPos);
  setHandVisible(true);

  // Read back in the same space as helpEndPos, so the distance below is not a mix of local and
  // world coordinates.
  const Vec3 here = isLocal ? o->localPosition() : o->position();
  // Five units per second: a distance of 10 gives T = 2, and the pause after the hand hides is
  // then 3.5 seconds.
  const float T = pf::distance(here, helpEndPos) / 5.0f;

  // The steps run later, when this component may be gone, so they hold a Ref and check it instead
  // of capturing this.
  pf::Ref<Help> self(this);
  pf::Sequence& s = tween::sequence(o);
  s.append(tween::scale(o, {1, 1, 1}, 0.25f).from(Vec3{1.2f, 1.2f, 1.2f}).ease(pf::Ease::InBack));  // the press
  s.append(0.15f);
  s.append(isLocal ? tween::moveLocal(o, helpEndPos, T) : tween::move(o, helpEndPos, T));
  s.append(tween::scale(o, {0.8f, 0.8f, 0.8f}, 0.3f).ease(pf::Ease::OutBounce));  // the tap
  s.append(0.4f);
  s.append([self] {
    if (Help* h = self.get()) h->setHandVisible(false);
  });
  s.append(T + 1.5f);
  // The next round starts by a direct call, which puts the object back at helpStartPos first.
  s.append([self] {
    if (Help* h = self.get()) h->ShowHelp();
  });
  animID = s.id();
}

void Help::ShowBlinkHelp() {
  if (!canShowHelp) return;
  pf::Ref<Help> self(this);
  // Builds a callback that sets the hand to the given state; on is captured by value because the
  // callback outlives this call.
  auto show = [self](bool on) {
    return [self, on] {
      if (Help* h = self.get()) h->setHandVisible(on);
    };
  };
  pf::Sequence& s = tween::sequence(gameObject());
  s.append(0.1f).append(show(true));
  s.append(0.2f).append(show(false));
  s.append(0.2f).append(show(true));
  s.append(0.2f).append(show(false));
  animID = s.id();
  // The two flashes end 0.7 seconds in (0.1 + 3 x 0.2), so the hand rests hidden until the next
  // round at 3.0.
  invoke("ShowBlinkHelp", 3.0f);
}

void Help::ShowBackNForthHelp() {
  if (!canShowHelp) return;
  GameObject* o = gameObject();
  setHandVisible(true);
  pf::Ref<Help> self(this);
  // This slide's id is not stored in animID; StopHelp reaches it by cancelling on the object.
  tween::moveLocal(o, position, t).pingPong(2).onComplete([self] {
    Help* h = self.get();
    if (!h) return;
    tween::delayedCall(h->gameObject(), 0.4f, [self] {
      Help* again = self.get();
      if (!again) return;
      again->setHandVisible(false);
      again->invoke("ShowBackNForthHelp", 2.0f);
    });
  });
}

// The flag goes down first, then whatever could start another round is cancelled. The scale is put
// back at the end because a cancelled press or tap can leave the object at a size in between.
void Help::StopHelp() {
  canShowHelp = false;
  tween::cancel(animID);
  if (GameObject* h = helpHand.get()) tween::cancel(h);
  tween::cancel(gameObject());
  cancelInvoke("ShowHelp");
  cancelInvoke("ShowBlinkHelp");
  cancelInvoke("ShowBackNForthHelp");
  setHandVisible(false);
  gameObject()->setLocalScale({1, 1, 1});
}

}  // namespace kitchen
