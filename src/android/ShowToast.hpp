#pragma once
// Short system messages and clipboard copies through the device's UI thread.
// On the "AdsManager" object (the video adapter and the dialogs use it) and
// on a scene object named "Toast" (the snapshot uses it).
//
// On the desktop the device is played by the engine's bridge: the activity's
// UI thread is the bridge's worker thread, and its application context is the
// toast overlay. With the setting "bridge.android" at 0 there is no device:
// start prepares nothing and requests do nothing.
//
// Each request's text travels with its own routine, so two quick toasts show
// two texts.
#include <string>

#include "platform/core/component.hpp"

namespace pf {
template <class T>
class TypeBuilder;
class UiThread;
class Toasts;
class InputField;
}  // namespace pf

namespace kitchen {

class ShowToast : public pf::Component {
 public:
  static constexpr const char* kDeviceKey = "bridge.android";
  static constexpr const char* kCopiedPrefix = "Copied to clipboard: ";

  // Run time.
  std::string toastString;  // the text of the latest toast request
  std::string input;        // the text of the latest clipboard request
  pf::UiThread* currentActivity = nullptr;  // the running activity, through its UI thread
  pf::Toasts* context = nullptr;            // the activity's application context

  void start() override;

  void showToastOnUiThread(std::string text);
  void ToAndroidClipBoard(pf::InputField* txtField);

  // "AdsManager (ShowToast)": its object's name and its class.
  std::string description() const;

  static void Bind(pf::TypeBuilder<ShowToast>& b);
};

}  // namespace kitchen
