/*
 * Interpolates a value from a list of keys and reads such a list from JSON. The constructor sorts
 * the keys by time, and both factories and the reader build through it, so evaluate() can find the
 * two neighbours of a time by binary search.
 */
#include "platform/tween/curve.hpp"

#include "platform/core/bind.hpp"

#include <algorithm>

namespace pf {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // Stable, so keys sharing a time keep their given order. Two such keys between others make a
  // jump: the first ends the segment before, the second starts the one after.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

AnimationCurve AnimationCurve::easeInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

float AnimationCurve::evaluate(float t) const {
  if (keys_.empty()) return 0;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // Here t lies strictly between the first and last times, so the key found has one before it.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
  const Keyframe& b = *it;
  const Keyframe& a = *(it - 1);
  const float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  const float s = (t - a.time) / dt;
  const float s2 = s * s, s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  // Tangents are slopes per unit of time, hence the factor dt. For linear(0, 0, 2, 10) at t = 1:
  // 0.125 * 2 * 5 + 0.5 * 10 - 0.125 * 2 * 5 = 5.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

void FieldTraits<AnimationCurve>::read(const json& j, LoadContext& ctx, AnimationCurve& out) {
  if (j.is_object() && j.contains("linear")) {
    const json& l = j["linear"];
    if (!l.is_array() || l.size() != 4) ctx.fail("expected {\"linear\": [t0, v0, t1, v1]}");
    out = AnimationCurve::linear(readNumber(l[0], ctx), readNumber(l[1], ctx), readNumber(l[2], ctx), readNumber(l[3], ctx));
    return;
  }
  if (!j.is_array()) ctx.fail("expected a list of keys");
  std::vector<Keyframe> keys;
  for (auto& k : j) {
    if (!k.is_object()) ctx.fail("expected a key {\"time\", \"value\", \"inTangent\", \"outTangent\"}");
    // Fields the key leaves out stay 0.
    Keyframe f;
    for (auto& [name, v] : k.items()) {
      if (name == "time") f.time = readNumber(v, ctx);
      else if (name == "value") f.value = readNumber(v, ctx);
      else if (name == "inTangent") f.inTangent = readNumber(v, ctx);
      else if (name == "outTangent") f.outTangent = readNumber(v, ctx);
      else ctx.fail("unknown key field " + name);
    }
    keys.push_back(f);
  }
  out = AnimationCurve(std::move(keys));
}

}  // namespace pf
