#pragma once
// A player the game can supply for --autoplay: before every frame it queues
// the pointer input a child would give, through the same input queue as the
// window and the driver, so nothing is reached behind the controls' backs.
#include <string>

namespace pf {

struct AutoplayOptions {
  int sessions = 0;         // whole sessions to play; 0: no end
  std::string screenshots;  // a picture per step into this folder; "" for none
  int firstTurn = 0;        // the flavour and shape turn the first session plays
};

class Autoplayer {
 public:
  virtual ~Autoplayer() = default;
  // Queues this frame's input.
  virtual void beforeFrame(float unscaledDt) = 0;
  // After the frame has been drawn.
  virtual void afterFrame() {}
  // Every session played.
  virtual bool done() const = 0;
  // Whole sessions played so far (each ends back at the main menu).
  virtual int sessionsPlayed() const = 0;
  // Why it could not go on; empty while all is well.
  virtual const std::string& failure() const = 0;
};

}  // namespace pf
