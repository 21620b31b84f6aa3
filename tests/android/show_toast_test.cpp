// Toasts, the clipboard and the native plugin start, through the bridge's UI
// thread as on the device.
#include <gtest/gtest.h>

#include <thread>

#include "android/MyLibCaller.hpp"
#include "android/ShowToast.hpp"
#include "game_types.hpp"
#include "platform/app/runtime.hpp"
#include "platform/bridge/bridge.hpp"
#include "platform/bridge/clipboard.hpp"
#include "platform/bridge/native_plugin.hpp"
#include "platform/bridge/toast.hpp"
#include "platform/bridge/ui_thread.hpp"
#include "platform/services/resources.hpp"
#include "platform/services/settings.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/ui_types.hpp"
#include "support/engine_fixture.hpp"

namespace kitchen::test {
namespace {

using Lines = std::vector<std::string>;

// Runs each test on fresh in-memory settings and an engine with the bridge attached. A test loads
// a small JSON scene, lets one frame run the component starts, makes requests on the main thread,
// then calls runUiThread so the posted work and its replies are carried out. Outcomes are read
// back from the recorded events and log lines, so a test must drain the UI thread before it
// expects a toast.
class AndroidBridge : public pf::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    resetSettings();
    pf::registerPlatformTypes();
    registerGameTypes();
    pf::attachBridge(*engine);
  }
  static void resetSettings() {
    pf::Settings::openInMemory();
    auto text = pf::Resources::text("Settings/defaults.json");
    ASSERT_TRUE(text.has_value());
    ASSERT_TRUE(pf::Settings::loadDeployment(*text));
  }
  // A "Toast" object and a text field; one frame runs the starts.
  void loadToast(const std::string& fieldText = "abc") {
    // The field text is spliced into the JSON as it stands, so a caller must pass it already
    // escaped if it holds a quote or a backslash.
    loadScene(R"({"objects": [
      {"name": "Toast", "components": [{"type": "ShowToast"}]},
      {"name": "Field", "rect": {"size": [300, 60]}, "components": [{"type": "InputField", "text": ")" + fieldText + R"("}],
       "children": [{"name": "Text", "rect": {"size": [300, 60]}, "components": [{"type": "Text"}]}]}]})");
    frames(1);
  }
  // Dereferences the lookup unchecked, so a scene with the "Toast" object must be loaded first.
  ShowToast& toast() { return *engine->find("Toast")->getComponent<ShowToast>(); }
  pf::InputField* field() { return engine->find("Field")->getComponent<pf::InputField>(); }
  pf::UiThread& ui() { return engine->service<pf::UiThread>(); }
  // The UI thread's work and what it hands back, to the end.
  void runUiThread() {
    // One round waits for the posted jobs, then gives the main loop a frame to take what they hand
    // back. That frame can post more work, as a clipboard copy does with its confirmation toast,
    // so a single round would not be enough.
    for (int i = 0; i < 4; ++i) {
      ui().waitIdle();
      frames(1);
    }
  }
  static Lines toasts() {
    Lines out;
    for (auto& e : pf::Events::ofKind("toast")) out.push_back(e.text("text"));
    return out;
  }
  // Counts whole-line matches only; each comparison adds 0 or 1.
  static int count(const std::string& line) {
    int n = 0;
    for (auto& l : pf::Log::lines()) n += l == line;
    return n;
  }
};

TEST_F(AndroidBridge, AToastShowsExactlyTheTextThroughTheUiThread) {
  loadToast();
  toast().showToastOnUiThread("Snapshot saved to gallery!");
  EXPECT_EQ(toast().toastString, "Snapshot saved to gallery!");
  EXPECT_TRUE(toasts().empty());  // nothing before the UI thread has run and the main loop drained
  runUiThread();
  EXPECT_EQ(toasts(), (Lines{"Snapshot saved to gallery!"}));
  EXPECT_EQ(engine->service<pf::Toasts>().text(), "Snapshot saved to gallery!");
  EXPECT_EQ(count("Toast (ShowToast): Running on UI thread"), 1);
  EXPECT_GE(ui().jobsRun(), 1u);
}

TEST_F(AndroidBridge, TwoQuickToastsShowTwoTexts) {
  loadToast();
  toast().showToastOnUiThread("one");
  toast().showToastOnUiThread("two");
  runUiThread();
  engine->advance(pf::Toasts::kDuration + 0.5);
  // Both requests are made before the UI thread is drained, so each must carry its own text:
  // reading a shared last value would give "two" twice.
  EXPECT_EQ(toasts(), (Lines{"one", "two"}));
  EXPECT_EQ(count("Toast (ShowToast): Running on UI thread"), 2);
}

