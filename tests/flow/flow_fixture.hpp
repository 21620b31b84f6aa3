#pragma once
// Game-flow tests on the real scenes and templates: a fresh engine per test
// with the platform and every game type the scenes name, the recording sound
// backend, an in-memory settings store holding the shipped deployment values,
// a 768 x 1024 screen and a clean hand-over record. Taps go through the
// scripted driver, so they hit what a player's finger would.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "state/Constants.hpp"
#include "game_types.hpp"
#include "platform/app/driver.hpp"
#include "platform/app/runtime.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/component.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/services/resources.hpp"
#include "platform/services/settings.hpp"
#include "platform/ui/screen.hpp"
#include "support/engine_fixture.hpp"

namespace kitchen::test {

constexpr float kDt = 1.0f / 60.0f;

class FlowTest : public pf::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Constants::sceneToLoad.reset();
    Constants::showAdOnLoad = false;
    if (auto text = pf::Resources::text("Settings/defaults.json")) pf::Settings::loadDeployment(*text);
    // These tests look at the links themselves; the gate in front of them has
    // tests of its own, which turn it back on.
    pf::Settings::setDeployment("gate.enabled", std::int64_t{0});
    pf::Audio::initRecording();
    pf::installPlatform(*engine);
    registerGameTypes();  // every type a scene of the build places, the stations' too
    ASSERT_TRUE(engine->scenes().readBuildList());
  }
  void TearDown() override {
    EngineTest::TearDown();
    pf::Audio::shutdown();
    Constants::sceneToLoad.reset();
    Constants::showAdOnLoad = false;
  }

  // Loads a real scene now; its components start on the next frame.
  void open(const std::string& scene) { ASSERT_TRUE(engine->scenes().loadNow(scene)) << lastLog(); }
  std::string scene() const { return engine->scenes().activeName(); }

  // Whole frames for `seconds` of game time.
  void run(double seconds) {
    const long n = std::lround(seconds / kDt);
    if (n > 0) frames(static_cast<int>(n), kDt);
  }
  // Frames until the named scene is loaded (false after maxSeconds).
  bool runUntilScene(const std::string& name, double maxSeconds = 10) {
    return engine->runUntil([&] { return scene() == name; }, maxSeconds, kDt);
  }

  // Runs driver steps (a JSON array) in this process; fails the test when one
  // cannot run.
  void drive(const std::string& steps) {
    pf::Driver d(*engine, kDt, ::testing::TempDir());
    EXPECT_EQ(d.runText(steps), 0) << d.failure();
  }
  // A tap on the control whose click calls Class.Method (with that fixed argument).
  void tapBound(const std::string& method, const std::string& argJson = "") {
    drive(R"([{"tap": {"bound": ")" + method + "\"" + (argJson.empty() ? "" : ", \"arg\": " + argJson) + "}}]");
  }

  static pf::GameObject* object(const std::string& path) {
    for (pf::GameObject* r : pf::Engine::current().roots()) {
      if (r->name() == path) return r;
      const auto slash = path.find('/');
      if (slash != std::string::npos && r->name() == path.substr(0, slash))
        if (pf::GameObject* o = r->find(path.substr(slash + 1))) return o;
    }
    return nullptr;
  }
  template <class T>
  static T* component(const std::string& path) {
    pf::GameObject* o = object(path);
    return o ? o->getComponent<T>() : nullptr;
  }

  // Scene changes since the last clear, as "name (how)".
  static std::vector<std::string> sceneLoads() {
    std::vector<std::string> out;
    for (const auto& e : pf::Events::ofKind("scene")) out.push_back(e.text("name") + " (" + e.text("how") + ")");
    return out;
  }
  static std::vector<const pf::Event*> events(const std::string& kind, const std::string& what = "") {
    std::vector<const pf::Event*> out;
    for (const auto& e : pf::Events::all())
      if (e.kind == kind && (what.empty() || e.text("what") == what)) out.push_back(&e);
    return out;
  }
  // Sounds started, as "what clip" ("one-shot Sounds/button").
  static std::vector<std::string> sounds() {
    std::vector<std::string> out;
    for (const auto& e : pf::Events::ofKind("sound"))
      if (e.text("what") == "play" || e.text("what") == "one-shot") out.push_back(e.text("what") + " " + e.text("clip"));
    return out;
  }
  static int countRoots(const std::string& name) {
    int n = 0;
    for (pf::GameObject* r : pf::Engine::current().roots())
      if (r->name() == name && !r->destroyed()) ++n;
    return n;
  }
};

}  // namespace kitchen::test
