// Layout groups place active children in sibling order by their own sizes,
// from the padding, with the spacing between, whatever their anchors.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/ui/layout_group.hpp"
#include "ui_fixture.hpp"

namespace pf::test {
namespace {

struct Edges {
  float left, top;
  // To a thousandth: pivots like 0.9 are not exact in binary.
  bool operator==(const Edges& o) const { return std::fabs(left - o.left) < 1e-3f && std::fabs(top - o.top) < 1e-3f; }
};
std::ostream& operator<<(std::ostream& os, const Edges& e) { return os << "(" << e.left << ", " << e.top << ")"; }

// A child's left and top edges in its parent's units.
Edges edges(const GameObject* o) {
  const LocalRect r = o->localRect();
  const Vec3 p = o->localPosition();
  return {p.x + r.x, p.y + r.y + r.h};
}

class UiLayout : public UiTest {
 protected:
  // A group "Grid" of the given type, size and settings (JSON members) with
  // these children.
  void loadGroup(const std::string& type, Vec2 size, const std::string& settings, const std::string& children) {
    loadCanvas(R"({"name": "Grid", "rect": {"pos": [30, -40], "size": [)" + std::to_string(size.x) + ", " +
               std::to_string(size.y) + R"(]}, "components": [{"type": ")" + type + "\"" +
               (settings.empty() ? "" : ", " + settings) + R"(}], "children": [)" + children + "]}");
  }
  static std::string child(const std::string& name, float w, float h, const std::string& more = "") {
    return R"({"name": ")" + name + R"(", "rect": {"size": [)" + std::to_string(w) + ", " + std::to_string(h) + "]" +
           more + "}}";
  }
  Edges edgesOf(const std::string& name) { return edges(at("Canvas/Grid/" + name)); }

