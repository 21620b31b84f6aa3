#pragma once
// Tweens, sequences and delayed calls, stepped on game time after the frame's
// named calls.
//
//   tween::moveLocalX(obj, 140, 0.75f).delay(0.7f).ease(Ease::OutBack).onComplete([&] { ... });
//   auto& s = tween::sequence(obj);
//   s.append(tween::scale(obj, {0.85f, 0.85f, 0.85f}, 0.1f)).append(0.05f).append([&] { ... });
//
// Rules:
// - A tween counts from the logical time it was made at (see the scheduler), so
//   a tween made in a completion call starts exactly where the last one ended.
// - The start value is read when the delay is over, unless from() gave one.
// - speed() replaces the duration by distance / speed, measured at that moment.
// - pingPong(n): there and back n times (n = -1: endless); loop(n): restarts.
// - A tween that ends in a frame lands exactly on its end value (the start
//   value for ping-pong), then runs its completion call.
// - Steps of a sequence run one after the other; cancelling any step, the
//   sequence's id or its owner object cancels everything still to come.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/frame_part.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/tween/curve.hpp"
#include "platform/tween/ease.hpp"

namespace pf {

class GameObject;
class Sequence;
class Spline;
class Tween;
class Tweens;
namespace tween {
Tween& spline(GameObject* o, std::vector<Vec3> points, float seconds);
Tween& frames(GameObject* owner, int count, float fps, std::function<void(int)> show);
}  // namespace tween

class Tween {
 public:
  enum class Kind { Move, MoveLocal, MoveLocalX, MoveLocalY, MoveLocalZ, Scale, Rotate, RotateZ, Alpha, Value, Spline, Sprites, Call };
  enum class Loop { Once, Restart, PingPong };

  int id() const { return id_; }
  Tween& delay(float seconds);
  Tween& ease(Ease e);
  Tween& ease(const AnimationCurve& curve);
  Tween& pingPong(int count = -1);
  Tween& loop(int count = -1);
  Tween& speed(float unitsPerSecond);
  Tween& from(Vec3 v);
  Tween& from(float v);
  Tween& onComplete(std::function<void()> fn);
  Tween& onUpdate(std::function<void(float)> fn);
  // Binds the tween to another object for cancelling (default: its target).
  Tween& owner(GameObject* o);

  Kind kind() const { return kind_; }
  float duration() const { return duration_; }
  bool finished() const { return finished_; }
  bool cancelled() const { return cancelled_; }

 private:
  friend class Tweens;
  friend class Sequence;
  friend Tween& tween::spline(GameObject*, std::vector<Vec3>, float);
  friend Tween& tween::frames(GameObject*, int, float, std::function<void(int)>);
  Tween() = default;
  Vec3 read() const;
  void apply(Vec3 v);
  void settle();  // works out what the frame needs from the loop settings
  float measure() const;  // distance for speed()

  int id_ = 0;
  Kind kind_ = Kind::Call;
  Tweens* home_ = nullptr;
  Ref<GameObject> target_;
  const GameObject* targetKey_ = nullptr;
  const GameObject* ownerKey_ = nullptr;
  Vec3 from_, to_;
  bool hasFrom_ = false;
  float duration_ = 0;
  float delay_ = 0;
  float speed_ = 0;
  Ease ease_ = Ease::Linear;
  EaseFn easeFn_ = nullptr;
  // Settled when it begins (and when its loops change after that).
  bool needsTarget_ = false;  // it moves an object: ends when the object goes
  bool plain_ = false;  // begun, and eases between two values on a named curve (the quick path)
  bool endless_ = false;
  double activeAt_ = 0;  // when its delay is over
  double total_ = 0;  // seconds from the end of the delay to the end
  std::shared_ptr<AnimationCurve> curve_;
  Loop loop_ = Loop::Once;
  int loops_ = 1;
  std::function<void()> onComplete_;
  std::function<void(float)> onUpdate_;
  std::shared_ptr<Spline> spline_;
  int frameCount_ = 0;
  std::function<void(int)> showFrame_;
  int lastFrame_ = -1;
  double startTime_ = 0;
  bool begun_ = false, finished_ = false, cancelled_ = false;
  bool waiting_ = false;  // a sequence step that has not begun
  Sequence* sequence_ = nullptr;
  int sequenceIndex_ = -1;
};

class Sequence {
 public:
  int id() const { return id_; }
  Sequence& append(Tween& step);
  Sequence& append(float waitSeconds);
  Sequence& append(std::function<void()> call);
  bool cancelled() const { return cancelled_; }
  bool finished() const { return finished_; }

