/*
 * Drives the shell's dialogs in a loaded scene and checks what they leave behind: the shown panel,
 * the time scale, the sound pause, and the recorded scene and url events. A test loads the scene,
 * lets it run for 0.6 s so that its opening frames are over, then calls the script or taps its
 * buttons. The internet check talks to a server on the loopback address, so its outcome depends on
 * the path the server is asked for. Settings, the Constants and the sound pause are reached
 * without any object, so tests that loop over cases put them back by hand and build a fresh engine
 * per case.
 */
#include "shell/DialogsScript.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/AdsManager.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/services_fixture.hpp"
#include "platform/services/settings.hpp"
#include "shell/StoreLinks.hpp"
#include "shell/shell_fixture.hpp"
#include "state/Constants.hpp"

namespace kitchen::test {
namespace {

using pf::Settings;

class DialogsTest : public ShellTestBase {
 protected:
  DialogsScript* dialogs() { return component<DialogsScript>("Canvas/Dialogs"); }
  GameObject* dialog(const std::string& name) { return object("Canvas/Dialogs/" + name); }
  // The scene with the dialogs (and the bar) after its first frames.
  void ready(const std::string& more = "") {
    loadShell(more);
    run(0.6);
  }
  // An "AdsManager" object that only carries the toast bridge.
  static constexpr const char* kToastOnly = R"({"name": "AdsManager", "components": [{"type": "ShowToast"}]})";

