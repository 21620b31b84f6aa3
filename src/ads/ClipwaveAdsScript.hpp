#pragma once
// The video network's adapter: initialises the network with the game's
// identifier, tells whether a video is ready, and shows rewarded or plain
// videos. A rewarded video watched to the end sends "CallBackMethod" (true)
// to the sender of the show; with no video ready the player gets a toast.
#include <string>

#include "platform/ads/video_ads.hpp"
#include "platform/core/component.hpp"

namespace pf {
template <class T>
class TypeBuilder;
}  // namespace pf

namespace kitchen {

class ClipwaveAdsScript : public pf::Component {
 public:
  static constexpr const char* kGameIdKey = "ads.video.gameId";
  static constexpr const char* kZoneIdKey = "ads.video.zoneId";
  static constexpr const char* kTestModeKey = "ads.video.testMode";  // 0 or 1
  static constexpr const char* kNoVideoToast = "Currently no videos are available! Please try later";
  static constexpr const char* kPlainPlacement = "video";

  // Scene values (deployment).
  std::string androidGameId;
  std::string zoneId;
  bool enableTestMode = false;
  // Run time.
  pf::Ref<pf::GameObject> callSender;

  void awake() override;
  void start() override;
  // Initialises the video network once; skipped at start in family mode.
  void StartNetwork();

  void ShowAd(pf::GameObject* sender, bool showRewardedVideo);
  void HandleShowResult(pf::ads::ShowResult result);
  bool IsAdAvailable() const;

  static void Bind(pf::TypeBuilder<ClipwaveAdsScript>& b);
};

}  // namespace kitchen
