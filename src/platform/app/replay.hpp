#pragma once
// Recording a session and playing it back.
//
// A recording is a text file of JSON lines. The first line holds what the run
// started from: {"recording": 1, "seed", "step", "screen": [W, H], "dpi",
// "scene", "ads", "settings": {every stored key}}. Then one line per input the
// game took, with the frame that took it: {"f": N, "down"|"move"|"up": [x, y],
// "id": P}, {"f": N, "key": NAME}; a frame whose length differs from the one
// before {"f": N, "dt": S} (a window's frames); a reading of the local clock
// {"f": N, "clock": [year, month, day, hour, minute, second]}. The last line,
// {"end": FRAMES, "quit": BOOL}, says how many frames the run had. Lines are
// written as they happen, so a run that dies leaves what it did up to then.
#include <array>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/math.hpp"

namespace pf {

class Engine;

struct RecordedInput {
  std::int64_t frame = 0;
  std::string kind;  // down, move, up, key
  Vec2 px;
  int pointerId = 0;
  std::string key;
};

struct Recording {
  std::uint32_t seed = 0;
  float step = 1.0f / 60.0f;
  int screenW = 768, screenH = 1024;
  float dpi = 160;
  std::string scene;
  std::string ads;
  std::map<std::string, std::variant<int, std::string>> settings;
  std::vector<RecordedInput> inputs;                    // in the order taken
  std::vector<std::pair<std::int64_t, float>> steps;   // frame from which a new length holds
  std::vector<std::array<int, 6>> clock;                // readings in order
  std::int64_t endFrame = -1;                           // -1: the file stops short
  bool quit = false;

  // Reads a recording; false with the line and what is wrong.
  static bool load(const std::string& path, Recording& out, std::string& why);
};

// Writes a recording while the run goes. Start it once the engine's settings
// and screen are set, before the first frame.
class Recorder {
 public:
  struct Start {
    std::uint32_t seed;
    float step;
    int screenW, screenH;
    float dpi;
    std::string scene, ads;
  };
  // False when the file cannot be written.
  bool open(const std::string& path, Engine& engine, const Start& start, std::string& why);
  // A window's frame: call before each step with its length.
  void beforeStep(float dt);
  // The run is over: writes the last line and stops listening.
  void finish();
  ~Recorder();

 private:
  void line(const std::string& text);
  Engine* engine_ = nullptr;
  std::ofstream out_;
  float lastDt_ = 0;
  bool open_ = false;
};

// Plays a recording on the headless clock to its last frame: its inputs in
// the frames that took them, its frame lengths and its clock readings. Start
// the engine with the recording's seed, screen, scene and settings first.
void replay(Engine& engine, const Recording& rec);

}  // namespace pf
