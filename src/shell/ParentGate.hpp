#pragma once
// The grown-ups' gate: anything that would leave the game (a store page, a
// link, an ad's click-through) asks it first. It names three different
// numbers in words and asks for the matching keys to be pressed and held, in
// order. A child who cannot read has no way to match the words; a quick tap
// does nothing, a held wrong key or a tap beside the panel closes the gate,
// and so does a quarter of a minute without an answer. While it is up the
// game is frozen and silent, as under the other dialogs, and both come back
// exactly as they were.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/ui/pointer.hpp"

namespace pf {
template <class T>
class TypeBuilder;
class Text;
}  // namespace pf

namespace kitchen {

class ParentGate : public pf::Component, public pf::PointerDownHandler, public pf::PointerUpHandler {
 public:
  static constexpr const char* kPrefab = "Prefabs/ParentGate";
  static constexpr const char* kEnabledKey = "gate.enabled";  // deployment: 0 lets every ask through
  static constexpr int kDigits = 3;
  static constexpr float kHoldSeconds = 0.8f;
  static constexpr float kTimeoutSeconds = 15.0f;

  // Asks a grown-up; onPass runs once, only after the right answer. With
  // gate.enabled = 0 it runs at once. Wrong answer or 15 s without one: nothing runs.
  static void ask(std::function<void()> onPass);

  // The gate on screen, if any.
  static ParentGate* shown();
  static bool enabled();

  // Scene values.
  pf::ObjectRef keys;   // ten children, "Key0" .. "Key9", each with a Text child
  pf::ObjectRef shade;  // the dimmed screen around the panel
  pf::Ref<pf::Text> numbers;
  pf::ObjectRef progress;  // one child per number, lit as each is held
  pf::Color heldColor{0.65f, 0.85f, 0.65f, 1};
  pf::Color litColor{0.25f, 0.62f, 0.32f, 1};

  // The numbers asked for, in order.
  const std::vector<int>& answer() const { return answer_; }
  // The cross, the back key: closes, nothing runs.
  void Close();

  void update() override;
  void onPointerDown(const pf::PointerEvent& e) override;
  void onPointerUp(const pf::PointerEvent& e) override;
  void onDestroy() override;

  static void Bind(pf::TypeBuilder<ParentGate>& b);

  // Words for the digits, as the gate names them.
  static std::string spoken(const std::vector<int>& digits);

 private:
  void open(std::function<void()> onPass);
  void finish(bool passed, const char* why);
  void release();
  void placeOnCamera();
  pf::GameObject* keyOf(pf::GameObject* hit) const;
  static int digitOf(const pf::GameObject* key);
  bool pointerOver(pf::GameObject* key) const;

  std::function<void()> onPass_;
  std::vector<int> answer_;
  int done_ = 0;
  bool closed_ = false;
  double openedAt_ = 0;
  float timeScaleBefore_ = 1;
  bool audioPausedBefore_ = false;
  pf::ObjectRef held_;
  double heldSince_ = 0;
  bool heldCounted_ = false;
  pf::Color keyColor_{1, 1, 1, 1};
};

}  // namespace kitchen
