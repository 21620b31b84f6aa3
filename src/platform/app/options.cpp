#include "platform/app/options.hpp"

#include <cstdlib>
#include <sstream>

#include "platform/services/settings.hpp"
#include "platform/services/storage.hpp"

namespace pf {
namespace {
bool toFloat(const std::string& s, float& out) {
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return !s.empty() && end && *end == '\0';
}
bool toLong(const std::string& s, long long& out) {
  char* end = nullptr;
  out = std::strtoll(s.c_str(), &end, 10);
  return !s.empty() && end && *end == '\0';
}
}  // namespace

std::string usage(const std::string& program) {
  return "Usage: " + program + " [options]\n"
         "  --fullscreen            fill the desktop\n"
         "  --headless              no window, no sound device, fixed-step clock\n"
         "  --script FILE           run a driver script (with --headless)\n"
         "  --out DIR               where the driver writes dumps and screenshots\n"
         "  --scene NAME            start at this scene instead of the first\n"
         "  --set KEY=VALUE         store a setting before the game starts (repeatable)\n"
         "  --seed N                seed every random draw\n"
         "  --step S                headless frame step in seconds (default 1/60)\n"
         "  --seconds S             headless without a script: stop after S seconds\n"
         "  --data DIR              settings folder (default: the user's config folder)\n"
         "  --screen WxH            screen size in pixels (default 768x1024)\n"
         "  --dpi N                 screen density (default 160)\n"
         "  --assets DIRS           extra asset folders, colon separated, searched first\n"
         "  --autoplay              the game plays itself (a demo; with --headless, a test)\n"
         "  --sessions N            autoplay: whole sessions to play (default 1)\n"
         "  --screenshots DIR       autoplay: write one picture per step into DIR\n"
         "  --ads NET=MODE,...      simulated ad networks: primary|secondary=fill|nofill|error,\n"
         "                          video=finish|skip|fail|none; off: no ad at all\n"
         "  --timings FILE          write load and frame times of the run to FILE (benchmarks)\n";
}

bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") o.headless = true;
    else if (a == "--fullscreen") o.fullscreen = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--autoplay") o.autoplay = true;
    else if (a == "--screenshots") { if (!value(o.screenshots)) return false; }
    else if (a == "--sessions") {
      long long n;
      if (!value(v) || !toLong(v, n) || n < 1 || n > 10000) {
        error = "--sessions needs a whole number from 1";
        return false;
      }
      o.sessions = static_cast<int>(n);
    } else if (a == "--script") { if (!value(o.script)) return false; }
    else if (a == "--out") {
      if (!value(o.out)) return false;
      o.outGiven = true;
    }
    else if (a == "--scene") { if (!value(o.scene)) return false; }
    else if (a == "--timings") { if (!value(o.timings)) return false; }
    else if (a == "--data") { if (!value(o.dataDir)) return false; }
    else if (a == "--assets") { if (!value(o.assets)) return false; }
    else if (a == "--ads") {
      if (!value(v)) return false;
      o.ads = o.ads.empty() ? v : o.ads + "," + v;
    } else if (a == "--set") {
      if (!value(v)) return false;
      const size_t eq = v.find('=');
      if (eq == std::string::npos || eq == 0) {
        error = "--set needs KEY=VALUE";
        return false;
      }
      o.settings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else if (a == "--seed") {
      long long n;
      if (!value(v) || !toLong(v, n) || n < 0) {
        error = "--seed needs a whole number";
        return false;
      }
      o.seed = static_cast<std::uint32_t>(n);
    } else if (a == "--step") {
      if (!value(v) || !toFloat(v, o.step) || o.step <= 0 || o.step > 1) {
        error = "--step needs seconds between 0 and 1";
        return false;
      }
    } else if (a == "--seconds") {
      float s;
      if (!value(v) || !toFloat(v, s) || s < 0) {
        error = "--seconds needs a number";
        return false;
      }
      o.seconds = s;
    } else if (a == "--dpi") {
      if (!value(v) || !toFloat(v, o.dpi) || o.dpi <= 0) {
        error = "--dpi needs a number";
        return false;
      }
    } else if (a == "--screen") {
      if (!value(v)) return false;
      const size_t x = v.find('x');
      long long w, h;
      if (x == std::string::npos || !toLong(v.substr(0, x), w) || !toLong(v.substr(x + 1), h) || w <= 0 ||
          h <= 0 || w > 8192 || h > 8192) {
        error = "--screen needs WxH";
        return false;
      }
      o.screenW = static_cast<int>(w);
      o.screenH = static_cast<int>(h);
    } else {
      error = "unknown option " + a;
      return false;
    }
  }
  if (o.autoplay && !o.script.empty()) {
    error = "--autoplay and --script do not go together";
    return false;
  }
  if (!o.script.empty() && !o.headless) {
    error = "--script runs only with --headless";
    return false;
  }
  return true;
}

void keepPicturesInDataFolder(const Options& opt) {
  if (opt.headless && !opt.dataDir.empty()) Settings::setDeployment(Storage::kRootKey, opt.dataDir + "/Pictures");
}

}  // namespace pf
