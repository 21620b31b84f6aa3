#pragma once
// Rows and columns: a layout group places its active children one after the
// other inside its rectangle, in sibling order, by their own sizes.
//
// Placing goes through each child's anchors and pivot (its local position in
// the group's rectangle), so stretched or corner-anchored children land in
// the same place as centred ones. Child scale and rotation are left out, so a
// child that pulses or wobbles does not push its neighbours.
//
// The layout runs when the group is enabled and every frame in update();
// layout() does it at once (after adding children in the same frame).
#include "platform/core/component.hpp"
#include "platform/ui/text_anchor.hpp"

namespace pf {

template <class T>
class TypeBuilder;

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
 public:
  float spacing = 0;  // between neighbours, in the group's units
  Padding padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  // Size the children: along the row, share it out equally when forced to
  // expand; across it, fill it when forced to expand.
  bool controlChildSize = false;
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;
  // At most this many children a line; more start a new line beside it
  // (below a row, right of a column). 0: all in one line.
  int maxPerLine = 0;

  void setSpacing(float s) { spacing = s; }
  void layout();
  // Lays out every active group of the loaded scene, outer groups first
  // (for a caller that wants it just before drawing).
  static void layoutAll();

  void onEnable() override { layout(); }
  void update() override { layout(); }

 protected:
  explicit LayoutGroup(bool horizontal) : horizontal_(horizontal) {}

 private:
  bool horizontal_;
};

class HorizontalLayoutGroup : public LayoutGroup {
 public:
  HorizontalLayoutGroup() : LayoutGroup(true) {}
  static void Bind(TypeBuilder<HorizontalLayoutGroup>& b);
};

class VerticalLayoutGroup : public LayoutGroup {
 public:
  VerticalLayoutGroup() : LayoutGroup(false) {}
  static void Bind(TypeBuilder<VerticalLayoutGroup>& b);
};

}  // namespace pf
