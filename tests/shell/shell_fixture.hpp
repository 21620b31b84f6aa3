#pragma once
// A fresh engine per test with the engine's and the game's types (the flow's
// too, so Next and Home can reach the real loading scene), a recording sound
// backend, an in-memory settings store holding the shipped deployment values,
// and a 768 x 1024 screen on which one canvas unit is one pixel.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "state/Constants.hpp"
#include "game_types.hpp"
#include "platform/app/runtime.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/bridge/ui_thread.hpp"
#include "platform/core/component.hpp"
#include "platform/core/log.hpp"
#include "platform/services/resources.hpp"
#include "platform/services/settings.hpp"
#include "platform/ui/input.hpp"
#include "platform/ui/screen.hpp"
#include "support/engine_fixture.hpp"

namespace kitchen::test {

using pf::GameObject;
using pf::Vec2;
using pf::Vec3;

class ShellTestBase : public pf::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The hand-over record is process-wide: every test starts from nothing.
    Constants::sceneToLoad.reset();
    Constants::showAdOnLoad = false;
    pf::Audio::initRecording();
    setUpEngine();
  }
  void TearDown() override {
    EngineTest::TearDown();
    Constants::sceneToLoad.reset();
    Constants::showAdOnLoad = false;
  }

  // A new engine for one case of a table, as the fixture made the first; the
  // stored settings carry over, as the player's file outlives a run.
  void freshEngine() {
    const auto stored = pf::Settings::all();
    engine.reset();
    engine = std::make_unique<pf::Engine>();
    pf::Log::setQuiet(true);
    pf::test::restoreSettings(stored);
    setUpEngine();
  }

  // What every engine of these tests holds besides its defaults.
  void setUpEngine() {
    if (auto text = pf::Resources::text("Settings/defaults.json")) pf::Settings::loadDeployment(*text);
    // These tests look at the links themselves; the gate in front of them has
    // tests of its own, which turn it back on.
    pf::Settings::setDeployment("gate.enabled", std::int64_t{0});
    pf::installPlatform(*engine);
    registerGameTypes();
  }

  // A scene with the audio object, the navigation bar and the dialogs as every
  // station places them; `more` adds Canvas children before the bar.
  void loadShell(const std::string& more = "", const std::string& navBarPlacement = R"({"template": "Prefabs/NavBar"})") {
    loadScene(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      {"template": "Prefabs/Sfx"},
      {"name": "Canvas", "rect": {"size": [768, 1024]}, "scale": 0.01, "children": [)" +
              (more.empty() ? "" : more + ",") + navBarPlacement + R"(, {"template": "Prefabs/Dialogs"}]}]})");
  }

  GameObject* object(const std::string& path) const {
    for (GameObject* r : engine->roots()) {
      if (r->name() == path) return r;
      const auto slash = path.find('/');
      if (slash != std::string::npos && r->name() == path.substr(0, slash))
        if (GameObject* o = r->find(path.substr(slash + 1))) return o;
    }
    return nullptr;
  }
  template <class T>
  T* component(const std::string& path) const {
    GameObject* o = object(path);
    return o ? o->getComponent<T>() : nullptr;
  }

  // Frames of dt until game time has advanced by `seconds` (whole frames).
  void run(double seconds) {
    const long n = std::lround(seconds / dt);
    if (n > 0) frames(static_cast<int>(n), dt);
  }
  // Frames of dt until unscaled time reaches t (the clock that runs while frozen).
  void untilUnscaled(double t) {
    const long n = std::lround((t - engine->unscaledTime()) / dt);
    if (n > 0) frames(static_cast<int>(n), dt);
  }

  // A tap at the centre of an object's rectangle on screen, as the driver does it.
  void tap(const std::string& path) {
    GameObject* o = object(path);
    ASSERT_NE(o, nullptr) << path;
    const Vec3 s = pf::worldToScreen(o->position());
    const Vec2 px = pf::screenToPixel({s.x, s.y});
    engine->service<pf::Input>().queueDown(px);
    frames(1, dt);
    engine->service<pf::Input>().queueUp(px);
    frames(1, dt);
  }

  // Toasts travel through the UI thread and come back at the next input phase.
  std::vector<std::string> toasts() {
    engine->service<pf::UiThread>().waitIdle();
    frames(1, dt);
    std::vector<std::string> out;
    for (auto& e : pf::Events::ofKind("toast")) out.push_back(e.text("text"));
    return out;
  }
  static std::vector<std::string> events(const std::string& kind, const std::string& field) {
    std::vector<std::string> out;
    for (auto& e : pf::Events::ofKind(kind)) out.push_back(e.text(field));
    return out;
  }
  // Sounds started (played or one-shot) with this clip.
  static int soundsOf(const std::string& clip) {
    int n = 0;
    for (auto& e : pf::Events::ofKind("sound"))
      if (e.text("clip") == clip && (e.text("what") == "play" || e.text("what") == "one-shot")) ++n;
    return n;
  }
  static bool logged(const std::string& part) {
    for (auto& line : pf::Log::lines())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  float dt = 1.0f / 60.0f;
};

// A one-thread HTTP server on 127.0.0.1 for the internet check. The handler
// turns a request path into the raw answer; an empty answer holds the
// connection open and never replies.
class LocalServer {
 public:
  using Handler = std::function<std::string(const std::string& path)>;

  explicit LocalServer(Handler handler) : handler_(std::move(handler)) {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listen_, 8) != 0 || ::pipe2(stop_, O_CLOEXEC) != 0)
      throw std::runtime_error("local server setup failed");
    socklen_t len = sizeof addr;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { loop(); });
  }
  ~LocalServer() {
    ssize_t n = ::write(stop_[1], "x", 1);
    (void)n;
    thread_.join();
    for (int fd : held_) ::close(fd);
    ::close(listen_);
    ::close(stop_[0]);
    ::close(stop_[1]);
  }
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  std::string url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int requests() const { return requests_; }

  static std::string answer(int status, const std::string& body = "ok") {
    return "HTTP/1.1 " + std::to_string(status) + " X\r\nConnection: close\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
  }

 private:
  void loop() {
    for (;;) {
      pollfd fds[2] = {{listen_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0) continue;
      if (fds[1].revents) return;
      const int c = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      ++requests_;
      serve(c);
    }
  }
  void serve(int c) {
    std::string request;
    char buf[2048];
    while (request.find("\r\n\r\n") == std::string::npos) {
      pollfd p{c, POLLIN, 0};
      if (::poll(&p, 1, 2000) != 1) break;
      const ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.append(buf, static_cast<std::size_t>(n));
    }
    std::string path;
    const auto sp = request.find(' ');
    if (sp != std::string::npos) path = request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1);
    const std::string out = handler_(path);
    if (out.empty()) {
      held_.push_back(c);
      return;
    }
    std::size_t sent = 0;
    while (sent < out.size()) {
      const ssize_t n = ::send(c, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    ::shutdown(c, SHUT_WR);
    ::close(c);
  }

  Handler handler_;
  int listen_ = -1;
  int stop_[2] = {-1, -1};
  int port_ = 0;
  std::atomic<int> requests_{0};
  std::vector<int> held_;
  std::thread thread_;
};

}  // namespace kitchen::test
