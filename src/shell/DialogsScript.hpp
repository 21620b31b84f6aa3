#pragma once
// The scene's modal dialogs: back to the main menu, restart, exit, rate and
// watch a video. One is shown at a time; while one is up every sound is held,
// and every answer first lets time and sound run again, so no answer ever
// changes scene with the game frozen or silent. Also the internet check that
// the video offer consults.
#include <functional>

#include "platform/core/component.hpp"

namespace pf {
template <class T>
class TypeBuilder;
}  // namespace pf

namespace kitchen {

class AdsManager;

class DialogsScript : public pf::Component {
 public:
  // The kinds of dialog (no operation takes one).
  enum class Dialog { MainMenu = 0, Rate = 1, Exit = 2, WatchVideo = 3 };

  static constexpr const char* kNoInternetToast = "Error! Internet not Connected";

  // Scene values.
  pf::ObjectRef mainMenuDialog;
  pf::ObjectRef restartDialog;
  pf::ObjectRef rateDialog;
  pf::ObjectRef exitDialog;
  pf::ObjectRef watchVideoDialog;
  // Run time.
  pf::ObjectRef visibleDialog;  // the one shown last, remembered after it hides
  std::function<void()> onVideoSuccessEvent;
  pf::Ref<AdsManager> adsManager;  // the persistent "AdsManager", when there is one

  // Showing.
  void ShowMainMenuDialog();
  void ShowRestartDialog();
  void ShowExitDialog();
  void ShowRateDialog();
  // Opens when the web can be reached or a video is already loaded.
  void ShowWatchVideoDialog(std::function<void()> onSuccessEvent);

  // Answers.
  void HomeClicked();
  void RestartClicked();
  void ExitClicked();
  void RateClicked();  // also the rate buttons of the main menu and the bar
  void WatchVideoClicked();
  void NoClicked();

  // Helpers.
  void OnDialogVisible();
  void OnButtonClick();
  void Pause();
  // Blocks until the check page answers, fails, or the web timeout passes.
  // Any failure shows a toast and returns false; one that is not the
  // network's (a broken address setting, the client itself) is logged too.
  bool CheckForInternetConnection();

  void start() override;

  static void Bind(pf::TypeBuilder<DialogsScript>& b);

 private:
  void show(pf::GameObject* dialog);
};

}  // namespace kitchen
