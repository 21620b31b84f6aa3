#pragma once
// The video ad network's SDK, as the game's adapter sees it: initialise with
// the game's identifier, ask whether a video is ready, and show a placement
// with an optional result callback (failed, skipped or finished), which runs
// on the main thread.
#include <functional>
#include <string>
#include <vector>

namespace pf::ads {

enum class ShowResult { Failed, Skipped, Finished };
const char* showResultName(ShowResult r);  // "failed", "skipped", "finished"

struct ShowOptions {
  std::function<void(ShowResult)> resultCallback;  // may be empty
};

class VideoAds {
 public:
  virtual ~VideoAds() = default;
  virtual bool isSupported() const = 0;
  virtual bool isInitialized() const = 0;
  virtual void initialize(const std::string& gameId, bool testMode) = 0;
  virtual bool isTestMode() const = 0;

  virtual std::vector<std::string> placements() const = 0;
  virtual std::string defaultPlacement() const = 0;
  // Whether a video is ready to show (for the default placement without one).
  virtual bool isReady() const = 0;
  virtual bool isReady(const std::string& placementId) const = 0;
  // Shows a video; one that is not ready ends as failed at once.
  virtual void show() = 0;
  virtual void show(const std::string& placementId) = 0;
  virtual void show(const std::string& placementId, ShowOptions options) = 0;
  virtual bool isShowing() const = 0;
};

}  // namespace pf::ads
