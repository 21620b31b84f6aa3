#pragma once
// The game binary: start-up, the window or headless loop, shut-down.
#include <functional>
#include <memory>

#include "platform/app/autoplay.hpp"

#include "platform/core/engine.hpp"

namespace pf {

class Engine;

// Game code gives its words, its component types and its start-up work here.
struct GameHooks {
  AppInfo app;
  std::function<void()> registerTypes;
  std::function<void(Engine&)> beforeFirstScene;
  // For --autoplay, once the first scene is loaded.
  std::function<std::unique_ptr<Autoplayer>(Engine&, const AutoplayOptions&)> makeAutoplayer;
};

int runApp(int argc, char** argv, const GameHooks& hooks);

}  // namespace pf
