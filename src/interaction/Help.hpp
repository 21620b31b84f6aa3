#pragma once
// The hint hand: shows a child who cannot read what to do next. The hint
// object's first child is the hand. Three kinds of hint, each repeating by
// itself until StopHelp: a hand travelling from one point to another, a hand
// blinking in place, and a hand sliding back and forth in place.
// Every show request takes effect through a named call; StopHelp acts at once.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"

namespace pf {
template <class T>
class TypeBuilder;
}  // namespace pf

namespace kitchen {

class Help : public pf::Component {
 public:
  // Which hint was asked for last (None after StopHelp).
  enum class Kind { None, Travel, Blink, BackNForth };

  // Travelling hint from startPos to endPos, in the parent's coordinates when
  // _isLocal, else in world coordinates, after delay seconds.
  void ShowHelp(pf::Vec3 startPos, pf::Vec3 endPos, float delay, bool _isLocal);
  void ShowHelp(pf::Vec3 startPos, pf::Vec3 endPos, float delay);
  // From one object to another, each with an offset (only x and y of toOffset count).
  void ShowHelp(pf::GameObject* from, pf::GameObject* to, pf::Vec3 fromOffset, pf::Vec3 toOffset);
  // From a world point to an object, its offset in x and y only, at the
  // object's depth: the stations' own hint routines come down to this.
  void ShowHelpTo(pf::Vec3 start, pf::GameObject* to, pf::Vec3 toOffset, float delay);
  // The latest travelling hint again, after delay seconds.
  void ShowHelp(float delay);
  // Blinks wherever the hint object stands.
  void ShowBlinkHelp(float delay);
  // Slides from where the hint object stands to pos (parent coordinates) and back.
  void ShowBackNForthHelp(pf::Vec3 pos, float delay, float tweenTime);
  void StopHelp();

  pf::GameObject* hand() const { return helpHand.get(); }
  bool showing() const { return canShowHelp; }
  Kind kind() const { return canShowHelp ? kind_ : Kind::None; }
  pf::Vec3 backNForthPos() const { return position; }
  pf::Vec3 startPos() const { return helpStartPos; }
  pf::Vec3 endPos() const { return helpEndPos; }
  bool local() const { return isLocal; }

  void awake() override;

  static void Bind(pf::TypeBuilder<Help>& b);

 private:
  // Targets of the named calls of the same names.
  void ShowHelp();
  void ShowBlinkHelp();
  void ShowBackNForthHelp();
  void setHandVisible(bool visible);

  pf::Ref<pf::GameObject> helpHand;
  pf::Vec3 helpStartPos;
  pf::Vec3 helpEndPos;
  bool isLocal = false;
  pf::Vec3 position;
  float t = 0;
  bool canShowHelp = false;
  int animID = 0;
  Kind kind_ = Kind::None;
};

}  // namespace kitchen
