#pragma once
// One transform tween set up in the scene file, for things that pulse, bob or
// pop in without a controller of their own:
//
//   {"type": "TweenComponent", "property": "scale", "from": 1, "to": 1.1,
//    "duration": 0.5, "ease": "InOutSine", "loop": "pingpong", "loopCount": -1}
//
// Rules:
// - property: "move" (local position), "scale", "rotate" (local Euler z, read
//   from the z of from/to) or "alpha" (the tint of the object's images and
//   texts, read from the x of from/to).
// - from/to left out mean the object's own value when it woke.
// - loop: "once", "pingpong" (there and back loopCount times) or "restart"
//   (loopCount runs); loopCount -1 repeats for ever. No ease runs linear.
// - playOnStart plays it when the component starts, unless code already
//   played or stopped it.
// - play() shows `from` at once (also during the delay) and runs from there.
// - Switching it off, or destroying it, cancels the tween at once and leaves
//   the value where it is; switching it back on plays again from `from` when
//   it was playing.
#include <optional>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/tween/ease.hpp"

namespace pf {

template <class T>
class TypeBuilder;

class TweenComponent : public Component {
 public:
  enum class Property { Move, Scale, Rotate, Alpha };
  enum class LoopMode { Once, PingPong, Restart };

  Property property = Property::Move;
  std::optional<Vec3> from, to;
  float duration = 1;
  float delay = 0;
  Ease ease = Ease::Linear;
  LoopMode loop = LoopMode::Once;
  int loopCount = -1;
  bool playOnStart = true;

  // Restarts from `from`. Called while switched off, it plays when switched on.
  void play();
  // Cancels the tween; the value stays where it is.
  void stop();
  // The tween runs (or waits out its delay).
  bool isPlaying() const { return playing_; }

  // The value the property has now on the object.
  Vec3 currentValue() const;

  void awake() override;
  void start() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  static void Bind(TypeBuilder<TweenComponent>& b);

 private:
  void apply(Vec3 v);
  void cancelTween();

  Vec3 rest_;  // the value at wake, for a missing from or to
  int tweenId_ = 0;
  bool playing_ = false;
  bool playWhenEnabled_ = false;
  bool commanded_ = false;  // play() or stop() was called: playOnStart stands aside
};

void registerAnimationTypes();

}  // namespace pf