  // Three children of different sizes and anchors, and a switched-off one
  // between them that takes no room. B hangs from the top-left corner; D
  // stretches over the group's height, 170 short of it.
  std::string mixedChildren() {
    return child("A", 100, 50) + "," + child("B", 80, 40, R"(, "anchor": [0, 1], "pivot": [0, 1])") + "," +
           R"({"name": "C", "active": false, "rect": {"size": [500, 500]}},)" +
           child("D", 60, -170, R"(, "anchorMin": [0.5, 0], "anchorMax": [0.5, 1], "pivot": [0.2, 0.9])");
  }
};

TEST_F(UiLayout, HorizontalRowFromThePaddingWithSpacing) {
  loadGroup("HorizontalLayoutGroup", {600, 200},
            R"("spacing": 20, "padding": {"left": 10, "right": 4, "top": 5, "bottom": 3}, "childAlignment": "UpperLeft")",
            mixedChildren());
  frames(1);
  EXPECT_EQ(edgesOf("A"), (Edges{-290, 95}));
  EXPECT_EQ(edgesOf("B"), (Edges{-170, 95}));
  EXPECT_EQ(edgesOf("D"), (Edges{-70, 95}));
  EXPECT_EQ(at("Canvas/Grid/D")->size(), (Vec2{60, 30}));  // sizes are left alone

  // The game changes the spacing at run time.
  at("Canvas/Grid")->getComponent<HorizontalLayoutGroup>()->spacing = 9;
  frames(1);
  EXPECT_EQ(edgesOf("B"), (Edges{-181, 95}));
  EXPECT_EQ(edgesOf("D"), (Edges{-92, 95}));
}

// Five children, three a line: the second line starts under the first, both
// aligned as one block, the short line centred on its own.
TEST_F(UiLayout, RowsBreakIntoLinesOfAtMostMaxPerLine) {
  loadGroup("HorizontalLayoutGroup", {400, 300}, R"("spacing": 10, "maxPerLine": 3, "childAlignment": "MiddleCenter")",
            child("A", 100, 100) + "," + child("B", 100, 100) + "," + child("C", 100, 100) + "," +
                child("D", 100, 60) + "," + child("E", 100, 100));
  frames(1);
  // Lines 100 and 100 high with 10 between: the block's top is 105 above the middle.
  EXPECT_EQ(edgesOf("A"), (Edges{-160, 105}));
  EXPECT_EQ(edgesOf("C"), (Edges{60, 105}));
  EXPECT_EQ(edgesOf("D"), (Edges{-105, -25}));  // 60 high, centred in its 100-high line
  EXPECT_EQ(edgesOf("E"), (Edges{5, -5}));
}

TEST_F(UiLayout, VerticalColumnFromThePaddingWithSpacing) {
  loadGroup("VerticalLayoutGroup", {200, 600},
            R"("spacing": 20, "padding": {"left": 5, "right": 7, "top": 10, "bottom": 2}, "childAlignment": 0)",
            mixedChildren());
  frames(1);
  EXPECT_EQ(edgesOf("A"), (Edges{-95, 290}));
  EXPECT_EQ(edgesOf("B"), (Edges{-95, 220}));
  // D stretches over the column's height: 600 - 170.
  EXPECT_EQ(at("Canvas/Grid/D")->size(), (Vec2{60, 430}));
  EXPECT_EQ(edgesOf("D"), (Edges{-95, 160}));

  at("Canvas/Grid")->getComponent<VerticalLayoutGroup>()->setSpacing(0);
  frames(1);
  EXPECT_EQ(edgesOf("B"), (Edges{-95, 240}));
  EXPECT_EQ(edgesOf("D"), (Edges{-95, 200}));
}

TEST_F(UiLayout, AlignmentAndExpansion) {
  struct Case {
    const char* type;
    Vec2 size;
    std::string settings;
    Edges a, b;
    Vec2 sizeA;
  } cases[] = {
      {"HorizontalLayoutGroup", {600, 200}, R"("childAlignment": "UpperLeft")", {-300, 100}, {-190, 100}, {100, 50}},
      {"HorizontalLayoutGroup", {600, 200}, R"("childAlignment": "MiddleCenter")", {-105, 25}, {5, 15}, {100, 50}},
      {"HorizontalLayoutGroup", {600, 200}, R"("childAlignment": "LowerRight")", {90, -50}, {200, -70}, {100, 50}},
      // Forced to expand, each child is aligned in an equal share of the room.
      {"HorizontalLayoutGroup", {600, 200}, R"("childAlignment": "UpperLeft", "childForceExpandWidth": true)",
       {-300, 100}, {5, 100}, {100, 50}},
      {"HorizontalLayoutGroup", {600, 200}, R"("childAlignment": "MiddleCenter", "childForceExpandWidth": true)",
       {-202.5f, 25}, {102.5f, 15}, {100, 50}},
      // Sizing the children: they share the row and fill its height.
      {"HorizontalLayoutGroup", {600, 200},
       R"("controlChildSize": true, "childForceExpandWidth": true, "childForceExpandHeight": true)", {-300, 100},
       {5, 100}, {295, 200}},
      {"VerticalLayoutGroup", {200, 600}, R"("childAlignment": "MiddleCenter")", {-50, 45}, {-50, -15}, {100, 50}},
      {"VerticalLayoutGroup", {200, 600}, R"("childAlignment": "UpperRight")", {0, 300}, {0, 240}, {100, 50}},
  };
  for (const Case& c : cases) {
    loadGroup(c.type, c.size, R"("spacing": 10, )" + c.settings, child("A", 100, 50) + "," + child("B", 100, 30));
    frames(1);
    EXPECT_EQ(edgesOf("A"), c.a) << c.type << " " << c.settings;
    EXPECT_EQ(edgesOf("B"), c.b) << c.type << " " << c.settings;
    EXPECT_EQ(at("Canvas/Grid/A")->size(), c.sizeA) << c.type << " " << c.settings;
  }
}

TEST_F(UiLayout, ChildrenReplacedWithinAFrameAreLaidOutAtOnce) {
  loadGroup("HorizontalLayoutGroup", {600, 200}, R"("spacing": 10)", child("A", 100, 50) + "," + child("B", 100, 50));
  frames(1);
  GameObject* grid = at("Canvas/Grid");
  pf::destroy(grid->childByName("A"));  // gone at the end of the frame
  GameObject* fresh = engine->createObject("New", grid, true);
  fresh->setSize({50, 50});
  grid->getComponent<HorizontalLayoutGroup>()->layout();
  EXPECT_EQ(edgesOf("B"), (Edges{-300, 100}));
  EXPECT_EQ(edges(fresh), (Edges{-190, 100}));

  // The hook for a caller that lays out the whole scene before drawing.
  GameObject* third = engine->createObject("Third", grid, true);
  third->setSize({20, 20});
  LayoutGroup::layoutAll();
  EXPECT_EQ(edges(third), (Edges{-130, 100}));
}

TEST_F(UiLayout, ScaledChildKeepsItsSlot) {
  loadGroup("HorizontalLayoutGroup", {600, 200}, R"("spacing": 10)", child("A", 100, 50) + "," + child("B", 100, 50));
  at("Canvas/Grid/A")->setLocalScale({1.5f, 1.5f, 1});  // a thumbnail's punch
  frames(1);
  EXPECT_EQ(edgesOf("B"), (Edges{-190, 100}));
}

}  // namespace
}  // namespace pf::test
