/*
 * Checks when component callbacks run: on activation, within a frame, after an exception, across a
 * scene load and through messages. Components and frame parts append strings to one shared
 * journal, which the tests compare with the expected sequence after running some frames. Set-up
 * empties the journal, and tests empty it again where only later events matter. A component type
 * has to be registered before a scene that names it is loaded.
 */
#include <gtest/gtest.h>

#include "platform/core/bind.hpp"
#include "platform/tween/tween.hpp"
#include "support/engine_fixture.hpp"
#include "support/recorder.hpp"

namespace pf::test {
namespace {

using Strings = std::vector<std::string>;

class Lifecycle : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    registerTestTypes();
    journal().clear();
  }
};

TEST_F(Lifecycle, WakeEnableStartUpdateDisableDestroyInOrder) {
  loadScene(R"({"objects": [
    {"name": "A", "components": [{"type": "Recorder", "label": "a"}]},
    {"name": "B", "active": false, "components": [{"type": "Recorder", "label": "b"}],
     "children": [{"name": "C", "components": [{"type": "Recorder", "label": "c"}]}]}
  ]})");
  EXPECT_EQ(journal(), (Strings{"a:awake", "a:enable"}));  // inactive objects wait
  frames(1);
  // Start waits for the first frame although awake and enable ran at load. This recorder does not
  // set logUpdates, so start stays the last entry.
  EXPECT_EQ(journal().back(), "a:start");
  journal().clear();

  GameObject* b = engine->scenes().active()->roots()[1].get();
  b->setActive(true);
  // Each object finishes awake and enable before its child begins, and this happens inside
  // setActive, with no frame needed.
  EXPECT_EQ(journal(), (Strings{"b:awake", "b:enable", "c:awake", "c:enable"}));
  journal().clear();
  frames(1);
  EXPECT_EQ(journal(), (Strings{"b:start", "c:start"}));
  journal().clear();

  b->setActive(false);
  EXPECT_EQ(journal(), (Strings{"b:disable", "c:disable"}));
  journal().clear();
  destroy(b);
  EXPECT_TRUE(journal().empty());  // destruction waits for the end of the frame
  frames(1);
  // No second disable is written, because both were already disabled when the object was switched
  // off.
  EXPECT_EQ(journal(), (Strings{"b:destroy", "c:destroy"}));
}

TEST_F(Lifecycle, DisabledComponentGetsNoUpdateAndStartsWhenEnabled) {
  loadScene(R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "label": "a", "enabled": false, "logUpdates": true}]}]})");
  auto* r = engine->scenes().active()->roots()[0]->getComponent<Recorder>();
  frames(2);
  // A disabled component on an active object still wakes, but two frames pass without enable,
  // start or update.
  EXPECT_EQ(journal(), (Strings{"a:awake"}));
  r->setEnabled(true);
  frames(1);
  EXPECT_EQ(journal(), (Strings{"a:awake", "a:enable", "a:start", "a:update"}));
}

// Queues work for several later phases from a single update and then destroys itself, so one frame
// shows the order of them all.
class Orderer : public Component {
 public:
  void update() override {
    // Keeps the work to one round even if update is called again.
    if (done) return;
    done = true;
    journal().push_back("update");
    invoke("Call", 0);  // due at once: runs in this frame's call phase
    tween::delayedCall(gameObject(), 0, [] { journal().push_back("tween"); });
    startRoutine(AtEnd());
    // Requested while the call, tween and routine are still pending; they run all the same,
    // because destruction waits for the end of the frame.
    destroy(this);
  }
  void Call() { journal().push_back("call"); }
  Routine AtEnd() {
    // Suspends here during the update phase and resumes after the contacts and before the render.
    co_await EndOfFrame();
    journal().push_back("end of frame");
  }
  void onDestroy() override { journal().push_back("destroy"); }
  bool done = false;
  // invoke looks the method up by its string, so the name bound here must match the one used in
  // update.
  template <class B>
  static void Bind(B& b) { b.method("Call", &Orderer::Call); }
};

TEST_F(Lifecycle, FrameRunsItsPhasesInOrder) {
  registerType<Orderer>("Orderer");
  loadScene(R"({"objects": [{"name": "A", "components": [{"type": "Orderer"}]}]})");
  CallPart input([] { journal().push_back("input"); });
  CallPart contacts([] { journal().push_back("contacts"); });
  CallPart render([] { journal().push_back("render"); });
  // The frame holds plain pointers to these locals, so they must stay alive while frames run.
  // Places not set here keep what they had, which is why the tween still runs.
  engine->frame.input = &input;
  engine->frame.contacts = &contacts;
  engine->frame.render = &render;
  frames(1);
  // destruction takes effect at the end of the frame, after everything else
  EXPECT_EQ(journal(), (Strings{"input", "update", "call", "tween", "contacts", "end of frame", "render", "destroy"}));
}

