#pragma once
// How the simulated ad networks behave in this run. Each network fills or
// fails as its deployment setting says ("ads.primary.mode", ...), and the
// command line (--ads NET=MODE,..., kept as the setting "ads.modes") wins for
// the networks it names. Modes are read at every load, so a changed setting
// counts from the next load on.
#include <string>

namespace pf::ads {

enum class Network { Primary, Secondary, Video };
const char* networkName(Network n);  // "primary", "secondary", "video"

// The two banner-and-interstitial networks.
enum class FillMode { Fill, NoFill, Error };
// The video network.
enum class VideoMode { Finish, Skip, Fail, None };

struct AdKeys {
  static constexpr const char* kModes = "ads.modes";
  static constexpr const char* kPrimaryMode = "ads.primary.mode";
  static constexpr const char* kSecondaryMode = "ads.secondary.mode";
  static constexpr const char* kVideoMode = "ads.video.mode";
  // Milliseconds of game time from a load request to its answer.
  static constexpr const char* kLoadDelayMs = "ads.loadDelayMs";
  // How long a simulated video plays, in seconds.
  static constexpr const char* kVideoSeconds = "ads.video.seconds";
  // A loaded primary banner loads a new ad this often (0: never).
  static constexpr const char* kBannerRefreshSeconds = "ads.primary.bannerRefreshSeconds";
  // The video network's placements, comma separated; the first is its default.
  static constexpr const char* kVideoPlacements = "ads.video.placements";
  // 0 plays a device the video network does not support.
  static constexpr const char* kVideoSupported = "ads.video.supported";
};

inline constexpr const char* kNoFillMessage = "No fill";
inline constexpr const char* kErrorMessage = "Network error";

FillMode fillMode(Network n);  // Primary or Secondary
VideoMode videoMode();
const char* fillModeName(FillMode m);
const char* videoModeName(VideoMode m);
// The failure message of a load in this mode ("" when it fills).
const char* failureMessage(FillMode m);

double loadDelaySeconds();
double videoSeconds();
double bannerRefreshSeconds();

}  // namespace pf::ads
