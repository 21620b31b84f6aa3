/*
 * Drives the Animator component through small JSON scenes and checks what one clip does to the
 * objects it names: poses, wrapping, timed events, switching off, speed and load errors. The
 * fixture's loader builds one object, "Logo", from a component list and optional children, keeps
 * it in a member and returns its Animator. A test then moves the engine clock in exact
 * eighth-second frames or in one big step, and reads the transforms, the animator's state and the
 * shared journal the recorders write to. Types must be registered before a scene naming them is
 * loaded, which the set-up takes care of.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/bind.hpp"
#include "platform/core/component.hpp"
#include "platform/tween/animator.hpp"
#include "support/engine_fixture.hpp"
#include "support/recorder.hpp"

namespace pf::test {
namespace {

// A tinted thing, standing in for an image.
class AnimTint : public Component {
 public:
  Color color;
  // Points at the component's own field, so the value of an "alpha" track can be read back from
  // color.a.
  Color* graphicColor() override { return &color; }
  static void Bind(TypeBuilder<AnimTint>& b) { b.field("color", &AnimTint::color); }
};

constexpr float kDt = 0.125f;  // exact in binary, so clip times land on the probes

class AnimatorTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    registerAnimationTypes();
    registerTestTypes();
    registerType<AnimTint>("AnimTint");
    // The journal is shared state, so it starts empty here and calls() sees nothing from before
    // the test's own scene.
    journal().clear();
  }
  // Loads one object "Logo" carrying components (a JSON list) and children.
  Animator* loadLogo(const std::string& components, const std::string& children = "[]") {
    // The two arguments are spliced in as raw JSON, so each must be a complete list; the default
    // "[]" gives an object without children.
    loadScene(R"({"objects": [{"name": "Logo", "components": )" + components + R"(, "children": )" + children +
              "}]}");
    // Stored before the lookup of the Animator because the tests read the pose through it. A
    // failed load yields null, so the tests assert on the result before they touch logo.
    logo = engine->find("Logo");
    return logo ? logo->getComponent<Animator>() : nullptr;
  }
  // The event calls that reached the recorders, in order.
  static std::vector<std::string> calls() {
    std::vector<std::string> out;
    // ":Take" also matches TakeText, so two patterns cover the three methods the clips call; other
    // journal lines are left out and cannot upset the exact comparisons.
    for (auto& line : journal())
      if (line.find(":Take") != std::string::npos || line.find(":Ping") != std::string::npos) out.push_back(line);
    return out;
  }
  // Adding 0.5 before the cast rounds to the nearest whole frame: 2.25 s is 18 frames, and a
  // difference of 0 gives 0.5, which truncates to no frame at all.
  void framesOf(float seconds) { frames(static_cast<int>(seconds / kDt + 0.5f), kDt); }

  GameObject* logo = nullptr;
};

// A two-second clip over the object, a child and a grandchild.
const char* kPoseClip = R"([{"type": "Animator", "defaultClip": "Pose", "clips": [{
  "name": "Pose", "length": 2,
  "tracks": [
    {"path": "", "property": "position.x", "curve": {"linear": [0, 0, 2, 4]}},
    {"path": "Face", "property": "scale", "curve": [
      {"time": 0, "value": 1, "outTangent": 2}, {"time": 1, "value": 2}, {"time": 2, "value": 1}]},
    {"path": "Face", "property": "rotation.z", "curve": {"linear": [0, 0, 2, 90]}},
    {"path": "Face", "property": "alpha", "curve": [{"time": 0, "value": 1}, {"time": 2, "value": 0}]},
    {"path": "Face/Eyes", "property": "active", "curve": [
      {"time": 0, "value": 0}, {"time": 1, "value": 0}, {"time": 1, "value": 1}]}
  ]}]}])";
const char* kPoseChildren = R"([{"name": "Face", "rotation": [10, 0, 0], "components": [{"type": "AnimTint"}],
  "children": [{"name": "Eyes", "active": false}]}])";

// Worked example for the scale at 0.25 s, between keys 1 and 2 with an out tangent of 2: 0.84375·1
// + 0.140625·1·2 + 0.15625·2 + 0 = 1.4375. Alpha spans 2 s, so at 0.25 s it is an eighth of the
// way: 1 - (3·0.125² - 2·0.125³) = 0.95703125.
TEST_F(AnimatorTest, SamplesLinearAndHermiteKeysOnTheObjectAndItsChildren) {
  Animator* a = loadLogo(kPoseClip, kPoseChildren);
  ASSERT_NE(a, nullptr);
  GameObject* face = logo->find("Face");
  GameObject* eyes = logo->find("Face/Eyes");
  AnimTint* tint = face->getComponent<AnimTint>();
  struct Probe {
    float t, x, scale, rotation, alpha;
    bool eyesOn;
  };
  // Hermite: h00·v0 + h10·dt·out0 + h01·v1 + h11·dt·in1; alpha eases 1 → 0 with flat tangents.
  const Probe probes[] = {
      {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, false},  // the first pose shows before any frame
      {0.25f, 0.5f, 1.4375f, 11.25f, 0.95703125f, false},
      {0.5f, 1.0f, 1.75f, 22.5f, 0.84375f, false},
      {1.0f, 2.0f, 2.0f, 45.0f, 0.5f, true},
      {1.5f, 3.0f, 1.5f, 67.5f, 0.15625f, true},
      {2.0f, 4.0f, 1.0f, 90.0f, 0.0f, true},
      {3.0f, 4.0f, 1.0f, 90.0f, 0.0f, true},  // held at the end
  };
  for (const Probe& p : probes) {
    // Probe times are absolute, so only the distance from the current clock is run; the first
    // probe adds no frame and sees the pose that loading left.
    framesOf(p.t - static_cast<float>(engine->time()));
    SCOPED_TRACE(p.t);
    EXPECT_FLOAT_EQ(logo->localPosition().x, p.x);
    EXPECT_FLOAT_EQ(face->localScale().x, p.scale);
    EXPECT_FLOAT_EQ(face->localScale().z, p.scale);
    EXPECT_FLOAT_EQ(face->localEuler().z, p.rotation);
    EXPECT_FLOAT_EQ(face->localEuler().x, 10.0f);  // untouched axes stay
    EXPECT_FLOAT_EQ(tint->color.a, p.alpha);
    // The "active" curve has two keys at time 1, which makes a hard step: the later key wins at
    // exactly 1 s, and its value holds after that although the clip runs on to 2 s.
    EXPECT_EQ(eyes->activeSelf(), p.eyesOn);
  }
  // One second past the end the clip has stopped by itself, and its time is held at the length
  // rather than running on to 3.
  EXPECT_FALSE(a->isPlaying());
  EXPECT_FLOAT_EQ(a->currentTime(), 2.0f);
}

TEST_F(AnimatorTest, LoopingClipWrapsAndAClipThatDoesNotLoopStops) {
  Animator* a = loadLogo(R"([{"type": "Animator", "defaultClip": "Swing", "clips": [
    {"name": "Swing", "length": 1, "loop": true,
     "tracks": [{"property": "position.y", "curve": {"linear": [0, 0, 1, 1]}}]},
    {"name": "Drop", "tracks": [{"property": "position.y", "curve": {"linear": [0, 5, 0.5, 3]}}]}]}])");
  ASSERT_NE(a, nullptr);
  framesOf(2.25f);
  EXPECT_TRUE(a->isPlaying());
  // 2.25 s is two whole passes of 1 s plus a quarter, and the clip time is counted within the
  // current pass.
  EXPECT_FLOAT_EQ(a->currentTime(), 0.25f);
  EXPECT_FLOAT_EQ(logo->localPosition().y, 0.25f);

  ASSERT_TRUE(a->play("Drop"));  // its length is its last key
  // play() writes the first key's pose at once, so y is 5 before a frame has run.
  EXPECT_FLOAT_EQ(logo->localPosition().y, 5.0f);
  framesOf(3);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(a->currentClip(), "Drop");
  EXPECT_FLOAT_EQ(a->currentTime(), 0.5f);
  EXPECT_FLOAT_EQ(logo->localPosition().y, 3.0f);

  // An unknown name is refused without disturbing the clip that was current.
  EXPECT_FALSE(a->play("Missing"));
  EXPECT_EQ(a->currentClip(), "Drop");
}

TEST_F(AnimatorTest, EventsFireOncePerPassInTimeOrderAcrossABigFrame) {
  // Listed out of order; the first component with the method takes each call.
  Animator* a = loadLogo(R"([{"type": "Recorder", "label": "first"},
    {"type": "Animator", "defaultClip": "Tick", "clips": [{"name": "Tick", "length": 1, "loop": true, "events": [
      {"time": 0.75, "method": "TakeText", "arg": "c"},
      {"time": 0.25, "method": "TakeText", "arg": "a"},
      {"time": 0.5, "method": "Take", "arg": 2}]}]},
    {"type": "Recorder", "label": "second"}])");
  ASSERT_NE(a, nullptr);
  // One frame has to replay what it jumps over: three events in each of the two whole passes, then
  // those at 0.25 and 0.5 on the way to 0.6. The result is 8 calls sorted by time within a pass,
  // not by their order in the JSON.
  engine->step(2.6f);  // two whole passes and most of a third
  EXPECT_EQ(calls(), (std::vector<std::string>{"first:TakeText a", "first:Take 2", "first:TakeText c",
                                               "first:TakeText a", "first:Take 2", "first:TakeText c",
                                               "first:TakeText a", "first:Take 2"}));
  journal().clear();
  frames(1, kDt);  // 0.725: nothing due
  EXPECT_TRUE(calls().empty());
  // The clip moves from 0.725 to 0.85 and crosses the event at 0.75, which the big frame had not
  // reached.
  frames(1, kDt);  // 0.85
  EXPECT_EQ(calls(), (std::vector<std::string>{"first:TakeText c"}));
}

TEST_F(AnimatorTest, AnEndEventFiresOnceAndAnEventCanSwitchClips) {
  Animator* a = loadLogo(R"([{"type": "Recorder", "label": "r"},
    {"type": "Animator", "defaultClip": "Once", "clips": [
      {"name": "Once", "length": 1, "events": [{"time": 1, "method": "Ping"}]},
      {"name": "Idle", "length": 1, "loop": true, "events": [
        {"time": 0.5, "method": "Play", "arg": "Jump"}, {"time": 0.75, "method": "TakeText", "arg": "late"}]},
      {"name": "Jump", "length": 1, "tracks": [{"property": "position.x", "curve": {"linear": [0, 10, 1, 20]}}]}]}])");
  ASSERT_NE(a, nullptr);
  // The step overshoots the clip by 4 s, yet the event placed exactly on its end still fires. The
  // further second of frames shows that a stopped clip does not fire it again.
  engine->step(5);
  framesOf(1);
  EXPECT_EQ(calls(), (std::vector<std::string>{"r:Ping"}));
  EXPECT_FALSE(a->isPlaying());

  // The animator itself answers "Play": the rest of that frame's events are dropped.
  journal().clear();
  a->play("Idle");
  // The step would cover two and a half passes of "Idle", but the event at 0.5 switches to "Jump".
  // Neither "late" at 0.75 nor a later pass is played, and the time left in the step is not spent
  // on "Jump": x is 10, its first key.
  engine->step(2.6f);
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(a->currentClip(), "Jump");
  EXPECT_FLOAT_EQ(logo->localPosition().x, 10.0f);
}

TEST_F(AnimatorTest, SwitchingOffMidClipKeepsThePose) {
  Animator* a = loadLogo(kPoseClip, kPoseChildren);
  ASSERT_NE(a, nullptr);
  GameObject* face = logo->find("Face");
  framesOf(0.5f);
  a->setEnabled(false);
  // Copies taken right after switching off. They are compared for exact equality later, so even a
  // tiny write during the next 3 s would show.
  const Vec3 position = logo->localPosition(), scale = face->localScale(), euler = face->localEuler();
  const float alpha = face->getComponent<AnimTint>()->color.a;
  framesOf(3);
  EXPECT_EQ(logo->localPosition(), position);
  EXPECT_EQ(face->localScale(), scale);
  EXPECT_EQ(face->localEuler(), euler);
  EXPECT_EQ(face->getComponent<AnimTint>()->color.a, alpha);
  // The key that turns the eyes on lies at 1 s, so they would be active by now had the clip gone
  // on.
  EXPECT_FALSE(logo->find("Face/Eyes")->activeSelf());
  EXPECT_FALSE(a->isPlaying());
  EXPECT_FLOAT_EQ(a->currentTime(), 0.5f);
  EXPECT_FLOAT_EQ(scale.x, 1.75f);  // where it was, not snapped back or to the end

  a->setEnabled(true);  // on again: the default clip starts over
  EXPECT_TRUE(a->isPlaying());
  // Enabling writes the start pose immediately, without waiting for a frame.
  EXPECT_FLOAT_EQ(logo->localPosition().x, 0.0f);
}

TEST_F(AnimatorTest, RunsOnGameTimeScaledBySpeed) {
  Animator* a = loadLogo(R"([{"type": "Recorder", "label": "r"},
    {"type": "Animator", "defaultClip": "Walk", "speed": 2, "clips": [{"name": "Walk", "length": 4,
      "tracks": [{"property": "position.x", "curve": {"linear": [0, 0, 4, 4]}}],
      "events": [{"time": 1.5, "method": "Ping"}]}]}])");
  ASSERT_NE(a, nullptr);
  // At speed 2, half a second of game time is 1 s of clip time; x equals the clip time in this
  // clip.
  framesOf(0.5f);
  EXPECT_FLOAT_EQ(a->currentTime(), 1.0f);
  engine->setTimeScale(0);
  framesOf(5);
  EXPECT_FLOAT_EQ(a->currentTime(), 1.0f);
  EXPECT_FLOAT_EQ(logo->localPosition().x, 1.0f);
  EXPECT_TRUE(calls().empty());
  engine->setTimeScale(1);
  // Another half second takes the clip from 1 to 2, past the event at 1.5, so exactly one Ping
  // arrives after the time scale is restored.
  framesOf(0.5f);
  EXPECT_FLOAT_EQ(logo->localPosition().x, 2.0f);
  EXPECT_EQ(calls(), (std::vector<std::string>{"r:Ping"}));
}

TEST_F(AnimatorTest, ABrokenClipNamesTheFieldAndLoadsNothing) {
  struct Case {
    const char* animator;
    const char* field;
    const char* what;
  };
  // Each entry holds the Animator's JSON members after "type", the path expected in the error, and
  // a part of its message. Indexes in the path count from 0, so the second clip's first event is
  // clips[1].events[0].
  const Case cases[] = {
      {R"("clips": [{"name": "A", "tracks": [{"property": "rotation.x", "curve": {"linear": [0, 0, 1, 1]}}]}])",
       "Animator.clips[0].tracks[0].property", "unknown property 'rotation.x'"},
      {R"("clips": [{"name": "A", "length": 1}], "defaultClip": "B")", "Animator.defaultClip", "no clip named 'B'"},
      {R"("clips": [{"name": "A", "length": 1}, {"name": "B", "length": 1, "events": [{"time": 2, "method": "Ping"}]}])",
       "Animator.clips[1].events[0].time", "after the end of the clip"},
      {R"("clips": [{"name": "A", "loop": true}])", "Animator.clips[0].length", "needs a length above 0"},
      {R"("clips": [{"name": "A"}, {"name": "A"}])", "Animator.clips[1].name", "a second clip named 'A'"},
      {R"("clips": [{"name": "A", "tracks": [{"property": "alpha", "curve": [{"time": 0, "valu": 1}]}]}])",
       "Animator.clips[0].tracks[0].curve", "unknown key field valu"},
      {R"("clips": [{"name": "A", "tracks": [{"property": "alpha"}]}])", "Animator.clips[0].tracks[0]",
       "needs a \"curve\""},
      {R"("clips": [{"name": "A", "events": [{"time": 0, "method": "Ping", "arg": [1]}]}])",
       "Animator.clips[0].events[0].arg", "expected a number, a text"},
      {R"("speed": -1)", "Animator.speed", "0 or more"},
  };
  for (const Case& c : cases) {
    const std::string scene =
        std::string(R"({"objects": [{"name": "Logo", "components": [{"type": "Animator", )") + c.animator + "}]}]}";
    EXPECT_FALSE(engine->scenes().loadFromText("Broken", scene)) << c.animator;
    const std::string expected = std::string("Scenes/Broken.json: object 'Logo': field '") + c.field + "': ";
    // rfind with position 0 can match only at the start, so this demands that the log line begins
    // with the file, object and field; the wording after that is matched loosely.
    EXPECT_EQ(lastLog().rfind(expected, 0), 0u) << lastLog();
    EXPECT_NE(lastLog().find(c.what), std::string::npos) << lastLog();
    // The error rejects the whole scene, so not even the object that holds the bad component
    // appears.
    EXPECT_EQ(engine->find("Logo"), nullptr);
  }
}

}  // namespace
}  // namespace pf::test
