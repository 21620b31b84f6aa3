#pragma once
// Short messages to the player, shown like the device's toasts: a rounded dark
// panel with white text near the bottom of the screen, one at a time, in the
// order asked, each for two seconds of real time. Unscaled time on purpose: a
// dialog or the snapshot preview may freeze the game, and a toast must still
// go away.
//
// One per engine: Engine::current().service<Toasts>() (it joins the overlays
// when made). Main thread only; from the UI thread, go through
// UiThread::postToMain(). Time reaches it through update(), which the
// frame's overlays place (attachBridge()) calls after every frame.
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/overlay.hpp"

namespace pf {

class Toasts : public Overlay {
 public:
  static constexpr float kDuration = 2.0f;  // seconds on screen, fades included
  static constexpr float kFadeIn = 0.15f;
  static constexpr float kFadeOut = 0.3f;
  // Waiting toasts beyond this are dropped (and logged), so a loop asking for
  // toasts can't queue up minutes of them.
  static constexpr std::size_t kMaxWaiting = 8;

  Toasts();
  ~Toasts() override;
  Toasts(const Toasts&) = delete;
  Toasts& operator=(const Toasts&) = delete;

  // Queues a toast. With none on screen it is shown at once: the "toast" event
  // and the "Toast: <text>" log line are recorded when a toast is shown.
  void show(const std::string& text);
  // Takes every toast off the screen and out of the queue (nothing recorded).
  void clear();

  bool visible() const { return current_.has_value(); }
  const std::string& text() const;  // the one on screen, "" when none
  float opacity() const;            // of the one on screen, 0..1 with the fades
  std::size_t waiting() const { return queue_.size(); }

  // Overlay.
  int order() const override { return 1000; }  // over the game and the ads
  void draw(DrawList& list, int screenW, int screenH) override;
  void update(float unscaledDt) override;

 private:
  struct Shown {
    std::string text;
    float age = 0;  // seconds on screen
  };
  struct Measure;
  void start(std::string text);

  std::optional<Shown> current_;
  std::deque<std::string> queue_;
  std::unique_ptr<Measure> measure_;
};

}  // namespace pf
