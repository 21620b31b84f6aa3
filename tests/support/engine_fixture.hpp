#pragma once
// A fresh engine per test, on the fixed-step clock, with the log kept quiet.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/services/resources.hpp"
#include "platform/services/settings.hpp"

namespace pf::test {

// A place of the frame filled by a test's own function.
struct CallPart : FramePart {
  explicit CallPart(std::function<void()> f) : fn(std::move(f)) {}
  void runFrame(Engine&) override { fn(); }
  std::function<void()> fn;
};

// Puts stored values (from Settings::all() of an engine gone) into the current one.
inline void restoreSettings(const std::map<std::string, Settings::Value>& stored) {
  for (const auto& [key, value] : stored) {
    if (const auto* i = std::get_if<std::int64_t>(&value))
      Settings::setInt(key, static_cast<int>(*i));
    else
      Settings::setString(key, std::get<std::string>(value));
  }
}

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A new engine is the whole reset: its record, settings, resources,
    // screen and types start empty.
    engine = std::make_unique<Engine>();
    Log::setQuiet(true);
    Resources::provideContent(*engine);
  }
  void TearDown() override { engine.reset(); }

  // Loads a scene from JSON text; fails the test when it does not load.
  void loadScene(const std::string& json, const std::string& name = "Test") {
    ASSERT_TRUE(engine->scenes().loadFromText(name, json)) << lastLog();
  }
  static std::string lastLog() {
    auto lines = Log::lines();
    return lines.empty() ? std::string() : lines.back();
  }
  void frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) engine->step(dt);
  }

  std::unique_ptr<Engine> engine;
};

}  // namespace pf::test
