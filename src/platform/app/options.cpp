/*
 * Turns the command line into an Options record, or into one message that says what was wrong.
 * parseOptions() runs parseInto(), which walks the arguments once, checks values as it reads them
 * and tests combinations only after the last one, so "--script" may come before "--headless".
 * setValue() decides whether a --set value is kept as an int or a text. keepPicturesInDataFolder()
 * is a separate, later step that works on the finished options.
 */
#include "platform/app/options.hpp"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/core/log.hpp"

#include "platform/services/settings.hpp"
#include "platform/services/storage.hpp"

namespace pf {
namespace {
// The whole text must be a number: strtof stops at the first character it cannot use, so "1.5s"
// leaves end on the s and fails. An empty text would leave end on the terminator and pass, hence
// its own test.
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
// Digits with an optional sign: what --set stores as a whole number.
bool wholeNumberShape(const std::string& s) {
  // A sign needs a digit after it: "-" alone gives start = 1 and size 1, so it is a text, while
  // "+5" and "007" count as numbers.
  const size_t start = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
  return s.size() > start && s.find_first_not_of("0123456789", start) == std::string::npos;
}
// One --set value; false with the reason when it cannot be stored.
bool setValue(const std::string& key, const std::string& text, std::variant<int, std::string>& out,
              std::string& error) {
  if (!isUtf8(key) || !isUtf8(text)) {
    error = "--set " + printable(key) + "=" + printable(text) + ": settings are UTF-8 text";
    return false;
  }
  if (!wholeNumberShape(text)) {
    out = text;
    return true;
  }
  // strtoll sets errno only when it fails, so an old ERANGE has to be cleared first. The int
  // limits are a second test: 3000000000 fits a long long but is refused here, not cut down.
  errno = 0;
  char* end = nullptr;
  const long long n = std::strtoll(text.c_str(), &end, 10);
  if (errno == ERANGE || n < INT_MIN || n > INT_MAX) {
    error = "--set " + printable(key) + "=" + text + ": a whole number from " + std::to_string(INT_MIN) + " to " +
            std::to_string(INT_MAX);
    return false;
  }
  out = static_cast<int>(n);
  return true;
}
}  // namespace

// Nothing ties this text to parseInto(), so a new option has to be added in both places.
std::string usage(const std::string& program) {
  return "Usage: " + program + " [options]\n"
         "  --fullscreen            fill the desktop\n"
         "  --headless              no window, no sound device, fixed-step clock\n"
         "  --script FILE           run a driver script (with --headless)\n"
         "  --out DIR               where the driver writes dumps and screenshots\n"
         "  --scene NAME            start at this scene instead of the first\n"
         "  --set KEY=VALUE         store a setting before the game starts (repeatable): a whole\n"
         "                          number when VALUE is one (within 32 bits), else a text\n"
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
         "  --first-turn K          autoplay: begin K turns on in the flavours and shapes\n"
         "  --soak                  autoplay: print live counts at every return to the main menu\n"
         "  --record FILE           write the session's inputs, seed and step into FILE\n"
         "  --replay FILE           play a recorded session back headless (with --out: DIR/replay.json)\n"
         "  --ads NET=MODE,...      simulated ad networks: primary|secondary=fill|nofill|error,\n"
         "                          video=finish|skip|fail|none; off: no ad at all\n"
         "  --timings FILE          write load and frame times of the run to FILE (benchmarks)\n";
}

namespace {
// Writes straight into o, so after a false return the options before the bad one are already set.
// A repeated option overwrites the earlier value, except --set and --ads, which add up.
bool parseInto(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument whatever it looks like and moves i past it, so the loop does not
    // read it as an option: in "--seconds -1" the -1 is the value, and the range check refuses it.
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
    else if (a == "--soak") o.soak = true;
    else if (a == "--first-turn") {
      long long n;
      // value() runs first, so v is filled before toLong() reads it. A missing value ends in this
      // message too, in place of value()'s own.
      if (!value(v) || !toLong(v, n) || n < 0 || n > 1000000) {
        error = "--first-turn needs a whole number from 0";
        return false;
      }
      o.firstTurn = static_cast<int>(n);
    }
    else if (a == "--record") { if (!value(o.record)) return false; }
    else if (a == "--replay") {
      if (!value(o.replay)) return false;
      o.headless = true;
    }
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
      // out has a default of ".", so this flag is what tells a given "--out ." from none.
      o.outGiven = true;
    }
    else if (a == "--scene") { if (!value(o.scene)) return false; }
    else if (a == "--timings") { if (!value(o.timings)) return false; }
    else if (a == "--data") { if (!value(o.dataDir)) return false; }
    else if (a == "--assets") { if (!value(o.assets)) return false; }
    else if (a == "--ads") {
      if (!value(v)) return false;
      // Several --ads join into one comma list: "primary=fill" then "video=skip" becomes
      // "primary=fill,video=skip".
      o.ads = o.ads.empty() ? v : o.ads + "," + v;
    } else if (a == "--set") {
      if (!value(v)) return false;
      // Splits at the first equals sign, so "a=b=c" is key a with the text b=c. "KEY=" stores an
      // empty text; an empty key is refused.
      const size_t eq = v.find('=');
      if (eq == std::string::npos || eq == 0) {
        error = "--set needs KEY=VALUE";
        return false;
      }
      std::variant<int, std::string> stored;
      if (!setValue(v.substr(0, eq), v.substr(eq + 1), stored, error)) return false;
      o.settings.emplace_back(v.substr(0, eq), std::move(stored));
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
      // 0 is allowed, while a negative number is refused: the default of -1 means that the option
      // was not given.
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
      // For "768x1024" x is 3, giving 768 and 1024. A second x stays in the height text, where
      // toLong() refuses it.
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
  if (!o.replay.empty() && (o.autoplay || !o.script.empty() || !o.record.empty())) {
    error = "--replay plays a recording on its own (no --autoplay, --script or --record)";
    return false;
  }
  if (!o.script.empty() && !o.headless) {
    error = "--script runs only with --headless";
    return false;
  }
  return true;
}
}  // namespace

bool parseOptions(int argc, char** argv, Options& out, std::string* why) {
  std::string error;
  if (parseInto(argc, argv, out, error)) return true;
  if (why) *why = error;
  return false;
}

void keepPicturesInDataFolder(const Options& opt) {
  if (!opt.headless || opt.dataDir.empty()) return;
  // Storage takes absolute folders only; a relative --data is meant from here.
  std::error_code ec;
  // The error_code form reports failure instead of throwing; the path is then used as it was
  // typed. Started in /tmp with "--data run", the pictures go to /tmp/run/Pictures.
  const std::filesystem::path dir = std::filesystem::absolute(opt.dataDir, ec);
  Settings::setDeployment(Storage::kRootKey, (ec ? std::filesystem::path(opt.dataDir) : dir).string() + "/Pictures");
}

}  // namespace pf
