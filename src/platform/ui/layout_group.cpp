/*
 * Places a group's children in lines inside its padded rectangle. The layout method works along
 * and across the line's direction, so the same steps serve rows and columns: pick the children,
 * size them if asked, split them into lines, measure, then set positions. Sizes have to be settled
 * before the thickness and free room of a line are measured. layoutAll applies this to the active
 * groups in the scene, and one binding template serves both group types.
 */
#include "platform/ui/layout_group.hpp"

#include <algorithm>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/ui/bound_event_bind.hpp"

namespace pf {
namespace {

// One number sets all four sides. An object sets the sides it names and leaves the others at
// Padding's defaults; an unknown key fails the load.
Padding readPadding(const json& j, LoadContext& ctx) {
  Padding p;
  if (j.is_number()) {
    p.left = p.right = p.top = p.bottom = j.get<float>();
    return p;
  }
  if (!j.is_object()) ctx.fail("expected {\"left\", \"right\", \"top\", \"bottom\"} or one number for all sides");
  for (auto& [k, v] : j.items()) {
    if (k == "left") p.left = readNumber(v, ctx);
    else if (k == "right") p.right = readNumber(v, ctx);
    else if (k == "top") p.top = readNumber(v, ctx);
    else if (k == "bottom") p.bottom = readNumber(v, ctx);
    else ctx.fail("unknown side " + k);
  }
  return p;
}

// The members belong to the base class, so their pointers are cast to the derived type T that the
// builder works with.
template <class T, class B>
void bindLayout(B& b) {
  b.field("spacing", static_cast<float T::*>(&LayoutGroup::spacing));
  b.custom("padding", [](T& g, const json& j, LoadContext& ctx) { g.padding = readPadding(j, ctx); });
  b.custom("childAlignment",
           [](T& g, const json& j, LoadContext& ctx) { g.childAlignment = readTextAnchor(j, ctx); });
  b.field("controlChildSize", static_cast<bool T::*>(&LayoutGroup::controlChildSize));
  b.field("maxPerLine", static_cast<int T::*>(&LayoutGroup::maxPerLine));
  b.field("childForceExpandWidth", static_cast<bool T::*>(&LayoutGroup::childForceExpandWidth));
  b.field("childForceExpandHeight", static_cast<bool T::*>(&LayoutGroup::childForceExpandHeight));
  b.method("SetSpacing", static_cast<void (T::*)(float)>(&LayoutGroup::setSpacing));
  b.method("Layout", static_cast<void (T::*)()>(&LayoutGroup::layout));
}

}  // namespace

void HorizontalLayoutGroup::Bind(TypeBuilder<HorizontalLayoutGroup>& b) {
  bindLayout<HorizontalLayoutGroup>(b);
}

void VerticalLayoutGroup::Bind(TypeBuilder<VerticalLayoutGroup>& b) {
  bindLayout<VerticalLayoutGroup>(b);
}

void LayoutGroup::layout() {
  GameObject* g = gameObject();
  if (!g || !g->hasRect()) return;
  // Inactive or destroyed children take no room, and those without a rectangle are left where they
  // are.
  std::vector<GameObject*> kids;
  for (auto& c : g->children())
    if (c->activeSelf() && !c->destroyed() && c->hasRect()) kids.push_back(c.get());
  if (kids.empty()) return;

  // Work in "along" (the row's direction: right, or down) and "across"
  // (down, or right) from the content box's top-left corner.
  const LocalRect r = g->localRect();
  const float innerW = r.w - padding.left - padding.right;
  const float innerH = r.h - padding.top - padding.bottom;
  const float innerAlong = horizontal_ ? innerW : innerH;
  const float innerAcross = horizontal_ ? innerH : innerW;
  const float alignAlong = horizontal_ ? anchorFractionX(childAlignment) : anchorFractionFromTop(childAlignment);
  const float alignAcross = horizontal_ ? anchorFractionFromTop(childAlignment) : anchorFractionX(childAlignment);
  const bool expandAlong = horizontal_ ? childForceExpandWidth : childForceExpandHeight;
  const bool expandAcross = horizontal_ ? childForceExpandHeight : childForceExpandWidth;
  // Lines of at most maxPerLine children (one line when 0), stacked across
  // with the same spacing; the stack is aligned as a single line would be.
  const size_t per = maxPerLine > 0 ? static_cast<size_t>(maxPerLine) : kids.size();
  // The number of children in the fullest line. With five children and three per line it is 3, so
  // a last line of two keeps the same share for each child.
  const float n = static_cast<float>(std::min(per, kids.size()));

  if (controlChildSize && (expandAlong || expandAcross)) {
    // With 320 along, spacing 10 and n of 3, each child gets (320 - 20) / 3 = 100. Spacing wider
    // than the box gives 0, not a negative size.
    const float share = std::max(0.0f, (innerAlong - spacing * (n - 1)) / n);
    for (GameObject* k : kids) {
      Vec2 s = k->size();
      float& along = horizontal_ ? s.x : s.y;
      float& across = horizontal_ ? s.y : s.x;
      if (expandAlong) along = share;
      if (expandAcross) across = std::max(0.0f, innerAcross);
      k->setSize(s);
    }
  }

  auto acrossOf = [&](GameObject* k) { return horizontal_ ? k->size().y : k->size().x; };
  std::vector<std::vector<GameObject*>> lines;
  for (size_t i = 0; i < kids.size(); i += per)
    lines.emplace_back(kids.begin() + static_cast<std::ptrdiff_t>(i),
                       kids.begin() + static_cast<std::ptrdiff_t>(std::min(i + per, kids.size())));
  std::vector<float> thickness;
  // There is at least one line here, since an empty list returned earlier, so the unsigned
  // subtraction cannot wrap.
  float stack = spacing * static_cast<float>(lines.size() - 1);
  for (auto& line : lines) {
    float t = 0;
    for (GameObject* k : line) t = std::max(t, acrossOf(k));
    // A line is as thick as its largest child across.
    thickness.push_back(t);
    stack += t;
  }
  // With 200 across, a stack of 120 and a fraction of 0.5, the first line starts at 40. A stack
  // larger than the box gives a negative start unless the fraction is 0.
  float lineStart = (innerAcross - stack) * alignAcross;

  for (size_t li = 0; li < lines.size(); ++li) {
    const auto& line = lines[li];
    const float count = static_cast<float>(line.size());
    float total = spacing * (count - 1);
    for (GameObject* k : line) total += horizontal_ ? k->size().x : k->size().y;
    const float room = innerAlong - total;
    // Forced to expand, each child gets an equal share of the free room and
    // sits in its slot by the alignment; otherwise the line as a whole is
    // aligned (and overflows on the far side, or both sides when centred).
    const float slotExtra = expandAlong && room > 0 ? room / count : 0;
    // Take two children of 40 with spacing 10 in 150: total is 90 and room 60. Expanded, each slot
    // gains 30, and at a fraction of 0.5 the leading edges are 15 and 95. Otherwise the line
    // starts at 30 and the edges are 30 and 80.
    float cursor = expandAlong && room > 0 ? 0 : room * alignAlong;

    for (GameObject* k : line) {
      const Vec2 s = k->size();
      const float along = horizontal_ ? s.x : s.y;
      const float a = cursor + slotExtra * alignAlong;  // child's leading edge
      // A child thinner than its line is aligned within the line's thickness by the same fraction.
      const float c = lineStart + (thickness[li] - acrossOf(k)) * alignAcross;
      cursor += along + slotExtra + spacing;

      // Back to the group's local units (y up), then to the child's pivot.
      const float left = r.x + padding.left + (horizontal_ ? a : c);
      const float top = r.y + r.h - padding.top - (horizontal_ ? c : a);
      const Vec2 pivot = k->rectTransform().pivot;
      const Vec3 now = k->localPosition();
      // The position is that of the pivot: a left edge at 10, a width of 40 and a pivot of 0.5
      // give x = 30. Vertically the pivot counts from the bottom edge, hence top - s.y. Depth is
      // kept.
      k->setLocalPosition({left + pivot.x * s.x, top - s.y + pivot.y * s.y, now.z});
    }
    lineStart += thickness[li] + spacing;
  }
}

// Does nothing without an engine. Objects inactive through a parent are passed over, and an object
// with several groups runs each enabled one in turn.
void LayoutGroup::layoutAll() {
  if (!Engine::exists()) return;
  Engine::current().visit([](GameObject& o) {
    if (o.destroyed() || !o.activeInHierarchy()) return;
    for (auto* g : o.getComponents<LayoutGroup>())
      if (g->enabled() && !g->destroyed()) g->layout();
  });
}

}  // namespace pf
