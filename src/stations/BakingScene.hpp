#pragma once
// The baking station. The raw tray of the chosen flavour and shape slides in
// once the oven is open; the child drags it in, closes the lid, taps the heat
// knob, turns the heat knob and then the time knob in the close-up, and the
// cookies bake for ten seconds. Then the oven dings, the lid opens, the baked
// tray comes out and Next leads on to the decoration.
//
// The scene binds OpenLid and CloseLid to controls of the two oven pictures,
// HeatKnobClicked to the button on the oven's heat knob, and RotateKnob to the
// drag events of the two big knobs, each passing its own object.
#include <string>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"

namespace pf {
template <class T>
class TypeBuilder;
}  // namespace pf

namespace kitchen {

class Help;
class Item;
class SettingsButton;
class Sfx;

class BakingScene : public pf::Component {
 public:
  static constexpr float kBakeSeconds = 10.0f;
  static constexpr int kHeatMark = 90;   // degrees: the heat knob points left
  static constexpr int kTimeMark = 180;  // the time knob points down

  // Scene values.
  pf::ObjectRef oven;        // the tray hint points here
  pf::ObjectRef lidOpen;     // first child: shown once the tray is in
  pf::ObjectRef lidClose;    // first child: hidden once the lid opens
  pf::ObjectRef heatLayer;   // glow over the oven while it heats
  pf::Ref<Item> cookiesTray;  // children: flavour groups, each with shape groups
  pf::ObjectRef cookies;     // set at start: the chosen flavour and shape
  pf::ObjectRef heatKnobOven;  // carries the button that opens the close-up
  pf::ObjectRef timeKnobOven;
  pf::ObjectRef heatBar;  // the children of its first child are the segments
  pf::Ref<Help> help;
  pf::Ref<SettingsButton> settingsButton;
  pf::ObjectRef knobSettings;
  pf::ObjectRef heatKnob;
  pf::ObjectRef timeKnob;  // its name contains "Time"
  pf::ObjectRef heatKnobHelp;
  pf::ObjectRef timeKnobHelp;
  pf::ObjectRef progressbar;
  pf::ObjectRef progressbarFiller;
  pf::AudioClipPtr itemPickSound, itemDropSound, comingInSound, cakePlaceSound, lidCloseSound, lidOpenSound, knobSound,
      ovenSound, ovenDingSound, chimeSound;
  // Run time.
  pf::Ref<Item> selectedItem;
  pf::Ref<Sfx> sfx;

  // Item messages.
  void SetSelectedItem(Item* item);
  void ItemReleased(Item* item);
  void ItemOnTriggerEnter(pf::GameObject* interactWith);
  void ItemOnTriggerExit(pf::GameObject* interactWith);

  // Bound in the scene.
  void OpenLid();
  void CloseLid();
  void HeatKnobClicked();
  void RotateKnob(pf::GameObject* knob);

  void start() override;

  static void Bind(pf::TypeBuilder<BakingScene>& b);

 private:
  void ShowCookies();
  void PlaceCookiesInOven();
  void ShowLidCloseHelp();
  void ShowOvenHelp();
  void BakeCookies();
  // Targets of the named calls of the same names.
  void DoneBakingCookies();
  void ShowBakedCookies();
  void ShowNextButton();
  void ShowHelp(pf::Vec3 fromPos, pf::GameObject* to, pf::Vec3 fromOffset, pf::Vec3 toOffset);
  // Puts the hint object at a point and blinks the hand there after delay seconds.
  void blinkAt(pf::GameObject* target, float delay);

  // The tray is in and the lid may close; cleared once it has. Keeps the open
  // door from closing again on the baked tray.
  bool canCloseLid_ = false;
};

}  // namespace kitchen
