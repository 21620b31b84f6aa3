#pragma once
// Wall-clock figures of one run for the benchmarks (--timings FILE): for each
// scene, how long its first visit took from reading its file to the end of
// its first frame, and its slowest frame after that; the process's resident
// memory every ten seconds of game time, and the scene during which its
// highest mark was reached. They are kept apart from the game's
// state and its dumps, which stay the same from run to run.
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace pf {

class Engine;

class Timings {
 public:
  struct SceneFigures {
    int visits = 0;
    double firstLoadMs = -1;  // file to the end of the first frame, first visit
    double worstLoadMs = 0;   // the same, over every visit
    double firstFrameMs = -1;  // of the first visit's load, its first frame alone
    // The first visit's load before that frame: reading and parsing the file,
    // building its objects, waking them (with the last scene's teardown).
    double firstParseMs = -1, firstBuildMs = -1, firstAwakeMs = -1;
    double busiestFrameMs = 0;
    double busiestAt = 0;  // game seconds since the scene loaded
    double overdrawAtBusiest = 0;  // pixels drawn over frame pixels, in that frame
    double mostOverdraw = 0;
    std::int64_t frames = 0;
    double peakRssMb = 0;  // the process's highest resident memory reached during the scene
  };

  // Switched on by the app when --timings names a file.
  bool on = false;
  std::string file;

  // One frame of the engine, timed when on.
  void step(Engine& engine, float dt);
  // Writes the figures as JSON; false when the file can't be written.
  bool write() const;

  const std::map<std::string, SceneFigures>& scenes() const { return scenes_; }
  // Resident memory of this process in MB (0 where it can't be read).
  static double residentMb();

 private:
  using Clock = std::chrono::steady_clock;
  std::map<std::string, SceneFigures> scenes_;
  std::vector<std::pair<double, double>> rss_;  // (game seconds, MB)
  double nextRssAt_ = 0;
  double firstFrameMs_ = -1;  // since the engine's first frame began
  double peakRssMb_ = 0;
  std::string peakScene_;  // the scene that raised the peak last
  // What the game held when the peak was last raised.
  struct Held {
    std::size_t spriteTextures = 0, spriteTextureBytes = 0, unusedSpriteBytes = 0, textTextures = 0, textBytes = 0;
    int atlasPages = 0, frameTargets = 0;
    std::size_t heapInUse = 0, heapFree = 0, mapped = 0;
    double gameTime = 0, sceneAge = 0;
  };
  Held atPeak_;
  double warmUpMs_ = -1;      // the renderer's start-up draws (Renderer::warmUp)
  bool firstFrameSaid_ = false;
};

// Steps the engine, through its timings when the run keeps them.
void timedStep(Engine& engine, float dt);

}  // namespace pf
