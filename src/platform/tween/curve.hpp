#pragma once
// Keyframed animation curves (cubic Hermite between keys, clamped outside).
#include <vector>

#include "platform/core/field_reader.hpp"

namespace pf {

struct Keyframe {
  float time = 0, value = 0, inTangent = 0, outTangent = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);
  static AnimationCurve linear(float t0, float v0, float t1, float v1);
  static AnimationCurve easeInOut(float t0, float v0, float t1, float v1);

  float evaluate(float t) const;
  const std::vector<Keyframe>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }
  float duration() const { return keys_.empty() ? 0.0f : keys_.back().time; }

 private:
  std::vector<Keyframe> keys_;
};

// A curve field in a scene file: [{"time":0,"value":0,"inTangent":0,"outTangent":1}, ...]
// or {"linear": [t0, v0, t1, v1]}.
template <>
struct FieldTraits<AnimationCurve> {
  static void read(const nlohmann::json& j, LoadContext& ctx, AnimationCurve& out);
};

}  // namespace pf
