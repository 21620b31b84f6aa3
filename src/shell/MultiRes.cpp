/*
 * Corrects an object once, in awake(), by how far the screen differs from the design resolution.
 * The mrComponent field picks the scale or the rectangle, and both paths take their two numbers
 * from factors(), which multiplies in the current local scale and then combines the axes by type.
 */
#include "shell/MultiRes.hpp"

#include <algorithm>

#include "platform/core/bind.hpp"
#include "platform/ui/screen.hpp"

namespace kitchen {

const pf::Vec2 MultiRes::designResolution{640, 960};

void MultiRes::Bind(pf::TypeBuilder<MultiRes>& b) {
  // A scene entry's "type" names the component, so the field goes by another key.
  b.custom("multiResType", [](MultiRes& m, const pf::json& j, pf::LoadContext& ctx) {
    // Scene data may give the type as its number or as its name.
    if (j.is_number_integer()) {
      m.type = static_cast<Type>(j.get<int>());  // an unknown value corrects nothing
      return;
    }
    m.type = static_cast<Type>(pf::readEnumIndex(j, ctx, {"Min", "Max", "Average", "Stretch"}, {}));
  });
  b.enumField("mrComponent", &MultiRes::mrComponent, {"Scale", "Rect"});
  b.method("DoMultiResScale", &MultiRes::DoMultiResScale);
  b.method("DoMultiResRect", &MultiRes::DoMultiResRect);
}

float MultiRes::GetMultiResX(float x) { return static_cast<float>(pf::Screen::width()) / designResolution.x * x; }
float MultiRes::GetMultiResY(float y) { return static_cast<float>(pf::Screen::height()) / designResolution.y * y; }

void MultiRes::awake() {
  // Left empty for an object without a UI rectangle, which makes DoMultiResRect() do nothing.
  rect = gameObject()->hasRect() ? gameObject() : nullptr;
  if (mrComponent == MultiResComponent::Rect)
    DoMultiResRect();
  else if (mrComponent == MultiResComponent::Scale)
    DoMultiResScale();
}

bool MultiRes::factors(float& a, float& b) const {
  const pf::Vec3 s = gameObject()->localScale();
  // At scale 1 on a 1280 x 960 screen these are 2 and 1: Min gives 1 for both, Max 2, Average 1.5,
  // and Stretch keeps 2 and 1.
  a = GetMultiResX(s.x);
  b = GetMultiResY(s.y);
  switch (type) {
    case Type::Min: a = b = std::min(a, b); return true;
    case Type::Max: a = b = std::max(a, b); return true;
    case Type::Average: a = b = (a + b) * 0.5f; return true;
    case Type::Stretch: return true;
  }
  return false;
}

// The factors contain the current scale, so a second call corrects on top of the first.
void MultiRes::DoMultiResScale() {
  float a, b;
  if (!factors(a, b)) return;
  gameObject()->setLocalScale({a, b, 0});
}

void MultiRes::DoMultiResRect() {
  float a, b;
  pf::GameObject* r = rect.get();
  if (!r || !factors(a, b)) return;
  const pf::Vec2 size = r->size();
  r->setSize({a * size.x, b * size.y});
}

}  // namespace kitchen
