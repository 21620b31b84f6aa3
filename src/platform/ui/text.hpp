#pragma once
// A label on a UI rectangle: its text is drawn inside the rectangle, aligned,
// and broken into lines to fit unless wrap is off.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/render/graphic.hpp"
#include "platform/ui/text_anchor.hpp"

namespace pf {

template <class T>
class TypeBuilder;

class Text : public Component, public Drawable {
 public:
  std::string text;
  float fontSize = 32;  // in the rectangle's own units
  Color color{0.2f, 0.2f, 0.2f, 1};
  bool bold = false;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;
  bool raycastTarget = false;  // labels let the pointer through to their button
  // Run time: multiplies the alpha when drawn (an input field's dimmed hint).
  float alphaScale = 1;

  const std::string& getText() const { return text; }
  void setText(std::string t) { text = std::move(t); }

  Color* graphicColor() override { return &color; }
  // The text's box in local units: the rectangle (a default box without one).
  void localArea(float& x, float& y, float& w, float& h) const;
  void draw(DrawContext& ctx) override;
  bool screenQuad(const DrawContext& ctx, Corners& out) const override;
  bool raycastable() const override { return raycastTarget; }

  static void Bind(TypeBuilder<Text>& b);
};

}  // namespace pf
