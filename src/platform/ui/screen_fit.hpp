#pragma once
// Scales an object laid out for the 768 × 1024 design so that it fits the
// screen's actual shape. The camera keeps the whole design on screen, so a
// screen of another shape leaves bars beside it or above and below it:
//   Contain  the whole design stays on screen as it is; for a canvas of controls
//   Cover    the design fills the screen, bars and all (grown, cropped at
//            the design's other sides); for a backdrop picture
// The scale is set from the scale the object was given, when it wakes.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace pf {

class ScreenFit : public Component {
 public:
  enum class Mode { Contain = 0, Cover = 1 };
  static constexpr float kDesignWidth = 768, kDesignHeight = 1024;

  Mode mode = Mode::Contain;

  // The factor for the current screen: 1 or max(r, 1 / r), where r is the
  // screen's aspect over the design's.
  static float factor(Mode mode);
  void apply();

  void awake() override;

  template <class B>
  static void Bind(B& b);

 private:
  Vec3 baseScale_;
  bool hasBase_ = false;
};

}  // namespace pf