TEST_F(AndroidBridge, ClipboardCopyThenConfirmationTable) {
  struct Case {
    std::string text;
    std::string toast;
  };
  for (const Case& c : {Case{"abc", "Copied to clipboard: abc"}, Case{"", "Copied to clipboard: "}}) {
    SCOPED_TRACE(c.text);
    // The totals below are per case, so the first case's records must not carry over into the
    // second.
    pf::Events::clear();
    loadToast(c.text);
    // A marker value, so the empty-text case proves that the copy replaced the contents with an
    // empty string.
    pf::Clipboard::set("before");
    toast().ToAndroidClipBoard(field());
    EXPECT_EQ(toast().input, c.text);
    runUiThread();
    engine->advance(pf::Toasts::kDuration + 0.5);  // the case before may still have its toast up
    EXPECT_EQ(pf::Clipboard::get(), c.text);
    EXPECT_EQ(toasts(), (Lines{c.toast}));
    EXPECT_EQ(count("Toast (ShowToast): Running on UI thread"), 2);  // the copy's routine, then the toast's
  }
}

TEST_F(AndroidBridge, OffTheDeviceNothingHappens) {
  // Set before the scene loads, so the component's start already sees the zero.
  pf::Settings::setDeployment(ShowToast::kDeviceKey, std::int64_t{0});
  loadToast();
  // Taken after loading, so only lines added by the two calls and their draining would change the
  // size.
  const auto logged = pf::Log::lines().size();
  toast().showToastOnUiThread("hello");
  toast().ToAndroidClipBoard(field());
  runUiThread();
  EXPECT_TRUE(toasts().empty());
  EXPECT_EQ(pf::Log::lines().size(), logged);
  EXPECT_EQ(toast().currentActivity, nullptr);
  EXPECT_EQ(ui().jobsRun(), 0u);
}

TEST_F(AndroidBridge, ARequestBeforeTheStartShowsNothing) {
  // No frame is run here, so the component has not started when the first request comes. That
  // request is dropped, not queued: the final list holds "later" alone.
  loadScene(R"({"objects": [{"name": "Toast", "components": [{"type": "ShowToast"}]}]})");
  toast().showToastOnUiThread("early");
  runUiThread();
  EXPECT_TRUE(toasts().empty());
  toast().showToastOnUiThread("later");
  runUiThread();
  EXPECT_EQ(toasts(), (Lines{"later"}));
}

TEST_F(AndroidBridge, ToastOutlivesTheObjectThatAskedForIt) {
  loadToast();
  toast().showToastOnUiThread("bye");
  // Destroyed while the request is still pending, so the toast may not depend on its component.
  pf::destroy(engine->find("Toast"));
  runUiThread();
  EXPECT_EQ(toasts(), (Lines{"bye"}));
}

TEST_F(AndroidBridge, NativePluginStartsOnceThroughItsClass) {
  loadScene(R"({"objects": [{"name": "Plugin", "components": [{"type": "MyLibCaller"}]}]})");
  EXPECT_FALSE(pf::NativePlugins::builtInStarted());
  frames(1);
  EXPECT_TRUE(pf::NativePlugins::builtInStarted());
  EXPECT_EQ(pf::NativePlugins::builtInClassName(), "org.cookiekitchen.plugin.KitchenPlugin");
  EXPECT_EQ(pf::Events::ofKind("plugin").size(), 1u);
}

TEST_F(AndroidBridge, AnUnknownPluginClassIsAnErrorInTheLogOnly) {
  pf::NativePlugins::has("warm-up");  // the registry takes the shipped class name
  // Must come before the scene loads, so the start looks up the missing class.
  pf::Settings::setString(pf::NativePlugins::kClassNameSetting, "org.nowhere.Missing");
  loadScene(R"({"objects": [{"name": "Plugin", "components": [{"type": "MyLibCaller"}]}]})");
  frames(1);
  EXPECT_FALSE(pf::NativePlugins::builtInStarted());
  bool reported = false;
  for (auto& e : pf::Events::ofKind("log"))
    if (e.text("level") == "error" && e.text("text").find("org.nowhere.Missing.InitDagger") != std::string::npos) reported = true;
  EXPECT_TRUE(reported);
  for (auto& l : pf::Log::lines()) EXPECT_EQ(l.find("Exception in"), std::string::npos) << l;
}

}  // namespace
}  // namespace kitchen::test
