#pragma once
// Scales an object laid out for the 768 × 1024 design so that it fits the
// screen's actual shape. The camera always shows 1024 design units from the
// bottom of the screen to the top, so a screen narrower than 3:4 cuts the
// sides of the design off and a wider one leaves bars beside it:
//   Contain  the whole design stays on screen (shrunk on a narrower screen);
//            for a canvas of controls
//   Cover    the design fills the screen (grown on a wider one, cropped);
//            for a backdrop picture
// The scale is set from the scale the object was given, when it wakes.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace pf {

class ScreenFit : public Component {
 public:
  enum class Mode { Contain = 0, Cover = 1 };
  static constexpr float kDesignWidth = 768, kDesignHeight = 1024;

  Mode mode = Mode::Contain;

  // The factor for the current screen: min(1, r) or max(1, r), where r is
  // the screen's aspect over the design's.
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
