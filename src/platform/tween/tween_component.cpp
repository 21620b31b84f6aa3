/*
 * Drives one property of the component's own object from a start to an end value by running a
 * progress figure from 0 to 1 and blending between the two. awake records the value that stands in
 * for a missing end, so it has to run before the first play. play drops any running tween, shows
 * the start value and keeps the new tween's id; stop, onDisable and onDestroy drop it through
 * cancelTween. A play asked for while the component is inactive is kept as a flag, which onEnable
 * acts on.
 */
#include "platform/tween/tween_component.hpp"

#include <cctype>

#include "platform/core/bind.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/tween/tween.hpp"

namespace pf {
namespace {

std::string readText(const json& j, LoadContext& ctx) {
  std::string s;
  FieldTraits<std::string>::read(j, ctx, s);
  return s;
}

}  // namespace

void TweenComponent::Bind(TypeBuilder<TweenComponent>& b) {
  b.enumField("property", &TweenComponent::property, {"move", "scale", "rotate", "alpha"},
              {.anyCase = true, .numbers = false});
  b.custom("from", [](TweenComponent& c, const json& j, LoadContext& ctx) { c.from = readVec3(j, ctx); });
  b.custom("to", [](TweenComponent& c, const json& j, LoadContext& ctx) { c.to = readVec3(j, ctx); });
  b.custom("duration", [](TweenComponent& c, const json& j, LoadContext& ctx) {
    c.duration = readNumber(j, ctx);
    if (c.duration < 0) ctx.fail("expected a duration of 0 or more");
  });
  b.custom("delay", [](TweenComponent& c, const json& j, LoadContext& ctx) {
    c.delay = readNumber(j, ctx);
    if (c.delay < 0) ctx.fail("expected a delay of 0 or more");
  });
  b.custom("ease", [](TweenComponent& c, const json& j, LoadContext& ctx) {
    const std::string name = readText(j, ctx);
    // An empty name picks linear instead of failing as an unknown ease.
    if (name.empty()) {
      c.ease = Ease::Linear;
      return;
    }
    if (!easeFromName(name, c.ease)) ctx.fail("unknown ease '" + name + "'");
  });
  b.enumField("loop", &TweenComponent::loop, {"once", "pingpong", "restart"}, {.anyCase = true, .numbers = false});
  b.custom("loopCount", [](TweenComponent& c, const json& j, LoadContext& ctx) {
    FieldTraits<int>::read(j, ctx, c.loopCount);
    // -1 is the one negative value let through; -2 fails the load.
    if (c.loopCount < -1) ctx.fail("expected -1 (for ever) or a count");
  });
  b.field("playOnStart", &TweenComponent::playOnStart);
  b.method("Play", &TweenComponent::play);
  b.method("Stop", &TweenComponent::stop);
}

Vec3 TweenComponent::currentValue() const {
  const GameObject* o = gameObject();
  if (!o) return {};
  switch (property) {
    case Property::Move: return o->localPosition();
    case Property::Scale: return o->localScale();
    case Property::Rotate: return o->localEuler();
    case Property::Alpha:
      // The first component with a colour speaks for the whole object, while apply writes to all
      // of them. Alpha is repeated in x, y and z; without a coloured component the object counts
      // as opaque.
      for (auto& c : o->components())
        if (Color* col = c->graphicColor()) return {col->a, col->a, col->a};
      return {1, 1, 1};
  }
  return {};
}

void TweenComponent::apply(Vec3 v) {
  GameObject* o = gameObject();
  if (!o) return;
  switch (property) {
    case Property::Move: o->setLocalPosition(v); break;
    case Property::Scale: o->setLocalScale(v); break;
    case Property::Rotate: {
      // Only z is replaced, so a tilt in x and y survives: (10, 20, 0) with v.z = 90 becomes (10,
      // 20, 90).
      Vec3 e = o->localEuler();
      e.z = v.z;
      o->setLocalEuler(e);
      break;
    }
    case Property::Alpha:
      for (auto& c : o->components())
        if (Color* col = c->graphicColor()) col->a = v.x;
      break;
  }
}

void TweenComponent::play() {
  // Set even when the play is put off below, so start() does not play a second time over a command
  // given earlier.
  commanded_ = true;
  cancelTween();
  if (!isActiveAndEnabled() || !gameObject()) {
    playWhenEnabled_ = true;
    return;
  }
  playWhenEnabled_ = false;
  // Both ends are fixed here and copied into the callback; changing from or to later takes effect
  // at the next play.
  const Vec3 a = from.value_or(rest_), b = to.value_or(rest_);
  apply(a);

  LoopMode mode = loop;
  // Only the local mode is changed, so the loop field keeps its setting for a later play with a
  // real duration.
  if (mode != LoopMode::Once && duration <= 0) {
    Log::warn("TweenComponent on '" + gameObject()->path() + "': a looping tween needs a duration; it plays once");
    mode = LoopMode::Once;
  }
  // The tween hands over its eased progress and we set the value ourselves:
  // a component destroyed during the frame must not move its object once more
  // before the end-of-frame teardown cancels the tween.
  Ref<TweenComponent> self(this);
  // e is the eased progress: with a = 2, b = 4 and e = 0.25 the value set is 2.5.
  Tween& t = tween::value(gameObject(), 0, 1, duration, [self, a, b](float e) {
    TweenComponent* c = self.get();
    if (c && c->isActiveAndEnabled()) c->apply(lerp(a, b, e));
  });
  t.delay(delay).ease(ease);
  if (mode == LoopMode::PingPong) t.pingPong(loopCount);
  else if (mode == LoopMode::Restart) t.loop(loopCount);
  const int id = t.id();
  // The id is compared so that a late completion of an earlier tween cannot clear the state of one
  // that play() has started since.
  t.onComplete([self, id] {
    TweenComponent* c = self.get();
    if (c && c->tweenId_ == id) {
      c->tweenId_ = 0;
      c->playing_ = false;
    }
  });
  tweenId_ = id;
  playing_ = true;
}

void TweenComponent::stop() {
  commanded_ = true;
  playWhenEnabled_ = false;
  cancelTween();
}

void TweenComponent::cancelTween() {
  // Id 0 means no tween. The engine may already be gone during shutdown, and then only the fields
  // are reset.
  if (tweenId_ != 0 && Engine::exists()) tween::cancel(tweenId_);
  tweenId_ = 0;
  playing_ = false;
}

void TweenComponent::awake() { rest_ = currentValue(); }

void TweenComponent::start() {
  if (playOnStart && !commanded_) play();
}

void TweenComponent::onEnable() {
  if (playWhenEnabled_) play();
}

void TweenComponent::onDisable() {
  // A tween that finished or was stopped is not replayed on enabling. The test has to come before
  // cancelTween, which clears playing_.
  if (!playing_) return;
  cancelTween();
  playWhenEnabled_ = true;  // back on, it plays again
}

void TweenComponent::onDestroy() {
  playWhenEnabled_ = false;
  cancelTween();
}

}  // namespace pf