 private:
  friend class Tweens;
  int id_ = 0;
  Ref<GameObject> owner_;
  const GameObject* ownerKey_ = nullptr;
  std::vector<Tween*> steps_;
  size_t current_ = 0;
  double startTime_ = 0;
  double nextStart_ = 0;  // when the next appended step begins, if the last has ended
  bool cancelled_ = false, finished_ = false;
};

// The engine's tweens: made on first use, then run by the frame as its tweens part.
class Tweens : public FramePart {
 public:
  Tweens();
  ~Tweens() override;
  static Tweens& current();
  void runFrame(Engine& engine) override;
  void forget(GameObject& object) override { cancel(&object); }
  int pending() const override { return count(); }
  Tween& add(Tween::Kind kind, GameObject* target, Vec3 to, float duration);
  Sequence& sequence(GameObject* owner);
  void step(double now);
  void cancel(GameObject* o);
  void cancel(int id);
  bool isTweening(const GameObject* o) const;
  bool alive(int id) const;  // a tween or sequence with this id is still to run
  int count() const;  // live tweens
  void clear();

 private:
  friend class Sequence;
  friend class Tween;
  void begin(Tween& t, double now);
  bool advance(Tween& t, double now);  // true when it ended
  bool advanceFully(Tween& t, double now);  // every case; advance takes the running ones
  void finish(Tween& t, double end);
  void compact();
  void setOwner(Tween& t, GameObject* o);
  static void cancelSequence(Sequence& s);

  std::vector<std::unique_ptr<Tween>> tweens_;
  std::vector<std::unique_ptr<Sequence>> sequences_;
  // By the objects they move or belong to, so destroying an object looks only
  // at its own. Entries go when the sweep removes their tween or sequence.
  std::unordered_map<const GameObject*, std::vector<Tween*>> byObject_;
  std::unordered_map<const GameObject*, std::vector<Sequence*>> sequencesByOwner_;
  size_t cancelledSinceSweep_ = 0;
  int nextId_ = 1;
  int depth_ = 0;
  bool dirty_ = false;  // something ended or was cancelled since the last sweep
};

namespace tween {
Tween& move(GameObject* o, Vec3 to, float seconds);  // world position
Tween& moveLocal(GameObject* o, Vec3 to, float seconds);
Tween& moveLocalX(GameObject* o, float to, float seconds);
Tween& moveLocalY(GameObject* o, float to, float seconds);
Tween& moveLocalZ(GameObject* o, float to, float seconds);
Tween& scale(GameObject* o, Vec3 to, float seconds);
Tween& rotate(GameObject* o, Vec3 eulerTo, float seconds);  // local Euler angles
Tween& rotateZ(GameObject* o, float degreesTo, float seconds);
Tween& alpha(GameObject* o, float to, float seconds);        // the object's images and texts
Tween& value(GameObject* owner, float from, float to, float seconds, std::function<void(float)> onUpdate);
// Along a spline through points (world positions, at least four).
Tween& spline(GameObject* o, std::vector<Vec3> points, float seconds);
// Shows frames 0..count-1 one after another at fps; once, or looping with loop().
Tween& frames(GameObject* owner, int count, float fps, std::function<void(int)> show);
// The same over a list of pictures (or anything else): show gets each in turn.
template <class Frame, class Show>
Tween& sprites(GameObject* owner, std::vector<Frame> list, float fps, Show show) {
  const int n = static_cast<int>(list.size());
  return frames(owner, n, fps, [list = std::move(list), show = std::move(show)](int i) {
    show(list[static_cast<size_t>(i)]);
  });
}
Tween& delayedCall(GameObject* owner, float seconds, std::function<void()> fn);
Sequence& sequence(GameObject* owner = nullptr);
void cancel(GameObject* o);
void cancel(int id);
bool isTweening(const GameObject* o);
}  // namespace tween

}  // namespace pf
