#pragma once
// Keyframed clips played on an object and its children, described in the
// scene file:
//
//   {"type": "Animator", "defaultClip": "Bounce", "clips": [
//     {"name": "Bounce", "length": 1, "loop": true,
//      "tracks": [{"path": "Logo", "property": "scale", "curve": {"linear": [0, 1, 1, 1.2]}}],
//      "events": [{"time": 0.5, "method": "PlayBounce", "arg": 1}]}]}
//
// Rules:
// - Clips run on game time in update(), scaled by speed: time scale 0 holds them.
// - Switching the animator off (setEnabled(false), or its object) stops
//   sampling and leaves every animated value where it is. Switching it on again
//   plays the default clip from the start; without one, the clip goes on.
// - A looping clip wraps; a clip that does not loop holds its last pose and stops.
// - Events call a method by name on the first component of the animator's
//   object that has it. Each fires once per pass, in time order, even when a
//   frame jumps over several passes. Events run after the frame's pose is set;
//   one that plays, stops or switches the animator off ends that frame's events.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/registry.hpp"
#include "platform/tween/curve.hpp"

namespace pf {

template <class T>
class TypeBuilder;

enum class AnimatedProperty {
  PositionX, PositionY, PositionZ,  // local position
  ScaleX, ScaleY, ScaleZ, Scale,    // Scale: all three axes
  RotationZ,                        // local Euler z, degrees
  Alpha,                            // the tint of the target's images and texts
  Active,                           // the target's active flag: on at 0.5 and above
};

struct AnimationTrack {
  std::string path;  // child path below the animator's object; "" is the object itself
  AnimatedProperty property = AnimatedProperty::PositionX;
  AnimationCurve curve;
};

struct AnimationEvent {
  float time = 0;
  std::string method;
  CallArg arg;
};

struct AnimationClip {
  std::string name;
  float length = 0;  // seconds
  bool loop = false;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;  // kept sorted by time
};

class Animator : public Component {
 public:
  std::string defaultClip;  // played whenever the animator is switched on
  float speed = 1;          // 0 or more

  // Starts a clip from its beginning and shows its first pose at once.
  // Returns false (and logs) when there is no clip of that name. (By value:
  // scene-bound calls reach it by name with a text argument.)
  bool play(std::string name);
  // Stops where it is; the values stay.
  void stop();
  // A clip is running (false while the animator is switched off).
  bool isPlaying() const;
  // Seconds into the current pass of the current clip.
  float currentTime() const { return static_cast<float>(time_); }
  // The clip last played ("" before any).
  std::string currentClip() const;

  const std::vector<AnimationClip>& clips() const { return clips_; }
  const AnimationClip* findClip(const std::string& name) const;
  // Replaces the clips; stops what was playing.
  void setClips(std::vector<AnimationClip> clips);

  void onEnable() override;
  void update() override;

  static void Bind(TypeBuilder<Animator>& b);

 private:
  void advance(double dt);
  void sample(double t);
  void fire(AnimationEvent e, size_t eventIndex);  // a copy: the handler may replace the clips

  std::vector<AnimationClip> clips_;
  int current_ = -1;  // index into clips_
  double time_ = 0;
  size_t nextEvent_ = 0;  // first event of this pass not fired yet
  bool playing_ = false;
  std::uint64_t generation_ = 0;  // bumped by play, stop and setClips
  std::vector<Ref<GameObject>> targets_;  // one per track of the current clip
  std::vector<std::vector<bool>> warnedEvents_;  // per clip, per event: no receiver logged
};

// Registers Animator and TweenComponent with the scene loader.
void registerAnimationTypes();

}  // namespace pf
