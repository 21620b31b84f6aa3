#pragma once
// The scenes of the game by name, and the three ways of changing scene. Each
// way is recorded in the event log under its own name (direct, loading,
// reload), so a run can be checked from outside.
#include <string>

namespace kitchen {

class SceneFlow {
 public:
  SceneFlow() = delete;

  static constexpr const char* kSplash = "SplashScene";
  static constexpr const char* kMainMenu = "MainMenuScene";
  static constexpr const char* kSelection = "SelectionScene";
  static constexpr const char* kLoading = "LoadingScene";
  static constexpr const char* kDoughMakingPrefix = "Dough Making Scene - ";
  static constexpr const char* kMixing = "MixingScene";
  static constexpr const char* kRollingDough = "RollingDoughScene";
  static constexpr const char* kBaking = "BakingScene";
  static constexpr const char* kDressing = "DressingScene";
  static constexpr const char* kAlbum = "AlbumScene";

  static std::string doughMakingScene(const std::string& flavor) { return kDoughMakingPrefix + flavor; }

  // Replaces the current scene by name at the end of the frame.
  static void LoadDirect(const std::string& scene);
  // Writes the target (and, when asked, the interstitial flag) into the
  // hand-over record, then loads the loading scene.
  static void LoadThroughLoadingScene(const std::string& scene, bool showAd);
  // Loads the current scene again by its place in the build.
  static void ReloadCurrent();
};

}  // namespace kitchen
