#pragma once
// The scripted driver: runs a JSON script of timed inputs against the game on
// the fixed-step clock and writes state dumps and screenshots.
//
// Script: a JSON array of steps, run in order:
//   {"wait": S}                          S seconds of frames
//   {"until": {"scene": NAME}, "timeout": S}
//   {"tap": T}  {"down": T}  {"move": T}  {"up": T}
//   {"drag": T, "to": T2, "seconds": S, "release": true}
//   {"key": NAME}  {"dump": LABEL}  {"screenshot": FILE}  {"quit": true}
//   {"timeout": S}                       the script may run S more seconds
// A script runs for at most its timeout (an hour of game time unless it sets
// one) and nests at most kMaxNesting levels.
// Targets: "Root/Child" (object path), {"name": N}, {"bound": "Class.Method",
// "arg": A}, or [x, y] in screen pixels from the top-left corner.
#include <functional>
#include <optional>
#include <string>

#include "platform/core/math.hpp"

namespace pf {

class Engine;
class GameObject;

// A section the game adds to every dump of the current engine under its own
// key (its hand-over record, say): the function gives it as JSON object text.
void setDumpSection(const std::string& key, std::function<std::string()> jsonObject);

// Where the pointer goes for an object, in top-left pixels: the centre of its
// on-screen rectangle, else of its picture, else its position.
Vec2 screenCentre(const GameObject& target);

class Driver {
 public:
  static constexpr int kMaxNesting = 64;
  static constexpr double kDefaultTimeout = 3600;

  Driver(Engine& engine, float step, std::string outDir);
  // Runs a script file: 0 when it ran to its end, 2 when a step could not run.
  int runFile(const std::string& path);
  int runText(const std::string& scriptJson);
  const std::string& failure() const { return failure_; }
  // No script runs past this many seconds in all, whatever timeouts it sets
  // (a harness feeding it unknown scripts); unbounded by default.
  void limitTime(double seconds) { limit_ = seconds; }

  // The state dump as JSON text.
  std::string dump() const;
  // Where a target's pointer goes, in top-left pixels; false if none.
  bool resolveTarget(const void* targetJson, Vec2& px, std::string& why) const;

 private:
  bool runStep(const void* stepJson, std::string& why);
  void frame();
  void framesFor(double seconds);

  Engine& engine_;
  float step_;
  std::string out_;
  std::string failure_;
  double budgetSeconds_ = kDefaultTimeout;
  double budgetEnd_ = kDefaultTimeout;
  double limit_ = 1e300, limitEnd_ = 1e300;
};

}  // namespace pf
