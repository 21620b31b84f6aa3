/*
 * Runs the oven station as a chain in which the end of one step starts the next: a finished tween,
 * a timed named call or the player's touch. OpenLid slides the tray in, ItemOnTriggerEnter puts it
 * in the oven, CloseLid unlocks the heat knob, and the second knob locked by RotateKnob starts
 * BakeCookies. From there timers and tweens lead to ShowNextButton. Progress is held in
 * canCloseLid_, in the enabled state of the knob controls and in which knob hint is active, so
 * these must change in step with the pictures.
 */
#include "stations/BakingScene.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/Sfx.hpp"
#include "state/GameSettings.hpp"
#include "interaction/Help.hpp"
#include "interaction/Item.hpp"
#include "platform/core/bind.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/event_trigger.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/input.hpp"
#include "platform/ui/screen.hpp"
#include "shell/SettingsButton.hpp"

namespace kitchen {

namespace tween = pf::tween;
using pf::GameObject;
using pf::Vec3;

namespace {

constexpr Vec3 kHintOffset{0.5f, 0.5f, 0};  // the hint object stands this far below-left of its target

// The same angle in [0, 360).
float normalisedDegrees(float d) {
  // fmod keeps the sign of its input, so a negative remainder is lifted by a full turn: 725 gives
  // 5, and -30 becomes 330.
  d = std::fmod(d, 360.0f);
  return d < 0 ? d + 360.0f : d;
}

GameObject* firstChild(GameObject* o) { return o && o->childCount() > 0 ? o->child(0) : nullptr; }

void setActive(GameObject* o, bool on) {
  if (o) o->setActive(on);
}

// The drag events of a knob (its EventTrigger) on or off.
void enableDragEvents(GameObject* knob, bool on) {
  if (!knob) return;
  if (auto* t = knob->getComponent<pf::EventTrigger>()) t->setEnabled(on);
}

std::vector<GameObject*> heatSegments(GameObject* heatBar) {
  std::vector<GameObject*> out;
  if (GameObject* holder = firstChild(heatBar))
    for (int i = 0; i < holder->childCount(); ++i) out.push_back(holder->child(i));
  return out;
}

// The picture a group shows on top: its last image (a cookie group draws the
// raw cookies first and the baked ones over them).
pf::Image* topImage(GameObject* o) {
  if (!o) return nullptr;
  auto images = o->getComponents<pf::Image>();
  return images.empty() ? nullptr : images.back();
}

}  // namespace

void BakingScene::Bind(pf::TypeBuilder<BakingScene>& b) {
  b.field("oven", &BakingScene::oven);
  b.field("lidOpen", &BakingScene::lidOpen);
  b.field("lidClose", &BakingScene::lidClose);
  b.field("heatLayer", &BakingScene::heatLayer);
  b.field("cookiesTray", &BakingScene::cookiesTray);
  b.field("cookies", &BakingScene::cookies);
  b.field("heatKnobOven", &BakingScene::heatKnobOven);
  b.field("timeKnobOven", &BakingScene::timeKnobOven);
  b.field("heatBar", &BakingScene::heatBar);
  b.field("help", &BakingScene::help);
  b.field("settingsButton", &BakingScene::settingsButton);
  b.field("knobSettings", &BakingScene::knobSettings);
  b.field("heatKnob", &BakingScene::heatKnob);
  b.field("timeKnob", &BakingScene::timeKnob);
  b.field("heatKnobHelp", &BakingScene::heatKnobHelp);
  b.field("timeKnobHelp", &BakingScene::timeKnobHelp);
  b.field("progressbar", &BakingScene::progressbar);
  b.field("progressbarFiller", &BakingScene::progressbarFiller);
  b.field("itemPickSound", &BakingScene::itemPickSound);
  b.field("itemDropSound", &BakingScene::itemDropSound);
  b.field("comingInSound", &BakingScene::comingInSound);
  b.field("cakePlaceSound", &BakingScene::cakePlaceSound);
  b.field("lidCloseSound", &BakingScene::lidCloseSound);
  b.field("lidOpenSound", &BakingScene::lidOpenSound);
  b.field("knobSound", &BakingScene::knobSound);
  b.field("ovenSound", &BakingScene::ovenSound);
  b.field("ovenDingSound", &BakingScene::ovenDingSound);
  b.field("chimeSound", &BakingScene::chimeSound);
  b.method("SetSelectedItem", &BakingScene::SetSelectedItem);
  b.method("ItemReleased", &BakingScene::ItemReleased);
  b.method("ItemOnTriggerEnter", &BakingScene::ItemOnTriggerEnter);
  b.method("ItemOnTriggerExit", &BakingScene::ItemOnTriggerExit);
  b.method("OpenLid", &BakingScene::OpenLid);
  b.method("CloseLid", &BakingScene::CloseLid);
  b.method("HeatKnobClicked", &BakingScene::HeatKnobClicked);
  b.method("RotateKnob", &BakingScene::RotateKnob);
  // invoke reaches these three by the strings given here, so renaming one means changing its
  // invoke call too.
  b.method("DoneBakingCookies", &BakingScene::DoneBakingCookies);
  b.method("ShowBakedCookies", &BakingScene::ShowBakedCookies);
  b.method("ShowNextButton", &BakingScene::ShowNextButton);
}

void BakingScene::start() {
  sfx = pf::findComponent<Sfx>("Sfx");

  const std::string flavour = GameSettings::flavor();
  const std::string shape = GameSettings::shape();
  GameObject* tray = cookiesTray ? cookiesTray->gameObject() : nullptr;
  GameObject* group = tray ? tray->childByName(flavour) : nullptr;
  // With the default settings this looks for Plain, then Circle below it. The result replaces
  // whatever the scene put in cookies; if it is null the bake still runs, without the browning.
  cookies = group ? group->childByName(shape) : nullptr;
  if (cookies)
    cookies->setActive(true);
  else
    pf::Log::warn("BakingScene: the tray has no cookies for " + flavour + " / " + shape);

  blinkAt(firstChild(lidClose), 0.75f);
}

// ---- Item messages ----

void BakingScene::SetSelectedItem(Item* item) {
  selectedItem = item;
  if (help) help->StopHelp();
  if (sfx) sfx->PlaySoundEffect(itemPickSound);
}

void BakingScene::ItemReleased(Item*) {
  if (sfx) sfx->PlaySoundEffect(itemDropSound);
}

void BakingScene::ItemOnTriggerEnter(GameObject* interactWith) {
  if (!interactWith || interactWith->name().find("Oven") == std::string::npos) return;
  PlaceCookiesInOven();
  if (help) help->StopHelp();
  // Drag is taken away while the tray is still held, so the finger cannot pull against the tweens
  // that now move it.
  if (Item* held = selectedItem.get(); held && held->isHoldingItem) held->EnableDrag(false);
}

void BakingScene::ItemOnTriggerExit(GameObject*) {}

// ---- The lid and the tray ----

void BakingScene::OpenLid() {
  if (sfx) sfx->PlaySoundEffect(lidOpenSound);
  if (help) help->StopHelp();
  setActive(lidOpen, true);
  setActive(lidClose, false);
  setActive(firstChild(lidClose), false);
  ShowCookies();
}

void BakingScene::ShowCookies() {
  if (sfx) sfx->PlaySoundEffect(comingInSound, 0.75f);
  GameObject* tray = cookiesTray ? cookiesTray->gameObject() : nullptr;
  if (!tray) return;
  pf::Ref<BakingScene> self(this);
  // The callback runs after 0.7 s of waiting and 0.75 s of sliding, so it looks up the scene and
  // the tray again and gives up if either is gone. The start position is reset there because the
  // tray must first be at rest at x 0.
  tween::moveLocalX(tray, 0, 0.75f).delay(0.7f).ease(pf::Ease::OutBack).onComplete([self] {
    BakingScene* s = self.get();
    Item* item = s ? s->cookiesTray.get() : nullptr;
    if (!item) return;
    item->ResetStartPosition();
    item->EnableDrag(true);
    if (Help* h = s->help.get()) {
      h->StopHelp();
      h->gameObject()->setPosition(item->gameObject()->position());
      s->ShowHelp(h->gameObject()->position(), s->oven, {-0.5f, -0.5f, 0}, {-0.5f, -0.75f, 0});
    }
  });
}

void BakingScene::PlaceCookiesInOven() {
  Item* item = cookiesTray.get();
  if (!item) return;
  GameObject* tray = item->gameObject();
  item->ResetParent();
  tween::scale(tray, {0.5f, 0.14f, 0.5f}, 0.55f);
  pf::Ref<BakingScene> self(this);
  tween::moveLocal(tray, {-7, -85, 0}, 0.55f).onComplete([self] {
    if (BakingScene* s = self.get()) {
      if (s->sfx) s->sfx->PlaySoundEffect(s->cakePlaceSound);
      s->ShowLidCloseHelp();
    }
  });
}

// Called when the tray has landed. Setting canCloseLid_ here rather than at the drop makes
// CloseLid ignore a tap during the 0.55 s move.
void BakingScene::ShowLidCloseHelp() {
  GameObject* control = firstChild(lidOpen);
  setActive(control, true);
  canCloseLid_ = true;
  blinkAt(control, 0.5f);
}

void BakingScene::CloseLid() {
  // The open door's control comes back with the baked tray; by then there is
  // nothing to close the lid on.
  if (!canCloseLid_) return;
  canCloseLid_ = false;
  if (sfx) sfx->PlaySoundEffect(lidCloseSound);
  setActive(lidOpen, false);
  setActive(lidClose, true);
  ShowOvenHelp();
}

void BakingScene::ShowOvenHelp() {
  if (heatKnobOven)
    if (auto* button = heatKnobOven->getComponent<pf::Button>()) button->setEnabled(true);
  blinkAt(heatKnobOven, 0.5f);
}

// ---- The knobs ----

void BakingScene::HeatKnobClicked() {
  if (sfx) sfx->PlaySoundEffect(knobSound);
  if (help) help->StopHelp();
  // Once open, the close-up is only left by baking; a second tap would bring
  // it back with both knobs already set and nothing left to turn.
  if (heatKnobOven)
    if (auto* button = heatKnobOven->getComponent<pf::Button>()) button->setEnabled(false);
  setActive(knobSettings, true);
  enableDragEvents(timeKnob, false);  // the heat knob comes first
}

// Turns the knob after the finger and locks it at its mark. Angles fall as the finger goes
// clockwise: under an unrotated parent, a finger to the right gives about 260, straight down 170
// and straight left 80.
void BakingScene::RotateKnob(GameObject* knob) {
  if (!knob) return;
  const pf::Vec2 px = pf::Engine::current().service<pf::Input>().pointerPixel();
  const pf::Vec2 screen = pf::pixelToScreen(px);
  const Vec3 p = pf::screenToWorld({screen.x, screen.y, 100});
  const Vec3 k = knob->position();
  // A finger at 135 degrees would give an angle of about 35, below both marks, and lock the knob
  // without the turn through the lower half.
  if (p.x < k.x && p.y > k.y) return;  // the upper left quarter turns nothing

  // 92.5 is added to the radians before they become degrees, so the knob
  // trails the finger by about ten degrees.
  const float z = (std::atan2(p.y - k.y, p.x - k.x) + 92.5f) * 57.29578f;
  const float parentZ = knob->parent() ? knob->parent()->eulerAngles().z : 0.0f;
  knob->setLocalEuler({0, 0, normalisedDegrees(z - parentZ)});

  // Truncation lets 90.9 count as 90. The heat knob therefore locks once the finger, coming from
  // below, is within about eleven degrees of straight left.
  const int angle = static_cast<int>(normalisedDegrees(knob->localEuler().z));
  const int mark = knob->name().find("Time") != std::string::npos ? kTimeMark : kHeatMark;
  if (angle > mark) return;
  // With the finger just right of straight down, at -85 degrees, the time knob already reads 174,
  // under its mark of 180. This holds the lock back until the finger has crossed to the left half.
  if (p.x >= k.x) return;

  knob->setLocalEuler({0, 0, static_cast<float>(mark)});
  enableDragEvents(knob, false);
  // The active hint tells which lock this is. On the first, heatKnobHelp is showing, so hint and
  // drag pass to the time knob; on the second it is off and baking starts. It must therefore be
  // active when the close-up opens, or the first lock would start the bake.
  if (heatKnobHelp && heatKnobHelp->activeSelf()) {
    heatKnobHelp->setActive(false);
    setActive(timeKnobHelp, true);
    enableDragEvents(timeKnob, true);
  } else {
    setActive(timeKnobHelp, false);
    BakeCookies();
  }
}

// ---- Baking ----

void BakingScene::BakeCookies() {
  if (heatKnobOven) heatKnobOven->setLocalEuler({0, 0, static_cast<float>(kHeatMark)});
  if (timeKnobOven) timeKnobOven->setLocalEuler({0, 0, static_cast<float>(kTimeMark)});
  setActive(knobSettings, false);

  const auto segments = heatSegments(heatBar);
  for (size_t i = 0; i < segments.size(); ++i)
    tween::alpha(segments[i], 1, 0.1f).delay(0.25f * static_cast<float>(i));
  if (heatLayer) tween::alpha(heatLayer, 1, 1.5f);

  setActive(progressbar, true);
  if (GameObject* filler = progressbarFiller.get()) {
    pf::ObjectRef f(filler);
    // The filler slides from its present world x to 0. The bar, the browning and the
    // DoneBakingCookies call share kBakeSeconds so that they end together.
    tween::value(filler, filler->position().x, 0, kBakeSeconds, [f](float x) {
      if (GameObject* o = f.get()) {
        Vec3 p = o->position();
        p.x = x;
        o->setPosition(p);
      }
    });
  }
  if (pf::Image* baked = topImage(cookies)) {
    pf::Ref<pf::Image> img(baked);
    tween::value(cookies, baked->color.a, 1, kBakeSeconds, [img](float a) {
      if (pf::Image* i = img.get()) i->color.a = a;
    });
  }
  if (sfx) sfx->PlaySoundEffect(ovenSound);
  invoke("DoneBakingCookies", kBakeSeconds);
}

void BakingScene::DoneBakingCookies() {
  setActive(progressbar, false);
  if (sfx) {
    // Must come before the ding, which would otherwise be cut off along with the oven sound.
    sfx->StopAllSoundEffects();
    sfx->PlaySoundEffect(ovenDingSound);
  }
  if (heatKnobOven) heatKnobOven->setLocalEuler({0, 0, 0});
  if (timeKnobOven) timeKnobOven->setLocalEuler({0, 0, 0});
  if (heatLayer) tween::alpha(heatLayer, 0, 0.15f);

  const auto segments = heatSegments(heatBar);
  // The heat goes out from the far end: segment 0 waits 0.6 s and segment 3 waits 0.15 s. For
  // later segments the formula would drop below zero, so the wait is held at 0.
  for (size_t i = 0; i < segments.size(); ++i)
    tween::alpha(segments[i], 0, 0.1f).delay(std::max(0.0f, 0.6f - 0.15f * static_cast<float>(i)));
  invoke("ShowBakedCookies", 0.25f);
}

// Makes the same three switches as OpenLid but does not call it, since OpenLid would also run
// ShowCookies and make the tray draggable again.
void BakingScene::ShowBakedCookies() {
  setActive(lidOpen, true);
  setActive(lidClose, false);
  setActive(firstChild(lidClose), false);
  GameObject* tray = cookiesTray ? cookiesTray->gameObject() : nullptr;
  if (!tray) return;
  constexpr float kDelay = 0.3f, kSeconds = 0.651f;
  const Vec3 e = tray->localEuler();
  // Rotation, scale and move share one delay and one length, so the tray is level, full size and
  // in place together at 0.951 s, when the chime plays.
  tween::rotate(tray, {0, e.y, e.z}, kSeconds).delay(kDelay);
  tween::scale(tray, {1, 1, 1}, kSeconds).delay(kDelay);
  pf::Ref<BakingScene> self(this);
  tween::moveLocal(tray, {0, -362, 0}, kSeconds).delay(kDelay).onComplete([self] {
    if (BakingScene* s = self.get()) {
      if (s->sfx) s->sfx->PlaySoundEffect(s->chimeSound);
      s->invoke("ShowNextButton", 1.0f);
    }
  });
}

void BakingScene::ShowNextButton() {
  if (settingsButton) settingsButton->ShowNextButton("DressingScene", true);
}

// ---- Hints ----

void BakingScene::ShowHelp(Vec3 fromPos, GameObject* to, Vec3 fromOffset, Vec3 toOffset) {
  if (help) help->ShowHelpTo(fromPos + fromOffset, to, toOffset, 0.5f);
}

// A target at (2, 3) puts the hint object at (1.5, 2.5). Without a help object or a target there
// is no hint, and the step itself goes on.
void BakingScene::blinkAt(GameObject* target, float delay) {
  if (!help || !target) return;
  help->gameObject()->setPosition(target->position() - kHintOffset);
  help->ShowBlinkHelp(delay);
}

}  // namespace kitchen