  // 127.0.0.1 must not go through a proxy from the environment.
  pf::test::ScopedEnv noProxy_{"no_proxy", "*"};
  // These are fixture members, so the proxy settings are in place before a test body sends its
  // first request.
  pf::test::ScopedEnv httpProxy_{"http_proxy", std::nullopt};
  pf::test::ScopedEnv allProxy_{"ALL_PROXY", std::nullopt};
};

// Four dialogs are asked for in a row with no answer in between. A new one replaces the one on
// screen, and visibleDialog follows it, while the sound stays held from the first.
TEST_F(DialogsTest, OneDialogAtATimeWithTheSoundHeld) {
  ready();
  dialogs()->ShowRestartDialog();
  EXPECT_TRUE(dialog("RestartDialog")->activeSelf());
  EXPECT_TRUE(pf::AudioListener::paused());
  dialogs()->ShowRateDialog();
  EXPECT_FALSE(dialog("RestartDialog")->activeSelf());
  EXPECT_TRUE(dialog("RateDialog")->activeSelf());
  EXPECT_EQ(dialogs()->visibleDialog.get(), dialog("RateDialog"));
  dialogs()->ShowExitDialog();
  dialogs()->ShowMainMenuDialog();
  // Counts over all the panels, so one left open by an earlier call shows up as 2 even though the
  // last one asked for is correct.
  int shown = 0;
  for (const char* d : {"MainMenuDialog", "RestartDialog", "RateDialog", "ExitDialog", "WatchVideoDialog"})
    shown += dialog(d)->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(dialog("MainMenuDialog")->activeSelf());
}

// Every answer, tapped on the dialog's own buttons: time and sound run again,
// the dialog goes, and then the answer does its one thing.
TEST_F(DialogsTest, EveryAnswerRestoresTimeAndSoundThenActs) {
  // One row is one answer. The show member takes a pointer to a DialogsScript method and is called
  // with the script of the engine built for that row; check runs last, after the tap and the
  // common assertions.
  struct Case {
    const char* dialog;
    std::function<void(DialogsScript&)> show;
    const char* button;
    std::function<void()> check;
  };
  // For the "No" answers. A frame is stepped first, because a scene change asked for by the tap
  // takes effect on a later frame and would otherwise go unseen.
  auto nothingElse = [this] {
    frames(1, dt);
    EXPECT_TRUE(pf::Events::ofKind("url").empty());
    EXPECT_EQ(pf::Events::ofKind("scene").size(), 1u);  // only the test scene's own load
    EXPECT_FALSE(engine->quitRequested());
  };
  const std::vector<Case> cases = {
      {"MainMenuDialog", &DialogsScript::ShowMainMenuDialog, "No", nothingElse},
      {"RestartDialog", &DialogsScript::ShowRestartDialog, "No", nothingElse},
      {"ExitDialog", &DialogsScript::ShowExitDialog, "No", nothingElse},
      {"RateDialog", &DialogsScript::ShowRateDialog, "No", nothingElse},
      {"MainMenuDialog", &DialogsScript::ShowMainMenuDialog, "Yes",
       [this] {
         // Going home passes through the loading scene: the destination and the ad flag are left
         // in Constants, and the scene event a frame later names LoadingScene, not MainMenuScene.
         EXPECT_TRUE(Constants::showAdOnLoad);
         EXPECT_EQ(Constants::sceneToLoad, "MainMenuScene");
         frames(1, dt);
         EXPECT_EQ(pf::Events::ofKind("scene").back().text("name"), "LoadingScene");
         EXPECT_EQ(pf::Events::ofKind("scene").back().text("how"), "loading");
       }},
      {"RestartDialog", &DialogsScript::ShowRestartDialog, "Yes",
       [this] {
         // A restart loads the same scene again directly, so the values in Constants that steer
         // the loading scene must stay untouched.
         frames(1, dt);
         EXPECT_EQ(pf::Events::ofKind("scene").back().text("name"), "ShellTest");
         EXPECT_EQ(pf::Events::ofKind("scene").back().text("how"), "reload");
         EXPECT_FALSE(Constants::showAdOnLoad);
         EXPECT_FALSE(Constants::sceneToLoad.has_value());
       }},
      {"ExitDialog", &DialogsScript::ShowExitDialog, "Yes",
       [this] { EXPECT_TRUE(engine->quitRequested()); }},
      {"RateDialog", &DialogsScript::ShowRateDialog, "Yes",
       [] {
         EXPECT_EQ(events("url", "address"), std::vector<std::string>{"market://details?id=org.example.cookiekitchen"});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dialog) + " " + c.button);
    // Constants outlive the engine. The "Yes" of the main menu row sets both values, and the
    // restart row after it expects them clear.
    Constants::sceneToLoad.reset();
    Constants::showAdOnLoad = false;
    freshEngine();
    // The real test scene: a restart needs a scene file to load again.
    ASSERT_TRUE(engine->scenes().loadNow("ShellTest"));
    run(0.6);
    // Show, wait, then pause: the time scale is zero after Pause(), so the panel gets its 0.3 s to
    // arrive before time stops and the button is tapped.
    c.show(*dialogs());
    run(0.3);  // the panel pops in
    dialogs()->Pause();
    EXPECT_EQ(engine->timeScale(), 0.0f);
    const std::string path = std::string("Canvas/Dialogs/") + c.dialog;
    tap(path + "/Panel/" + c.button);
    EXPECT_EQ(engine->timeScale(), 1.0f);
    EXPECT_FALSE(pf::AudioListener::paused());
    // An answer may take the scene away with the dialog in it. A dialog that can't be found counts
    // as gone, so only one that still exists is checked for being hidden.
    if (GameObject* d = object(path)) {
      EXPECT_FALSE(d->activeSelf());
    }
    c.check();
  }
}

// With exitDialog cleared, the request must fail before it touches anything. The rate dialog was
// shown and answered first, so that visibleDialog holds a known value: it still points at that
// dialog, hidden, which also shows that answering does not clear the reference.
TEST_F(DialogsTest, AskingForADialogTheSceneLacksChangesNothing) {
  ready();
  dialogs()->ShowRateDialog();
  dialogs()->NoClicked();
  dialogs()->exitDialog.reset();
  dialogs()->ShowExitDialog();
  EXPECT_FALSE(pf::AudioListener::paused()) << "no dialog to answer: the sound must not be held";
  EXPECT_EQ(dialogs()->visibleDialog.get(), dialog("RateDialog"));
  EXPECT_FALSE(dialog("RateDialog")->activeSelf());
}

// RateClicked is called with no dialog open, as a button elsewhere would do. It goes straight to
// the store link.
TEST_F(DialogsTest, RatingFromAButtonSkipsTheDialog) {
  ready();
  dialogs()->RateClicked();
  EXPECT_FALSE(dialog("RateDialog")->activeSelf());
  EXPECT_EQ(events("url", "address"), std::vector<std::string>{"market://details?id=org.example.cookiekitchen"});
}

// The internet check against a server on this machine: the page answers, the
// network lets us down (an error status, nobody listening, nobody answering
// before the timeout), or the check itself fails (an answer over the size cap,
// an address the client refuses): all but the first are "not connected", and
// those that are not the network's are logged.
TEST_F(DialogsTest, TheInternetCheckIsOnlineOrNotConnected) {
  // Logged means offline as well: the player sees the same result and toast, and the log line is
  // the one difference.
  enum class Want { Online, Offline, Logged };
  struct Case {
    const char* label;
    // The address is worked out inside the loop, because it depends on the ports that the running
    // server and the closed one were given.
    std::function<std::string(const LocalServer&, int closedPort)> address;
    Want want;
  };
  // The path picks the behaviour. An empty string from the handler means that no reply is sent, so
  // the client waits until its timeout.
  LocalServer server([](const std::string& path) -> std::string {
    if (path == "/ok") return LocalServer::answer(200);
    if (path == "/down") return LocalServer::answer(503);
    // The body is 1,048,577 bytes, one more than 1 MiB, so it passes the size cap although the
    // status is 200.
    if (path == "/big") return LocalServer::answer(200, std::string((1u << 20) + 1, 'x'));
    return "";  // "/silent": never answers
  });
  // A port that was just free: nobody listens there.
  int closedPort;
  {
    // The server lives just for this block. Its port is read from the end of its url, after the
    // last colon, and is closed when the block ends. The other server is still running, so the two
    // ports differ.
    LocalServer gone([](const std::string&) { return std::string(); });
    const std::string u = gone.url();
    closedPort = std::stoi(u.substr(u.rfind(':') + 1));
  }
  const std::vector<Case> cases = {
      {"the page answers", [](const LocalServer& s, int) { return s.url("/ok"); }, Want::Online},
      {"an error status", [](const LocalServer& s, int) { return s.url("/down"); }, Want::Offline},
      {"nobody listens", [](const LocalServer&, int p) { return "http://127.0.0.1:" + std::to_string(p) + "/"; }, Want::Offline},
      {"nobody answers", [](const LocalServer& s, int) { return s.url("/silent"); }, Want::Offline},
      {"an answer over the cap", [](const LocalServer& s, int) { return s.url("/big"); }, Want::Logged},
      {"not a web address", [](const LocalServer&, int) { return std::string("ftp://127.0.0.1/"); }, Want::Logged},
      {"no address set", [](const LocalServer&, int) { return std::string(); }, Want::Logged},
  };
  Settings::setInt("web.timeoutSeconds", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    freshEngine();  // toasts show one at a time: each case starts with none on screen
    ready(kToastOnly);
    // Set after the scene has loaded: the check looks the address up when it is called, not when
    // the script starts.
    Settings::setString(StoreLinks::kInternetCheckKey, c.address(server, closedPort));
    const auto began = std::chrono::steady_clock::now();
    switch (c.want) {
      case Want::Online:
        EXPECT_TRUE(dialogs()->CheckForInternetConnection());
        EXPECT_TRUE(toasts().empty());
        break;
      case Want::Offline:
      case Want::Logged:
        // Both kinds of failure give false and one toast. The comparison with c.want then demands
        // the log line for Logged and its absence for Offline.
        EXPECT_FALSE(dialogs()->CheckForInternetConnection());
        EXPECT_EQ(toasts(), std::vector<std::string>{"Error! Internet not Connected"});
        EXPECT_EQ(logged("internet check failed"), c.want == Want::Logged);
        break;
    }
    // Bounded by the one-second web timeout, whatever the network does.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(), 3.0);
  }
}

// The server accepts the request but sends nothing, so the call blocks the game's thread for the
// whole timeout and no longer.
TEST_F(DialogsTest, ANetworkThatNeverAnswersHoldsTheGameOnlyForTheTimeout) {
  LocalServer silent([](const std::string&) { return std::string(); });
  Settings::setInt("web.timeoutSeconds", 1);
  ready(kToastOnly);
  Settings::setString(StoreLinks::kInternetCheckKey, silent.url("/"));
  const auto began = std::chrono::steady_clock::now();
  EXPECT_FALSE(dialogs()->CheckForInternetConnection());
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  // The lower bound shows that the check really waited, with 0.1 s of slack, instead of failing at
  // once for another reason. The upper bound leaves room for a slow machine.
  EXPECT_GE(took, 0.9);
  EXPECT_LT(took, 3.0);
  // One request means the check does not try again after a timeout, which would double the time
  // the game stands still.
  EXPECT_EQ(silent.requests(), 1);
  EXPECT_EQ(toasts(), std::vector<std::string>{"Error! Internet not Connected"});
}

// The check is run by a button wired in the scene, so nothing reads its return value. The failure
// has to be dealt with inside the method: it is logged as a failed check, not as an exception that
// escaped from the call.
TEST_F(DialogsTest, ABrokenCheckTappedIsNotConnectedAndTheGameGoesOn) {
  ready(std::string(kToastOnly) + R"(,
    {"name": "Probe", "rect": {"pos": [0, 0], "size": [200, 200]},
     "components": [{"type": "Image"},
                    {"type": "Button", "onClick": [{"target": "Canvas/Dialogs", "component": "DialogsScript",
                                                    "method": "CheckForInternetConnection"}]}]})");
  Settings::setString(StoreLinks::kInternetCheckKey, "ftp://127.0.0.1/");
  tap("Canvas/Probe");
  EXPECT_FALSE(logged("Exception in DialogsScript.CheckForInternetConnection"));
  EXPECT_TRUE(logged("internet check failed"));
  EXPECT_EQ(toasts(), std::vector<std::string>{"Error! Internet not Connected"});
  EXPECT_FALSE(engine->quitRequested());
  const double before = engine->time();
  run(0.5);
  // Game time moves on by the same 0.5 s that was run, so the failure has left the clock neither
  // stopped nor slowed.
  EXPECT_NEAR(engine->time() - before, 0.5, 1e-6);
  // The dialogs still work.
  dialogs()->ShowExitDialog();
  EXPECT_TRUE(dialog("ExitDialog")->activeSelf());
}

// The offer opens when either condition holds, but the toast depends on the connection alone. In
// the offline row with a video ready, the dialog opens and the toast appears too.
TEST_F(DialogsTest, TheVideoOfferOpensWhenOnlineOrAVideoIsReady) {
  struct Case {
    bool online;
    bool videoReady;
    bool opens;
  };
  LocalServer server([](const std::string& path) -> std::string {
    return path == "/ok" ? LocalServer::answer(200) : LocalServer::answer(503);
  });
  for (const Case& c : {Case{true, false, true}, Case{false, true, true}, Case{false, false, false},
                        Case{true, true, true}}) {
    SCOPED_TRACE(std::string(c.online ? "online" : "offline") + (c.videoReady ? ", video ready" : ", no video"));
    freshEngine();
    // The ads settings go in before the scene is loaded, because the ads manager comes with it. A
    // load delay of 0 lets the video be ready, or be known to be missing, within the 0.6 s of
    // ready().
    Settings::setString("ads.video.gameId", "1000001");
    Settings::setString("ads.video.mode", c.videoReady ? "finish" : "none");
    Settings::setInt("ads.loadDelayMs", 0);
    ready(R"({"template": "Prefabs/AdsManager"})");
    ASSERT_TRUE(dialogs()->adsManager);
    EXPECT_EQ(dialogs()->adsManager->IsClipwaveAdAvailabe(), c.videoReady);
    Settings::setString(StoreLinks::kInternetCheckKey, server.url(c.online ? "/ok" : "/down"));

    int rewarded = 0;
    dialogs()->ShowWatchVideoDialog([&rewarded] { ++rewarded; });
    EXPECT_EQ(dialog("WatchVideoDialog")->activeSelf(), c.opens);
    EXPECT_EQ(pf::AudioListener::paused(), c.opens);
    EXPECT_EQ(toasts(), c.online ? std::vector<std::string>{} : std::vector<std::string>{"Error! Internet not Connected"});
    // The action is stored only if the dialog opens, so a refused offer leaves no reward waiting
    // for a later call.
    EXPECT_EQ(static_cast<bool>(dialogs()->onVideoSuccessEvent), c.opens);
    if (!c.opens) continue;

    // Confirming asks the ads manager for a rewarded video with the stored action.
    dialogs()->WatchVideoClicked();
    EXPECT_FALSE(dialog("WatchVideoDialog")->activeSelf());
    EXPECT_FALSE(pf::AudioListener::paused());
    // The action has moved on to the ads manager. Calling it there stands for a finished video,
    // and the counter shows that it is the very action given to ShowWatchVideoDialog.
    ASSERT_TRUE(dialogs()->adsManager->onVideoSuccessEvent);
    dialogs()->adsManager->onVideoSuccessEvent();
    EXPECT_EQ(rewarded, 1);
    // The next row expects the pause to follow its own outcome, so it must start with the sound
    // running.
    pf::AudioListener::setPause(false);
  }
}

// The scene is loaded without an ads manager, so the script's reference stays empty. Showing and
// answering must not depend on it.
TEST_F(DialogsTest, WithoutAnAdsManagerTheDialogsStillShowAndAnswer) {
  ready();
  EXPECT_FALSE(dialogs()->adsManager);
  dialogs()->ShowMainMenuDialog();
  dialogs()->NoClicked();
  dialogs()->WatchVideoClicked();  // nothing to ask: nothing happens
  EXPECT_FALSE(pf::AudioListener::paused());
  EXPECT_EQ(engine->timeScale(), 1.0f);
}

}  // namespace
}  // namespace kitchen::test
