#include "platform/ui/screen_fit.hpp"

#include <algorithm>

#include "platform/core/bind.hpp"
#include "platform/ui/screen.hpp"

namespace pf {

template <class B>
void ScreenFit::Bind(B& b) {
  b.custom("mode", [](ScreenFit& f, const json& j, LoadContext& ctx) {
    if (j == "Contain" || j == 0) f.mode = Mode::Contain;
    else if (j == "Cover" || j == 1) f.mode = Mode::Cover;
    else ctx.fail("expected Contain or Cover");
  });
  b.method("Apply", &ScreenFit::apply);
}
template void ScreenFit::Bind(TypeBuilder<ScreenFit>&);

float ScreenFit::factor(Mode mode) {
  const float r = (static_cast<float>(Screen::width()) / static_cast<float>(Screen::height())) /
                  (kDesignWidth / kDesignHeight);
  // The camera already keeps the whole design on screen, with bars beside it
  // on a wider screen and above and below it on a narrower one.
  return mode == Mode::Contain ? 1.0f : std::max(r, 1.0f / r);
}

void ScreenFit::apply() {
  GameObject* o = gameObject();
  if (!o) return;
  if (!hasBase_) {
    baseScale_ = o->localScale();
    hasBase_ = true;
  }
  const float k = factor(mode);
  o->setLocalScale({baseScale_.x * k, baseScale_.y * k, baseScale_.z});
}

void ScreenFit::awake() { apply(); }

}  // namespace pf
