/*
 * Turns settings text into the modes and durations the simulated networks run by. fillMode and
 * videoMode both go through modeText, which takes the command line's word first, then the
 * network's own key, then a default. Unknown text is warned about and read as fill or finish. No
 * mode is stored between calls; only the warnings already given are remembered.
 */
#include "platform/ads/ad_config.hpp"

#include <set>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/services/settings.hpp"

namespace pf::ads {
namespace {

constexpr int kDefaultLoadDelayMs = 1000;
constexpr int kDefaultVideoSeconds = 6;
constexpr int kDefaultRefreshSeconds = 60;

// Strips spaces and tabs only. Text made of nothing else returns early, since there is no first
// character to cut from.
std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// A bad mode is said once per text and engine, not at every load.
struct SaidModes {
  std::set<std::string> said;
};
void warnOnce(const std::string& what) {
  if (Engine::current().service<SaidModes>().said.insert(what).second) Log::warn(what);
}

// The mode the command line gives this network, "" when it names none.
std::string commandLineMode(Network n) {
  // "off" counts only as the whole value. In "off,video=skip" it is an entry without "=", so it is
  // warned about and ignored.
  const std::string all = Settings::getString(AdKeys::kModes, "");
  // "off": no network fills and no video plays, so nothing is ever shown.
  if (trim(all) == "off") return n == Network::Video ? "none" : "nofill";
  std::string found;
  std::size_t start = 0;
  // For the video network, "primary=error, video=skip" is cut at the comma and trimmed, and the
  // second part yields "skip". A trailing comma leaves one empty part, which is skipped.
  while (start <= all.size()) {
    std::size_t comma = all.find(',', start);
    const std::string part = trim(all.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (!part.empty()) {
      const auto eq = part.find('=');
      const std::string net = trim(part.substr(0, eq));
      // The mode is not checked here, only by the caller. "primary=" gives an empty mode, which
      // makes modeText fall back to the setting.
      const std::string mode = eq == std::string::npos ? std::string() : trim(part.substr(eq + 1));
      if (eq == std::string::npos || (net != "primary" && net != "secondary" && net != "video"))
        warnOnce("Ads: ignoring \"" + part + "\" in " + AdKeys::kModes + " (expected NET=MODE, NET primary, secondary or video)");
      else if (net == networkName(n))
        found = mode;  // the last one named wins
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return found;
}

std::string modeText(Network n, const char* key, const char* fallback) {
  std::string m = commandLineMode(n);
  if (m.empty()) m = Settings::getString(key, fallback);
  return m;
}

}  // namespace

const char* networkName(Network n) {
  switch (n) {
    case Network::Primary: return "primary";
    case Network::Secondary: return "secondary";
    case Network::Video: return "video";
  }
  return "primary";
}

FillMode fillMode(Network n) {
  const char* key = n == Network::Secondary ? AdKeys::kSecondaryMode : AdKeys::kPrimaryMode;
  const std::string m = modeText(n, key, "fill");
  if (m == "fill") return FillMode::Fill;
  if (m == "nofill") return FillMode::NoFill;
  if (m == "error") return FillMode::Error;
  warnOnce(std::string("Ads: unknown mode \"") + m + "\" for the " + networkName(n) +
           " network (fill, nofill or error); using fill");
  return FillMode::Fill;
}

VideoMode videoMode() {
  const std::string m = modeText(Network::Video, AdKeys::kVideoMode, "finish");
  if (m == "finish") return VideoMode::Finish;
  if (m == "skip") return VideoMode::Skip;
  if (m == "fail") return VideoMode::Fail;
  if (m == "none") return VideoMode::None;
  warnOnce("Ads: unknown mode \"" + m + "\" for the video network (finish, skip, fail or none); using finish");
  return VideoMode::Finish;
}

const char* fillModeName(FillMode m) {
  switch (m) {
    case FillMode::Fill: return "fill";
    case FillMode::NoFill: return "nofill";
    case FillMode::Error: return "error";
  }
  return "fill";
}

const char* videoModeName(VideoMode m) {
  switch (m) {
    case VideoMode::Finish: return "finish";
    case VideoMode::Skip: return "skip";
    case VideoMode::Fail: return "fail";
    case VideoMode::None: return "none";
  }
  return "finish";
}

// Empty for Fill alone, so the text also tells whether the load fails.
const char* failureMessage(FillMode m) {
  switch (m) {
    case FillMode::Fill: return "";
    case FillMode::NoFill: return kNoFillMessage;
    case FillMode::Error: return kErrorMessage;
  }
  return "";
}

double loadDelaySeconds() {
  const int ms = Settings::getInt(AdKeys::kLoadDelayMs, kDefaultLoadDelayMs);
  // Dividing by 1000.0 keeps fractions: 250 ms becomes 0.25 s. Zero or less means no delay.
  return ms > 0 ? ms / 1000.0 : 0.0;
}

double videoSeconds() {
  const int s = Settings::getInt(AdKeys::kVideoSeconds, kDefaultVideoSeconds);
  // A length of zero or less becomes one second, so a video has a positive running time.
  return s > 0 ? s : 1;
}

double bannerRefreshSeconds() {
  const int s = Settings::getInt(AdKeys::kBannerRefreshSeconds, kDefaultRefreshSeconds);
  return s > 0 ? s : 0;
}

}  // namespace pf::ads
