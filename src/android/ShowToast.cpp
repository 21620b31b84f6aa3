#include "android/ShowToast.hpp"

#include "platform/bridge/clipboard.hpp"
#include "platform/bridge/toast.hpp"
#include "platform/bridge/ui_thread.hpp"
#include "platform/core/bind.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/services/settings.hpp"
#include "platform/ui/input_field.hpp"

namespace kitchen {

namespace {

// The toast routine: runs on the UI thread with its own copy of the text and
// touches nothing of the engine there; the toast itself is made on the main
// thread, where the overlay lives.
void runToastRoutine(pf::UiThread* ui, pf::Toasts* toasts, std::string who, std::string text) {
  ui->post([ui, toasts, who = std::move(who), text = std::move(text)] {
    ui->postToMain([toasts, who, text] {
      pf::Log::info(who + ": Running on UI thread");
      toasts->show(text);
    });
  });
}

}  // namespace

void ShowToast::Bind(pf::TypeBuilder<ShowToast>& b) {
  b.method("showToastOnUiThread", &ShowToast::showToastOnUiThread);
  b.method("ToAndroidClipBoard", &ShowToast::ToAndroidClipBoard);
}

void ShowToast::start() {
  if (pf::Settings::getInt(kDeviceKey, 1) == 0) return;  // no device: nothing to prepare
  pf::Engine& engine = pf::Engine::current();
  currentActivity = &engine.service<pf::UiThread>();
  context = &engine.service<pf::Toasts>();
}

std::string ShowToast::description() const {
  const std::string type = typeName().empty() ? "ShowToast" : typeName();
  return (gameObject() ? gameObject()->name() : std::string("ShowToast")) + " (" + type + ")";
}

void ShowToast::showToastOnUiThread(std::string text) {
  toastString = text;
  if (!currentActivity || !context) return;
  runToastRoutine(currentActivity, context, description(), std::move(text));
}

void ShowToast::ToAndroidClipBoard(pf::InputField* txtField) {
  if (!currentActivity || !context || !txtField) return;
  input = txtField->getText();
  pf::UiThread* ui = currentActivity;
  pf::Toasts* toasts = context;
  pf::Ref<ShowToast> self = this;
  ui->post([ui, toasts, self, who = description(), text = input] {
    // The system clipboard belongs to the main thread here, so the copy and
    // the confirmation are asked for from there.
    ui->postToMain([ui, toasts, self, who, text] {
      pf::Log::info(who + ": Running on UI thread");
      pf::Clipboard::set(text);
      const std::string confirm = kCopiedPrefix + text;
      if (ShowToast* s = self.get()) s->showToastOnUiThread(confirm);
      else runToastRoutine(ui, toasts, who, confirm);
    });
  });
}

}  // namespace kitchen
