#pragma once
// The mixing scene file on the headless clock, on the flow fixture's engine
// (which knows every game type), loaded and started.
// Pointer steps go through the scripted driver, so they land where a finger would.
#include <gtest/gtest.h>

#include <string>

#include "flow/flow_fixture.hpp"
#include "interaction/Help.hpp"
#include "interaction/Item.hpp"
#include "platform/ui/image.hpp"
#include "stations/MixingScene.hpp"

namespace kitchen::test {

class MixingTest : public FlowTest {
 protected:
  // Loads the scene with this flavour stored ("" stores nothing) and runs it until
  // the navigation bar's opening cover has faded and lets touches through.
  void openMixing(const std::string& flavor = "") {
    if (!flavor.empty()) pf::Settings::setString("Flavor", flavor);
    open("MixingScene");
    run(0.6);
    mixing = component<MixingScene>("SceneManager");
    spatula = component<Item>("Canvas/Stage/Spatula");
    ASSERT_TRUE(mixing && spatula);
  }
  // One pointer step on a driver target ("{\"name\": \"Spatula\"}", "[384, 100]").
  void pointer(const std::string& what, const std::string& target) { drive("[{\"" + what + "\": " + target + "}]"); }
  // Picks the spatula up and carries it onto the mixture.
  void stirIn() {
    pointer("down", R"({"name": "Spatula"})");
    pointer("move", R"({"name": "Mixture"})");
  }
  // Carries the held spatula up to the window, well clear of the bowl.
  void liftOut() { pointer("move", "[384, 200]"); }

  std::string mixtureSprite() const {
    const auto& s = mixing->mixture->getSprite();
    return s ? s->path() : "";
  }
  std::string spatulaSprite() const {
    const auto& s = spatula->gameObject()->getComponent<pf::Image>()->getSprite();
    return s ? s->path() : "";
  }
  float fillerX() const { return mixing->progressBarFiller->anchoredPosition().x; }
  // Loops of the stirring sound started, and stops of any channel.
  static int soundEvents(const std::string& what, const std::string& clip = "") {
    int n = 0;
    for (const auto& e : pf::Events::ofKind("sound"))
      if (e.text("what") == what && (clip.empty() || e.text("clip") == clip)) ++n;
    return n;
  }

  MixingScene* mixing = nullptr;
  Item* spatula = nullptr;
};

}  // namespace kitchen::test
