// A new engine is the whole reset: whatever one run changed, the next engine
// starts from the defaults, and an engine made inside another leaves the
// outer one as it was.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/runtime.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/registry.hpp"
#include "platform/services/resources.hpp"
#include "platform/services/settings.hpp"
#include "platform/ui/screen.hpp"
#include "support/recorder.hpp"

namespace pf::test {
namespace {

// One piece of engine-wide state, with a way to move it off its default and a way to ask whether
// it is there. Both go through static calls or Engine::current(), so they act on whichever engine
// is current when they run.
struct Part {
  const char* name;
  std::function<void()> change;
  std::function<bool()> atDefault;
};

const std::vector<Part>& parts() {
  // The entries hold no engine of their own, so one list serves every engine the test makes. A new
  // entry needs a change that its own check can notice, or the test stops at the ASSERT_FALSE.
  static const std::vector<Part> list = {
      {"stored settings", [] { Settings::setInt("k", 3); }, [] { return !Settings::hasKey("k") && Settings::all().empty(); }},
      {"deployment values", [] { Settings::setDeployment("d", std::string("x")); },
       [] { return Settings::getString("d", "none") == "none"; }},
      {"settings folder", [] { Settings::open(::testing::TempDir() + "fresh-engine-settings"); },
       [] { return Settings::dir().empty(); }},
      {"screen", [] { Screen::set(1080, 2340, 420); },
       [] { return Screen::width() == 768 && Screen::height() == 1024 && Screen::dpi() == 160; }},
      {"resource roots", [] { Resources::addRoot("/nowhere", true); },
       [] { return !Resources::roots().empty() && Resources::roots().front() != "/nowhere"; }},
      {"record", [] { Events::add("x"); }, [] { return Events::all().empty(); }},
      {"log", [] { Log::info("said"); }, [] { return Log::lines().empty(); }},
      {"component types", [] { registerTestTypes(); }, [] { return Registry::find("Recorder") == nullptr; }},
      {"sound pause", [] { AudioListener::setPause(true); },
       [] { return !AudioListener::paused() && !Audio::allPaused(); }},
      {"time scale", [] { Engine::current().setTimeScale(0); }, [] { return Engine::current().timeScale() == 1; }},
  };
  return list;
}

TEST(FreshEngine, EveryPartStartsFromItsDefault) {
  Audio::initRecording();
  for (const Part& p : parts()) {
    SCOPED_TRACE(p.name);
    {
      // The inner block ends this engine before the second is made, so the two never overlap.
      Engine first;
      // Quiet must still let lines be recorded, as the "log" part relies on Log::lines() filling
      // up.
      Log::setQuiet(true);
      ASSERT_TRUE(p.atDefault());
      p.change();
      // Proves the change took hold; otherwise the last check could pass merely because nothing
      // had been changed.
      ASSERT_FALSE(p.atDefault());
    }
    Engine second;
    EXPECT_TRUE(p.atDefault());
  }
  Audio::shutdown();
}

TEST(FreshEngine, AnInnerEngineLeavesTheOuterOneAsItWas) {
  Engine outer;
  Log::setQuiet(true);
  Settings::setInt("k", 3);
  // 1024 wide differs from the default 768, so the width alone tells which engine is answering.
  Screen::set(1024, 768, 160);
  Log::info("outer");
  {
    // Becomes the current engine on construction, so the static calls in this block reach it and
    // not the outer one.
    Engine inner;
    EXPECT_FALSE(Settings::hasKey("k"));
    EXPECT_EQ(Screen::width(), 768);
    EXPECT_TRUE(Log::lines().empty());
    // Writes the key the outer engine holds as 3; reading 3 afterwards shows that the two stores
    // are separate.
    Settings::setInt("k", 9);
  }
  EXPECT_EQ(&Engine::current(), &outer);
  EXPECT_EQ(Settings::getInt("k"), 3);
  EXPECT_EQ(Screen::width(), 1024);
  EXPECT_EQ(Log::lines(), std::vector<std::string>{"outer"});
}

}  // namespace
}  // namespace pf::test
