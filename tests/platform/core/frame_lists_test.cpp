// The update phase walks only what can be called: components still to start
// and those whose type has an update, in creation order, gated by an active
// flag kept up to date through the hierarchy.
#include <gtest/gtest.h>

#include "platform/core/bind.hpp"
#include "platform/core/component.hpp"
#include "support/engine_fixture.hpp"

namespace pf::test {
namespace {

class Quiet : public Component {
 public:
  // An empty Bind is enough here: nothing is set by name from a scene file, and the missing update
  // is what the type is for.
  static void Bind(TypeBuilder<Quiet>&) {}
};

class Ticking : public Component {
 public:
  int ticks = 0;
  int* tally = nullptr;  // outlives the component
  GameObject* destroyOnUpdate = nullptr;
  void update() override {
    ++ticks;
    // Counted outside the component as well, so the number can still be read after the component
    // has been destroyed.
    if (tally) ++*tally;
    // The request comes from inside the update phase, so the target's own update may still lie
    // ahead in the same walk.
    if (destroyOnUpdate) destroy(destroyOnUpdate);
  }
  static void Bind(TypeBuilder<Ticking>&) {}
};

// Overrides nothing itself, so it shows that an update inherited from a base counts as having one.
class TickingChild : public Ticking {};

class FrameLists : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    registerType<Quiet>("FrameListsQuiet");
    registerType<Ticking>("FrameListsTicking");
    loadScene(R"({"objects": [{"name": "R", "children": [{"name": "P", "children": [{"name": "C"}]}]},
                              {"name": "Off", "active": false}]})");
  }
  // What the cached flag must always equal: every parent active.
  static bool walked(const GameObject* o) {
    // Starts at the object itself, so its own flag counts as well as those above it.
    for (; o; o = o->parent())
      if (!o->activeSelf()) return false;
    return true;
  }
};

TEST_F(FrameLists, OnlyTypesWithAnUpdateAreCalled) {
  GameObject* c = engine->find("C");
  struct Case {
    const char* what;
    Component* made;
    bool calls;
  };
  for (const Case& k : {Case{"no update", c->addComponent<Quiet>(), false},
                        Case{"own update", c->addComponent<Ticking>(), true},
                        Case{"a base's update", c->addComponent<TickingChild>(), true},
                        Case{"by name, no update", c->addComponent("FrameListsQuiet"), false},
                        Case{"by name, own update", c->addComponent("FrameListsTicking"), true}}) {
    ASSERT_NE(k.made, nullptr) << k.what;
    // Asked before any frame has run: the answer must be known as soon as the component is added,
    // by type or by name.
    EXPECT_EQ(k.made->hasUpdateInternal(), k.calls) << k.what;
  }
  frames(3);
  // Three frames give exactly 3 ticks, so a new component is started and updated within its first
  // frame.
  for (auto* t : c->getComponents<Ticking>()) EXPECT_EQ(t->ticks, 3);
}

TEST_F(FrameLists, UpdatesFollowActivationAndParentsThroughTheHierarchy) {
  GameObject* r = engine->find("R");
  GameObject* p = engine->find("P");
  GameObject* c = engine->find("C");
  // Taken by position, since a lookup by name does not return inactive objects.
  GameObject* off = engine->scenes().active()->roots()[1].get();
  auto* t = c->addComponent<Ticking>();
  frames(1);
  struct Step {
    const char* what;
    std::function<void()> act;
    bool ticks;
  };
  // The steps build on each other: each begins with the tree the one before left. "R on, itself
  // still off" expects no tick only because c was switched off a step earlier.
  const std::vector<Step> steps = {
      {"parent off", [&] { p->setActive(false); }, false},
      {"parent on", [&] { p->setActive(true); }, true},
      {"under an inactive root", [&] { c->setParent(off); }, false},
      {"that root on", [&] { off->setActive(true); }, true},
      {"that root off again", [&] { off->setActive(false); }, false},
      {"back under R", [&] { c->setParent(r); }, true},
      {"R off", [&] { r->setActive(false); }, false},
      {"itself off while R is off", [&] { c->setActive(false); }, false},
      {"R on, itself still off", [&] { r->setActive(true); }, false},
      {"itself on", [&] { c->setActive(true); }, true},
      {"a root of its own", [&] { c->setParent(nullptr); }, true},
  };
  for (const Step& s : steps) {
    s.act();
    const int before = t->ticks;
    frames(1);
    EXPECT_EQ(t->ticks - before, s.ticks ? 1 : 0) << s.what;
    // All four objects are compared, not just the one the step touched, so a flag left stale
    // elsewhere in the tree shows up too.
    for (GameObject* o : {r, p, c, off}) EXPECT_EQ(o->activeInHierarchy(), walked(o)) << s.what << ": " << o->name();
  }
}

TEST_F(FrameLists, DestroyedMidFrameIsNotCalledAndGoesAtTheEndOfTheFrame) {
  GameObject* p = engine->find("P");
  GameObject* c = engine->find("C");
  // Added before the one on C, so its update comes first and can destroy C while C's update is
  // still pending in that frame.
  auto* first = p->addComponent<Ticking>();
  auto* second = c->addComponent<Ticking>();
  int secondTicks = 0;
  second->tally = &secondTicks;
  Ref<Component> secondRef = second;
  GameObject* late = engine->createObject("Late", engine->find("R"));
  Ref<Component> lateRef = late->addComponent<Ticking>();
  late->setActive(false);  // never starts
  frames(1);
  EXPECT_EQ(secondTicks, 1);

  first->destroyOnUpdate = c;  // earlier in creation order: the later one is skipped
  frames(1);
  EXPECT_EQ(secondTicks, 1);
  EXPECT_FALSE(secondRef);  // gone with the frame that destroyed it
  // C no longer exists, so the pointer must be dropped before the next update uses it again.
  first->destroyOnUpdate = nullptr;
  EXPECT_TRUE(lateRef);
  destroy(late);
  frames(1);
  EXPECT_FALSE(lateRef);
  // One tick for each of the three frames: removing other components does not make the walk skip
  // or repeat this one.
  EXPECT_EQ(first->ticks, 3);
}

}  // namespace
}  // namespace pf::test
