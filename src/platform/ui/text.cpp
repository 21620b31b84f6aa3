/*
 * Turns a label into one text draw operation and translates the nine anchors to and from their
 * names. Drawing and screenQuad() both take their box from localArea(), so the drawn area and the
 * reported one agree. The anchor travels as two fractions, across and down, which draw() sorts
 * into the renderer's alignments.
 */
#include "platform/ui/text.hpp"

#include <cstring>

#include "platform/ui/bound_event_bind.hpp"

namespace pf {
namespace {
// Same order as TextAnchor: both lookups below use the index as the enum value.
constexpr const char* kAnchorNames[] = {"UpperLeft",  "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                        "MiddleRight", "LowerLeft",  "LowerCenter", "LowerRight"};
}

const char* textAnchorName(TextAnchor a) {
  const int i = static_cast<int>(a);
  return i >= 0 && i < 9 ? kAnchorNames[i] : "MiddleCenter";
}

// The match is exact, case included; out is left untouched when nothing matches.
bool textAnchorFromName(const char* name, TextAnchor& out) {
  for (int i = 0; i < 9; ++i)
    if (std::strcmp(name, kAnchorNames[i]) == 0) {
      out = static_cast<TextAnchor>(i);
      return true;
    }
  return false;
}

void Text::Bind(TypeBuilder<Text>& b) {
  b.field("text", &Text::text);
  b.field("fontSize", &Text::fontSize);
  b.field("color", &Text::color);
  b.field("bold", &Text::bold);
  b.custom("alignment", [](Text& t, const json& j, LoadContext& ctx) { t.alignment = readTextAnchor(j, ctx); });
  b.field("wrap", &Text::wrap);
  b.field("raycastTarget", &Text::raycastTarget);
  b.method("SetText", &Text::setText);
}

void Text::localArea(float& x, float& y, float& w, float& h) const {
  const GameObject* o = gameObject();
  if (o && o->hasRect()) {
    const LocalRect r = o->localRect();
    x = r.x, y = r.y, w = r.w, h = r.h;
    return;
  }
  // Without a rectangle the box is centred on the origin: x from -80 to 80, y from -20 to 20.
  w = 160, h = 40;
  x = -w / 2, y = -h / 2;
}

bool Text::screenQuad(const DrawContext& ctx, Corners& out) const {
  float x, y, w, h;
  localArea(x, y, w, h);
  out = ctx.corners(x, y, w, h);
  return true;
}

void Text::draw(DrawContext& ctx) {
  if (text.empty() || color.a * alphaScale <= 0 || fontSize <= 0) return;
  float x, y, w, h;
  localArea(x, y, w, h);
  if (w <= 0 || h <= 0) return;
  TextOp op;
  op.text = text;
  op.size = fontSize;
  op.bold = bold;
  op.color = color;
  op.color.a *= alphaScale;
  op.corners = ctx.corners(x, y, w, h);
  op.width = w;
  op.height = h;
  const float fx = anchorFractionX(alignment), fy = anchorFractionFromTop(alignment);
  // The fractions are 0, 0.5 or 1. LowerLeft is 6, so 6 % 3 gives 0 and Left, and 6 / 3 gives 2,
  // fraction 1 and Bottom.
  op.hAlign = fx < 0.25f ? HAlign::Left : (fx > 0.75f ? HAlign::Right : HAlign::Center);
  op.vAlign = fy < 0.25f ? VAlign::Top : (fy > 0.75f ? VAlign::Bottom : VAlign::Middle);
  op.wrap = wrap;
  ctx.list.text(std::move(op));
}

}  // namespace pf
