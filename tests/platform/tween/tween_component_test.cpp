/*
 * Runs TweenComponent from its scene fields and checks the value it writes to its object, when it
 * plays, how it ends, and the error for a bad setting. The fixture loads one object, "Thing", with
 * a tint and the component, and keeps it for the probes. Its clock helper runs one frame first,
 * because the tween starts in that frame, and measures later times from there. Tests that load
 * several scenes must reset that start time before each load.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/bind.hpp"
#include "platform/core/component.hpp"
#include "platform/tween/tween.hpp"
#include "platform/tween/tween_component.hpp"
#include "support/engine_fixture.hpp"

namespace pf::test {
namespace {

// A tinted thing, standing in for an image.
class TweenTint : public Component {
 public:
  Color color;
  // Lets an "alpha" tween be read back from this component's color.a.
  Color* graphicColor() override { return &color; }
  static void Bind(TypeBuilder<TweenTint>& b) { b.field("color", &TweenTint::color); }
};

constexpr float kDt = 0.125f;  // exact in binary

class TweenComponentTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    registerAnimationTypes();
    registerType<TweenTint>("TweenTint");
  }
  // One object "Thing" with a TweenComponent given by its fields (JSON members).
  TweenComponent* loadThing(const std::string& fields, const std::string& object = "") {
    // The object text goes in front of "components", so when it is not empty it must end with a
    // comma, as in R"("scale": 0.5,)".
    loadScene(R"({"objects": [{"name": "Thing", )" + object +
              R"( "components": [{"type": "TweenTint"}, {"type": "TweenComponent", )" + fields + "}]}]}");
    thing = engine->scenes().active()->roots().front().get();  // found even when inactive
    return thing ? thing->getComponent<TweenComponent>() : nullptr;
  }
  // Frames until `seconds` after the frame the component started in.
  void at(float seconds) {
    // A negative startedAt means that no frame has run for this scene yet. Without this first
    // frame, later probes would be measured from the load and not from the start of the tween.
    if (startedAt < 0) {
      frames(1, kDt);  // start() plays: that frame is time 0 of the tween
      startedAt = engine->time();
    }
    // Times count from the start, not from the last call, so only the missing frames are run:
    // at(0.5) after at(0.25) runs two. The 0.5 rounds to the nearest frame, and a time already
    // reached runs none.
    const int n = static_cast<int>((startedAt + seconds - engine->time()) / kDt + 0.5);
    frames(n, kDt);
  }

  GameObject* thing = nullptr;
  double startedAt = -1;
};

TEST_F(TweenComponentTest, EndlessPingPongGoesThereAndBackForEver) {
  TweenComponent* t = loadThing(
      R"("property": "move", "from": [0, 1, 0], "to": [2, 1, 0], "duration": 0.5, "loop": "pingpong", "loopCount": -1)");
  ASSERT_NE(t, nullptr);
  // A round trip takes 1 s, so 100.5 s is a hundred trips plus one way out, at x = 2. The
  // tolerance leaves room for rounding over about 800 frames.
  const float probes[][2] = {{0, 0}, {0.25f, 1}, {0.5f, 2}, {0.75f, 1}, {1, 0}, {1.25f, 1}, {100.5f, 2}};
  for (auto& p : probes) {
    at(p[0]);
    EXPECT_NEAR(thing->localPosition().x, p[1], 1e-4f) << p[0];
    EXPECT_FLOAT_EQ(thing->localPosition().y, 1.0f);
  }
  EXPECT_TRUE(t->isPlaying());
}

TEST_F(TweenComponentTest, EndsOnItsCompletionValue) {
  struct Case {
    const char* loop;
    int count;
    float total;  // seconds to the end
    float end;    // x at the end: `to` unless it ping-pongs home
  };
  // "once" plays a single pass despite its count of -1. "restart" with 2 plays two passes of 0.5 s
  // and ends on `to`. "pingpong" with 1 is one round trip of the same 1 s and ends on `from`. The
  // delay of 0.25 s comes once, before all of it.
  const Case cases[] = {{"once", -1, 0.5f, 3}, {"restart", 2, 1.0f, 3}, {"pingpong", 1, 1.0f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loop);
    // Each case is a new scene with a new start, so the frame that starts the tween has to be run
    // again.
    startedAt = -1;
    TweenComponent* t = loadThing(std::string(R"("property": "scale", "from": 1, "to": 3, "duration": 0.5, "delay": 0.25, )") +
                                  R"("ease": "OutBack", "loop": ")" + c.loop + R"(", "loopCount": )" +
                                  std::to_string(c.count));
    ASSERT_NE(t, nullptr);
    at(0.125f);
    EXPECT_EQ(thing->localScale(), Vec3::one());  // `from` holds through the delay
    // One frame before the end the tween must still be running, which together with the check at
    // the end pins the finish to a single frame.
    at(0.25f + c.total - kDt);
    EXPECT_TRUE(t->isPlaying());
    EXPECT_NE(thing->localScale().x, c.end);
    at(0.25f + c.total);
    EXPECT_FALSE(t->isPlaying());
    EXPECT_EQ(thing->localScale(), (Vec3{c.end, c.end, c.end}));
    // A further second shows that nothing is written after completion.
    at(0.25f + c.total + 1);
    EXPECT_EQ(thing->localScale(), (Vec3{c.end, c.end, c.end}));
  }
}

TEST_F(TweenComponentTest, EachPropertyMovesItsOwnValue) {
  struct Case {
    const char* fields;
    const char* object;
    float (*read)(GameObject*);
    float half, end;
  };
  // The halfway values assume no easing, since no "ease" is given. The two rotate cases share
  // their fields: z goes to 90, while x keeps the object's own 30 although both ends say 0. The
  // last case starts from the object's scale of 0.5, so halfway to 2 is 1.25.
  const Case cases[] = {
      {R"("property": "move", "from": [0, 0, 0], "to": [4, 2, 0])", "",
       [](GameObject* o) { return o->localPosition().y; }, 1, 2},
      {R"("property": "rotate", "from": [0, 0, 0], "to": [0, 0, 90])", R"("rotation": [30, 0, 0],)",
       [](GameObject* o) { return o->localEuler().z; }, 45, 90},
      {R"("property": "rotate", "from": [0, 0, 0], "to": [0, 0, 90])", R"("rotation": [30, 0, 0],)",
       [](GameObject* o) { return o->localEuler().x; }, 30, 30},
      {R"("property": "alpha", "from": 1, "to": 0)", "",
       [](GameObject* o) { return o->getComponent<TweenTint>()->color.a; }, 0.5f, 0},
      // No `from`: the object's own value when it woke.
      {R"("property": "scale", "to": 2)", R"("scale": 0.5,)",
       [](GameObject* o) { return o->localScale().y; }, 1.25f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    startedAt = -1;
    ASSERT_NE(loadThing(std::string(c.fields) + R"(, "duration": 1)", c.object), nullptr);
    at(0.5f);
    EXPECT_FLOAT_EQ(c.read(thing), c.half);
    at(1);
    EXPECT_FLOAT_EQ(c.read(thing), c.end);
  }
}

TEST_F(TweenComponentTest, DestroyingItFreezesTheValueAtOnce) {
  TweenComponent* t = loadThing(R"("property": "scale", "from": 1, "to": 1.2, "duration": 0.5, "loop": "pingpong")");
  ASSERT_NE(t, nullptr);
  at(0.25f);
  EXPECT_NEAR(thing->localScale().x, 1.1f, 1e-5f);
  // As a cut placeholder does: remove the tween, then set the scale in the same frame.
  destroy(t);
  // A tween that ran once more after destroy() would overwrite this with a value near 1.1, so the
  // value must still be 1 after the next frame and after 16 more, which is 2 s or four passes.
  thing->setLocalScale(Vec3::one());
  frames(1, kDt);
  EXPECT_EQ(thing->localScale(), Vec3::one());
  EXPECT_EQ(thing->getComponent<TweenComponent>(), nullptr);
  // No tween may stay registered once its component is gone.
  EXPECT_EQ(pf::Tweens::current().count(), 0);
  frames(16, kDt);
  EXPECT_EQ(thing->localScale(), Vec3::one());
}

TEST_F(TweenComponentTest, SwitchedOffItHoldsAndBackOnItPlaysFromTheStart) {
  TweenComponent* t = loadThing(R"("property": "move", "from": 0, "to": 1, "duration": 1, "loop": "pingpong")");
  ASSERT_NE(t, nullptr);
  at(0.5f);
  t->setEnabled(false);
  at(2);
  EXPECT_FLOAT_EQ(thing->localPosition().x, 0.5f);
  EXPECT_FALSE(t->isPlaying());
  t->setEnabled(true);
  // Switching on writes `from` straight away. The new run starts at 2 s, so at 2.25 s it is a
  // quarter of the way and x is 0.25.
  EXPECT_FLOAT_EQ(thing->localPosition().x, 0.0f);
  at(2.25f);
  EXPECT_FLOAT_EQ(thing->localPosition().x, 0.25f);

  // stop() also leaves the value where it is, and takes the tween out of the running set.
  t->stop();
  at(3);
  EXPECT_FLOAT_EQ(thing->localPosition().x, 0.25f);
  EXPECT_EQ(pf::Tweens::current().count(), 0);
}

TEST_F(TweenComponentTest, WithoutPlayOnStartItWaitsForPlay) {
  // The Next button: hidden, then shown and played by code.
  TweenComponent* t = loadThing(R"("property": "scale", "from": 0, "to": 1, "duration": 0.5, "playOnStart": false)",
                                R"("active": false, "scale": 1,)");
  ASSERT_NE(t, nullptr);
  frames(8, kDt);
  thing->setActive(true);
  // Becoming active is not enough to start it: after a second of frames the scale is still the
  // object's own 1, not `from`.
  frames(8, kDt);
  EXPECT_EQ(thing->localScale(), Vec3::one());
  EXPECT_FALSE(t->isPlaying());
  t->play();
  // play() applies `from` in the call itself, so the object does not show at full size for a
  // frame; two frames later it is halfway through its 0.5 s.
  EXPECT_EQ(thing->localScale(), Vec3{});
  frames(2, kDt);
  EXPECT_FLOAT_EQ(thing->localScale().x, 0.5f);
  frames(2, kDt);
  EXPECT_EQ(thing->localScale(), Vec3::one());

  // Played while switched off, it starts when switched on.
  thing->setActive(false);
  // While the object is inactive, the call is remembered but writes nothing, so the scale stays 1.
  // Activating the object then starts the tween and sets the scale to 0.
  t->play();
  EXPECT_EQ(thing->localScale(), Vec3::one());
  thing->setActive(true);
  EXPECT_EQ(thing->localScale(), Vec3{});
  EXPECT_TRUE(t->isPlaying());
}

TEST_F(TweenComponentTest, ABrokenSettingNamesTheField) {
  struct Case {
    const char* fields;
    const char* field;
    const char* what;
  };
  // Limits worth keeping in mind: a duration of 0 is allowed, and -1 is the one negative loopCount
  // that is.
  const Case cases[] = {
      {R"("property": "wobble")", "TweenComponent.property", "unknown property 'wobble'"},
      {R"("ease": "OutWobble")", "TweenComponent.ease", "unknown ease 'OutWobble'"},
      {R"("loop": "forever")", "TweenComponent.loop", "unknown loop 'forever'"},
      {R"("duration": -1)", "TweenComponent.duration", "0 or more"},
      {R"("loopCount": -2)", "TweenComponent.loopCount", "-1 (for ever) or a count"},
      {R"("to": "up")", "TweenComponent.to", "expected [x, y, z]"},
  };
  for (const Case& c : cases) {
    const std::string scene = std::string(R"({"objects": [{"name": "Thing", "components": [{"type": "TweenComponent", )") +
                              c.fields + "}]}]}";
    EXPECT_FALSE(engine->scenes().loadFromText("Broken", scene)) << c.fields;
    const std::string expected = std::string("Scenes/Broken.json: object 'Thing': field '") + c.field + "': ";
    // The log line must begin with the file, object and field; the reason is only searched for
    // further on.
    EXPECT_EQ(lastLog().rfind(expected, 0), 0u) << lastLog();
    EXPECT_NE(lastLog().find(c.what), std::string::npos) << lastLog();
  }
}

}  // namespace
}  // namespace pf::test