TEST_F(Lifecycle, EveryPlaceOfTheFrameRunsOnceInItsTurn) {
  registerType<Orderer>("Orderer");
  loadScene(R"({"objects": [{"name": "A", "components": [{"type": "Orderer"}]}]})");
  auto note = [](const char* what) { return CallPart([what] { journal().push_back(what); }); };
  CallPart ads = note("ad events"), ui = note("ui thread results"), input = note("input"), contacts = note("contacts"),
           render = note("render"), sound = note("sound"), overlays = note("overlays");
  // Assigning the whole struct replaces every place, so the tween part must be passed in again or
  // "tween" would drop out of the journal.
  engine->frame = {.adEvents = &ads, .uiThreadResults = &ui, .input = &input, .tweens = &Tweens::current(),
                   .contacts = &contacts, .render = &render, .sound = &sound, .overlays = &overlays};
  frames(1);
  // Destruction falls after the render but before sound and overlays, which the shorter test above
  // cannot show.
  EXPECT_EQ(journal(), (Strings{"ad events", "ui thread results", "input", "update", "call", "tween", "contacts",
                                "end of frame", "render", "destroy", "sound", "overlays"}));
}

class Thrower : public Component {
 public:
  void update() override {
    // Counted before the throw, so the number tells how often update was entered.
    ++updates;
    throw std::runtime_error("broken");
  }
  int updates = 0;
  template <class B>
  static void Bind(B&) {}
};

TEST_F(Lifecycle, ExceptionIsLoggedAndTheFrameGoesOn) {
  registerType<Thrower>("Thrower");
  loadScene(R"({"objects": [{"name": "T", "components": [{"type": "Thrower"}, {"type": "Recorder", "label": "after", "logUpdates": true}]}]})");
  frames(2);
  auto* t = engine->scenes().active()->roots()[0]->getComponent<Thrower>();
  // A throw does not switch the component off: it is called again in the second frame.
  EXPECT_EQ(t->updates, 2);
  // This recorder comes after the thrower on the same object, so both of its updates ran in frames
  // where an exception had just been caught.
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "after:update"), 2);
  EXPECT_TRUE(Log::contains("Exception in Thrower.update on T: broken"));
}

TEST_F(Lifecycle, PersistentObjectSurvivesSceneLoad) {
  loadScene(R"({"objects": [{"name": "Keep", "components": [{"type": "Recorder", "label": "k"}]},
                            {"name": "Drop", "components": [{"type": "Recorder", "label": "d"}]}]})");
  GameObject* keep = engine->find("Keep");
  engine->makePersistent(keep);
  journal().clear();
  loadScene(R"({"objects": [{"name": "New"}]})", "Other");
  // Nothing from "k" appears: the kept object is neither disabled nor woken again by the load.
  EXPECT_EQ(journal(), (Strings{"d:disable", "d:destroy"}));
  EXPECT_EQ(engine->find("Keep"), keep);
  EXPECT_EQ(engine->find("Drop"), nullptr);
  EXPECT_TRUE(keep->persistent());
  EXPECT_EQ(engine->scenes().activeName(), "Other");
}

TEST_F(Lifecycle, MessagesReachEveryComponentWithTheMethodBeforeSendReturns) {
  loadScene(R"({"objects": [{"name": "M", "components": [
      {"type": "Recorder", "label": "one"}, {"type": "Recorder", "label": "two"}]},
      {"name": "N", "components": [{"type": "Recorder", "label": "n"}]}]})");
  journal().clear();
  auto* first = engine->find("M")->getComponent<Recorder>();
  // Sent through one recorder but delivered to both on its object, in component order. The
  // recorder on N gets nothing.
  first->sendMessage("Take", 7);
  first->sendMessage("TakeObject", Ref<GameObject>(engine->find("N")));
  // A name that no component has is passed over and leaves no entry.
  first->sendMessage("NoSuchMethod");
  EXPECT_EQ(journal(), (Strings{"one:Take 7", "two:Take 7", "one:TakeObject N", "two:TakeObject N"}));
}

}  // namespace
}  // namespace pf::test
