/*
 * Checks how game objects turn rect, anchor, scale and rotation settings into positions, and how
 * the object tree, references and the underlying transform behave. Most tests share a canvas of
 * 768 by 1024 units scaled by 0.01, whose children differ in rotation, scale and anchoring, so
 * that moving between them needs real conversion. Others build small trees of their own where the
 * expected numbers can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "platform/core/component.hpp"
#include "support/engine_fixture.hpp"

namespace pf::test {
namespace {

class Objects : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    loadScene(R"({"objects": [
      {"name": "Canvas", "rect": {"size": [768, 1024]}, "scale": 0.01, "children": [
        {"name": "Left", "rect": {"pos": [-200, 0], "size": [100, 100]}, "rotation": 90, "scale": 2},
        {"name": "Right", "rect": {"pos": [200, 100], "size": [100, 100]}},
        {"name": "Corner", "rect": {"anchor": [0, 1], "pivot": [0, 1], "pos": [10, -10], "size": [50, 50]}},
        {"name": "Stretch", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [-20, -20]}}]}]})");
    left = engine->find("Left");
    right = engine->find("Right");
  }
  GameObject* left = nullptr;
  GameObject* right = nullptr;
};

TEST_F(Objects, ReparentKeepsWorldPlacement) {
  GameObject* child = engine->createObject("Child", right, true);
  child->setAnchoredPosition({0, 0});
  const Vec3 world = child->position();
  // Moves from an unrotated parent to one turned by 90 degrees and scaled by 2, so position,
  // rotation and scale must all be recomputed to hold the world placement.
  child->setParent(left, true);
  EXPECT_NEAR(child->position().x, world.x, 1e-5f);
  EXPECT_NEAR(child->position().y, world.y, 1e-5f);
  EXPECT_NEAR(child->lossyScale().x, 0.01f, 1e-6f);  // parent's 2× undone
  // Left's world scale is 0.01 * 2 = 0.02, and keeping 0.01 in the world needs a local scale of
  // 0.01 / 0.02 = 0.5.
  EXPECT_NEAR(child->localScale().x, 0.5f, 1e-5f);
  // The angle may come back as a full turn rather than 0; the remainder treats 0 and 360 alike.
  EXPECT_NEAR(std::fmod(child->eulerAngles().z, 360.0f), 0.0f, 1e-3f);
  child->setParent(right, false);  // keeps local values instead
  EXPECT_NEAR(child->localScale().x, 0.5f, 1e-5f);
}

TEST_F(Objects, AnchorsPivotAndStretch) {
  // The canvas pivot is central, so its top-left corner is at (-384, 512) in local units, and the
  // offset (10, -10) gives (-374, 502).
  GameObject* corner = engine->find("Corner");
  // top-left anchored: pivot sits 10 right and 10 down from the canvas corner
  EXPECT_EQ(corner->localPosition(), (Vec3{-384 + 10, 512 - 10, 0}));
  GameObject* stretch = engine->find("Stretch");
  // Size is the span between the anchors plus the size delta: 768 - 20 = 748 and 1024 - 20 = 1004.
  EXPECT_EQ(stretch->size(), (Vec2{748, 1004}));
  stretch->setSize({700, 900});
  // The same sum solved for the delta: 700 - 768 = -68 and 900 - 1024 = -124.
  EXPECT_EQ(stretch->rectTransform().sizeDelta, (Vec2{-68, -124}));
  corner->setLocalPosition({0, 0, 5});
  // Measured from the anchor at (-384, 512), local (0, 0) is (384, -512). The depth of 5 has no
  // part in it.
  EXPECT_EQ(corner->anchoredPosition(), (Vec2{384, -512}));
}

TEST_F(Objects, StretchedChildOfAnOffCentrePivotSitsOnItsAnchors) {
  loadScene(R"({"objects": [{"name": "Logo", "rect": {"pivot": [0, 0], "size": [200, 100]}, "children": [
      {"name": "Eyes", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}}]}]})", "Pivot");
  GameObject* eyes = engine->find("Eyes");
  EXPECT_EQ(eyes->anchoredPosition(), (Vec2{0, 0}));
  // With the pivot at its corner the logo spans 0 to 200 by 0 to 100, so a centred child has a
  // local position although its anchored position is zero.
  EXPECT_EQ(eyes->localPosition(), (Vec3{100, 50, 0}));  // the centre of the logo's rectangle
}

TEST_F(Objects, LocalPositionRoundTripsWhereverTheAnchorsSit) {
  struct Case {
    const char* what;
    Vec2 parentPivot, anchorMin, anchorMax;
    Vec2 reference;  // the anchor point in the parent's units (parent 200 x 100)
  };
  // The reference is the middle of the anchors minus the parent's pivot, times the parent's size.
  // For the top edge that is (0.5 - 0.5) * 200 = 0 and (1 - 0.5) * 100 = 50, so local (30, -20)
  // becomes anchored (30, -70).
  for (const Case& c : {Case{"centred on a centred parent", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}},
                        Case{"centred on a corner pivot", {0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}},
                        Case{"on the parent's corner pivot", {1, 1}, {1, 1}, {1, 1}, {0, 0}},
                        Case{"top edge of a centred parent", {0.5f, 0.5f}, {0.5f, 1}, {0.5f, 1}, {0, 50}},
                        Case{"stretched across", {0.5f, 0.5f}, {0, 0}, {1, 1}, {0, 0}}}) {
    GameObject* parent = engine->createObject("Parent", nullptr, true);
    parent->rectTransform().pivot = c.parentPivot;
    parent->setSize({200, 100});
    GameObject* child = engine->createObject("Child", parent, true);
    child->rectTransform().anchorMin = c.anchorMin;
    child->rectTransform().anchorMax = c.anchorMax;
    // Set after the pivot, size and anchors, since the expected anchored position is worked out
    // from them.
    child->setLocalPosition({30, -20, 4});
    EXPECT_EQ(child->localPosition(), (Vec3{30, -20, 4})) << c.what;
    EXPECT_EQ(child->anchoredPosition(), (Vec2{30 - c.reference.x, -20 - c.reference.y})) << c.what;
    // Takes effect only at the end of a frame, and none runs in this loop, so the parents pile up.
    // The pointers keep the cases apart, not the shared names.
    destroy(parent);
  }
}

TEST_F(Objects, SiblingOrderAndLookups) {
  GameObject* canvas = engine->find("Canvas");
  EXPECT_EQ(right->siblingIndex(), 1);
  right->setSiblingIndex(0);
  EXPECT_EQ(canvas->child(0), right);
  right->setAsLastSibling();
  EXPECT_EQ(canvas->child(canvas->childCount() - 1), right);
  right->setSiblingIndex(99);  // clamped
  EXPECT_EQ(right->siblingIndex(), canvas->childCount() - 1);
  EXPECT_EQ(canvas->find("Left"), left);
  EXPECT_EQ(left->root(), canvas);
  EXPECT_EQ(left->path(), "Canvas/Left");
  left->setActive(false);
  EXPECT_EQ(engine->find("Left"), nullptr);  // inactive objects are not found by name
  EXPECT_FALSE(left->activeInHierarchy());
  canvas->setActive(false);
  // Switching on a child under an inactive parent changes its own flag only, so the two queries
  // below give different answers.
  left->setActive(true);
  EXPECT_TRUE(left->activeSelf());
  EXPECT_FALSE(left->activeInHierarchy());
}

TEST_F(Objects, RefsEmptyOnceTheObjectIsGone) {
  Ref<GameObject> r(left);
  EXPECT_EQ(r.get(), left);
  destroy(left);
  EXPECT_TRUE(r);  // gone only at the end of the frame
  frames(1);
  EXPECT_FALSE(r);
  EXPECT_EQ(engine->find("Left"), nullptr);
}

TEST_F(Objects, FlatDepthScaleStillMapsBackExactly) {
  // A depth scale of 0 leaves the parent's transform without an ordinary inverse, yet x and y must
  // still convert from world to local. Depth itself cannot be recovered, so only x and y are
  // compared.
  GameObject* flat = engine->createObject("Flat", right, true);
  flat->setLocalScale({1.5f, 2, 0});  // layout code writes a depth scale of 0
  GameObject* child = engine->createObject("Child", left, true);
  const Vec3 world = child->position();
  child->setParent(flat, true);
  EXPECT_NEAR(child->position().x, world.x, 1e-5f);
  EXPECT_NEAR(child->position().y, world.y, 1e-5f);
  // Setting a world position needs the same conversion back through the flat parent as reparenting
  // does.
  child->setPosition({0.3f, 0.4f, 0});
  EXPECT_NEAR(child->position().x, 0.3f, 1e-5f);
  EXPECT_NEAR(child->position().y, 0.4f, 1e-5f);
}

TEST(Affine, DecomposeRoundTrips) {
  for (Vec3 e : {Vec3{0, 0, 30}, Vec3{0, 0, 270}, Vec3{10, 20, 30}}) {
    Affine m = Affine::trs({1, 2, 3}, e, {2, 3, 4});
    Vec3 p, e2, s;
    m.decompose(p, e2, s);
    // The rebuilt transform is compared, not the parts, because different Euler angles can
    // describe one rotation, such as 270 and -90 about z.
    Affine back = Affine::trs(p, e2, s);
    Vec3 probe{0.3f, -0.7f, 1.1f};
    EXPECT_NEAR(back.apply(probe).x, m.apply(probe).x, 1e-4f);
    EXPECT_NEAR(back.apply(probe).y, m.apply(probe).y, 1e-4f);
    EXPECT_NEAR(back.apply(probe).z, m.apply(probe).z, 1e-4f);
    Vec3 q = m.inverse().apply(m.apply(probe));
    EXPECT_NEAR(q.x, probe.x, 1e-4f);
  }
}

}  // namespace
}  // namespace pf::test
