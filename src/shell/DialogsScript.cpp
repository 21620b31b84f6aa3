/*
 * Shows one modal dialog at a time and carries out the player's answer. Showing goes through
 * show(), which holds sound, hides the dialog before it and remembers the new one in
 * visibleDialog. The answers begin with OnButtonClick(), which restores time and sound and hides
 * that dialog, and only then act. The store link waits behind the parent gate, and the video offer
 * is made only after its own checks.
 */
#include "shell/DialogsScript.hpp"

#include <stdexcept>

#include "ads/AdsManager.hpp"
#include "android/ShowToast.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/bind.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/services/open_url.hpp"
#include "platform/services/web.hpp"
#include "shell/ParentGate.hpp"
#include "shell/StoreLinks.hpp"
#include "state/GameSettings.hpp"
#include "state/SceneFlow.hpp"

namespace kitchen {

using pf::GameObject;

void DialogsScript::Bind(pf::TypeBuilder<DialogsScript>& b) {
  b.field("mainMenuDialog", &DialogsScript::mainMenuDialog);
  b.field("restartDialog", &DialogsScript::restartDialog);
  b.field("rateDialog", &DialogsScript::rateDialog);
  b.field("exitDialog", &DialogsScript::exitDialog);
  b.field("watchVideoDialog", &DialogsScript::watchVideoDialog);
  b.method("ShowMainMenuDialog", &DialogsScript::ShowMainMenuDialog);
  b.method("ShowRestartDialog", &DialogsScript::ShowRestartDialog);
  b.method("ShowExitDialog", &DialogsScript::ShowExitDialog);
  b.method("ShowRateDialog", &DialogsScript::ShowRateDialog);
  b.method("HomeClicked", &DialogsScript::HomeClicked);
  b.method("RestartClicked", &DialogsScript::RestartClicked);
  b.method("ExitClicked", &DialogsScript::ExitClicked);
  b.method("RateClicked", &DialogsScript::RateClicked);
  b.method("WatchVideoClicked", &DialogsScript::WatchVideoClicked);
  b.method("NoClicked", &DialogsScript::NoClicked);
  b.method("OnDialogVisible", &DialogsScript::OnDialogVisible);
  b.method("OnButtonClick", &DialogsScript::OnButtonClick);
  b.method("Pause", &DialogsScript::Pause);
  b.method("CheckForInternetConnection", &DialogsScript::CheckForInternetConnection);
}

// May find nothing, so the code that uses adsManager tests it first.
void DialogsScript::start() { adsManager = pf::findComponent<AdsManager>("AdsManager"); }

// ---- Showing ----

void DialogsScript::show(GameObject* dialog) {
  // A scene without this dialog must not be left silent with nothing to answer.
  if (!dialog) {
    pf::Log::warn("Dialogs on " + gameObject()->path() + ": this scene has no such dialog");
    return;
  }
  // This has to come before the two steps below: it hides whatever visibleDialog still points at.
  // Run after them, it would hide the dialog just opened.
  OnDialogVisible();
  dialog->setActive(true);
  visibleDialog = dialog;
}

void DialogsScript::ShowMainMenuDialog() { show(mainMenuDialog.get()); }
void DialogsScript::ShowRestartDialog() { show(restartDialog.get()); }
void DialogsScript::ShowExitDialog() { show(exitDialog.get()); }
void DialogsScript::ShowRateDialog() { show(rateDialog.get()); }

void DialogsScript::ShowWatchVideoDialog(std::function<void()> onSuccessEvent) {
  // Family mode makes no video offer at all.
  if (GameSettings::familyMode()) return;
  // The check blocks the game, so it is made only once family mode is ruled out. When it fails, an
  // ad that is already loaded is enough to make the offer.
  const bool online = CheckForInternetConnection();
  if (!online && !(adsManager && adsManager->IsClipwaveAdAvailabe())) return;
  show(watchVideoDialog.get());
  // Kept until WatchVideoClicked() hands it to the ads manager; a later offer replaces it.
  onVideoSuccessEvent = std::move(onSuccessEvent);
}

// ---- Answers ----

void DialogsScript::HomeClicked() {
  OnButtonClick();
  SceneFlow::LoadThroughLoadingScene(SceneFlow::kMainMenu, true);
}

void DialogsScript::RestartClicked() {
  OnButtonClick();
  SceneFlow::ReloadCurrent();
}

void DialogsScript::ExitClicked() {
  OnButtonClick();
  pf::Engine::current().quit();
}

void DialogsScript::RateClicked() {
  OnButtonClick();
  // The link is looked up inside the callback, not at the click, and an empty one opens nothing.
  ParentGate::ask([] {
    const std::string link = StoreLinks::rateLink();
    if (!link.empty()) pf::Platform::openURL(link);
  });
}

void DialogsScript::WatchVideoClicked() {
  OnButtonClick();
  // The dialog is already hidden and sound is back by now, so without an ads manager the click
  // simply closes the offer.
  if (adsManager) adsManager->ShowClipwaveAd(onVideoSuccessEvent, true);
}

// Declining needs only the shared clean-up. BackKey calls this too, to close an open dialog.
void DialogsScript::NoClicked() { OnButtonClick(); }

// ---- Helpers ----

void DialogsScript::OnDialogVisible() {
  // Only sound is held here; time stops only through Pause().
  pf::AudioListener::setPause(true);
  if (visibleDialog) visibleDialog->setActive(false);
}

void DialogsScript::OnButtonClick() {
  // Goes to 1 whatever the scale was before, which is what ends a Pause().
  pf::Time::setTimeScale(1);
  pf::AudioListener::setPause(false);
  if (visibleDialog) visibleDialog->setActive(false);
}

void DialogsScript::Pause() { pf::Time::setTimeScale(0); }

bool DialogsScript::CheckForInternetConnection() {
  // The web client reads its timeout from the settings, so a network that
  // never answers holds the game only for that long; a timeout is a web error.
  const pf::WebResult result = pf::Web::get(StoreLinks::internetCheckPage());
  if (result.ok()) return true;
  if (result.failure == pf::WebFailure::WebError) {
    // The toast component is looked up under the same name as the ads manager; without it the
    // result is still false, just with no message.
    if (auto* toast = pf::findComponent<ShowToast>("AdsManager")) toast->showToastOnUiThread(kNoInternetToast);
    return false;
  }
  // Other failures are thrown, so no toast blames the connection for them and
  // ShowWatchVideoDialog() stops before it opens anything.
  throw std::runtime_error("internet check failed: " + result.error);
}

}  // namespace kitchen
