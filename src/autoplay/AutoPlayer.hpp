#pragma once
// Plays the game as a child who follows the hint hand would: it looks at the
// screen it is on, decides on one gesture (a tap, a drag, a stir, a turn of a
// knob), and performs it through the input queue a frame at a time, then
// pauses a moment before the next. Flavours and shapes are chosen in turn,
// one pair per session; a session runs from the main menu's Play to the
// return to the main menu after the cookie has been eaten.
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/app/autoplay.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"

namespace pf {
class Engine;
class GameObject;
}  // namespace pf

namespace kitchen {

class AutoPlayer : public pf::Autoplayer {
 public:
  // Longest a scene may hold the player before the run counts as stuck.
  static constexpr double kStuckSeconds = 180;
  // The pause between two gestures.
  static constexpr double kThinkSeconds = 0.45;

  AutoPlayer(pf::Engine& engine, pf::AutoplayOptions options);

  void beforeFrame(float unscaledDt) override;
  void afterFrame() override;
  bool done() const override { return done_; }
  const std::string& failure() const override { return failure_; }

  int sessionsPlayed() const override { return sessions_; }
  // The latest gestures, "Scene: what", oldest first: a bounded few, so a
  // run of a thousand sessions does not keep every one.
  static constexpr std::size_t kKeptSteps = 64;
  const std::deque<std::string>& steps() const { return steps_; }

 private:
  // One piece of a gesture; each emits at most one pointer event a frame.
  struct Action {
    enum Kind { Down, MoveTo, Scrub, Circle, Up, Wait } kind;
    pf::Vec2 px;             // Down, MoveTo: where; Scrub, Circle: the centre
    double seconds = 0;      // how long (Scrub, Circle: at most)
    float radius = 0;        // Scrub: half the stroke; Circle: the radius
    float fromDeg = 0, toDeg = 0;  // Circle: clockwise from straight up
    std::function<bool()> until;   // Scrub, Circle: stops early once true
  };

  void sceneChanged(const std::string& scene);
  void decide();
  void perform(float dt);
  void begin(const std::string& what);
  // Which flavour and shape this session plays.
  int turn() const { return options_.firstTurn + sessions_; }

  // Gestures.
  void tap(pf::Vec2 px);
  void drag(pf::Vec2 from, pf::Vec2 to, std::function<bool()> keepWorking, float stroke);
  bool tapBound(const std::string& cls, const std::string& method, const std::string& what,
                const std::string* argName = nullptr);

  // What a child would do next on this screen; false when there is nothing.
  bool handleAd();
  bool handleDialog();
  bool mainMenu();
  bool chooseFlavour();
  bool followHint();
  bool chooseShape();
  bool turnKnob();
  bool dragAnyItem();
  bool decorate();

  pf::Engine& engine_;
  pf::AutoplayOptions options_;
  std::deque<Action> actions_;
  double actionTime_ = 0;
  pf::Vec2 pointer_;
  double now_ = 0;            // unscaled seconds since the player began
  double nextDecision_ = 0;
  std::string scene_;
  double sceneSince_ = 0;
  bool visitedDressing_ = false;
  bool wantHome_ = false;      // a Home tap is under way: confirm its dialog
  int sessions_ = 0;
  int decorSteps_ = 0;         // gestures made in the decoration scene
  std::set<const pf::GameObject*> usedTargets_;  // cookies already cut
  std::vector<std::string> flavours_, shapes_;
  std::deque<std::string> steps_;
  std::string pendingShot_;
  int shotCount_ = 0;
  bool done_ = false;
  std::string failure_;
};

}  // namespace kitchen
