#pragma once
// Command-line options of the game binary.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace pf {

struct Options {
  bool headless = false;
  bool fullscreen = false;
  std::string script;  // driver script (headless)
  std::string out = ".";
  bool outGiven = false;
  std::string scene;   // start here instead of the first scene
  // --set KEY=VALUE: a whole number when VALUE is written as one, else a text.
  std::vector<std::pair<std::string, std::variant<int, std::string>>> settings;
  std::optional<std::uint32_t> seed;
  float step = 1.0f / 60.0f;
  std::string dataDir;  // settings folder
  int screenW = 768, screenH = 1024;
  float dpi = 160;
  std::string assets;    // extra asset roots, colon separated, searched first
  std::string ads;       // NET=MODE[,NET=MODE...]
  double seconds = -1;   // headless without a script: stop after this long
  bool autoplay = false;  // the game plays itself
  int sessions = 0;       // autoplay: whole sessions to play; 0: one headless, endless in a window
  std::string screenshots;  // autoplay: one picture per step into this folder
  int firstTurn = 0;        // autoplay: start the flavours and shapes this many turns on
  bool soak = false;        // autoplay: print what is alive at every return to the main menu
  std::string record;       // write every input with its frame into this file
  std::string replay;       // play a recording back (headless)
  std::string timings;  // wall-clock figures of the run into this file (benchmarks)
  bool help = false;
};

// Parses argv; on a bad option returns false with what is wrong in *why.
bool parseOptions(int argc, char** argv, Options& out, std::string* why = nullptr);
std::string usage(const std::string& program);

// For this run only (never stored): a headless run with its own data folder
// keeps its pictures below it too ("DIR/Pictures"), so it writes nothing
// outside that folder and --out. Call after the deployment values are loaded.
void keepPicturesInDataFolder(const Options& opt);

}  // namespace pf
