/*
 * Runs the decorating screen from the first look at the cookie to the eating of it. At start it
 * picks the cookie picture from the game settings and sets the palette bouncing on a timer.
 * ShowFinalScene then hides the palette, stops the toppings from reacting and fades out a cover.
 * The end of that fade sets canEat, the flag that lets update pass presses on to Bite.
 */
#include "decoration/DressingScene.hpp"

#include <algorithm>
#include <cctype>

#include "audio/Sfx.hpp"
#include "decoration/DecorationSubItem.hpp"
#include "state/GameSettings.hpp"
#include "platform/core/bind.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/resources.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/input.hpp"
#include "platform/ui/screen.hpp"

namespace kitchen {

using pf::GameObject;
namespace tween = pf::tween;

void DressingScene::Bind(pf::TypeBuilder<DressingScene>& b) {
  b.field("cookie", &DressingScene::cookie);
  b.field("cookieObject", &DressingScene::cookieObject);
  b.field("bg", &DressingScene::bg);
  b.field("items", &DressingScene::items);
  b.field("finalMenu", &DressingScene::finalMenu);
  b.field("itemsToHideOnFinalScene", &DressingScene::itemsToHideOnFinalScene);
  b.field("particles", &DressingScene::particles);
  b.field("bitePrefab", &DressingScene::bitePrefab);
  b.field("biteSound", &DressingScene::biteSound);
  b.field("blackBg", &DressingScene::blackBg);
  b.field("dialogs", &DressingScene::dialogs);
  b.method("BgClicked", &DressingScene::BgClicked);
  b.method("ShowFinalScene", &DressingScene::ShowFinalScene);
  b.method("AnimateItems", &DressingScene::AnimateItems);
  b.method("ShowRateDialog", &DressingScene::ShowRateDialog);
}

std::string DressingScene::cookiePath(const std::string& flavour, const std::string& shape) {
  std::string lower = shape;
  // The character is taken as unsigned because std::tolower is undefined for negative values other
  // than EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return "GameImages/DressingScene/Cookies/" + flavour + "/" + lower;
}

std::string DressingScene::backgroundPath(int num) {
  return "GameImages/DressingScene/Backgrounds/Images/" + std::to_string(num);
}

void DressingScene::start() {
  sfx = pf::findComponent<Sfx>("Sfx");
  if (cookie) cookie->setSprite(pf::Resources::sprite(cookiePath(GameSettings::flavor(), GameSettings::shape())));
  invokeRepeating("AnimateItems", kFirstBounce, kBounceEvery);
}

// The category buttons bounce one after the other, hidden or not.
void DressingScene::AnimateItems() {
  GameObject* bar = items.get();
  if (!bar) return;
  // Each button starts 0.1 s after the one before it and bounces for 0.5 s, so neighbours overlap:
  // the fourth begins at 0.3 s, while the first is still moving.
  for (int i = 0; i < bar->childCount(); ++i)
    tween::scale(bar->child(i), {1, 1, 1}, kBounceSeconds)
        .from(pf::Vec3{0.8f, 0.8f, 0.8f})
        .delay(kBounceStagger * static_cast<float>(i))
        .ease(pf::Ease::OutBounce);
}

// A number with no picture leaves the background empty.
void DressingScene::BgClicked(int num) {
  if (bg) bg->setSprite(pf::Resources::sprite(backgroundPath(num)));
}

void DressingScene::ShowFinalScene() {
  // The cover goes on before anything is rearranged, and its fade starts only once the final
  // layout is in place.
  if (GameObject* cover = blackBg.get()) cover->setActive(true);
  if (GameObject* bar = items.get()) bar->setActive(false);
  for (auto& o : itemsToHideOnFinalScene)
    if (o) o->setActive(false);
  if (GameObject* group = cookieObject.get()) {
    group->setLocalPosition({group->localPosition().x, kFinishedCookieY, 0});
    // Decorating is over: a tap on a topping is a bite now, and must not
    // bring the hidden tools back over the final screen.
    stopToppings(*group);
  }
  if (GameObject* menu = finalMenu.get()) menu->setActive(true);
  if (GameObject* cover = blackBg.get()) {
    tween::alpha(cover, 0, kFadeSeconds).onComplete([this] {
      // Looked up again because the cover may have gone during the half second of the fade.
      GameObject* c = blackBg.get();
      if (c) {
        c->setActive(false);
        // The fade left the cover at alpha 0. Full alpha is put back while it is inactive, so that
        // it would be opaque if switched on again.
        if (auto* image = c->getComponent<pf::Image>()) image->color = pf::Color{1, 1, 1, 1};
      }
      if (GameObject* p = particles.get()) p->setActive(true);
      // Set only here when there is a cover, so presses made during the fade take no bite.
      canEat = true;
    });
  } else {
    canEat = true;
  }
  // Counted from this call and not from the end of the fade, so the dialog is asked for about 1.5
  // s after a 0.5 s fade has finished.
  invoke("ShowRateDialog", kRateDialogDelay);
}

void DressingScene::stopToppings(GameObject& o) {
  // Disables the component and not its object, so the toppings stay visible. The recursion reaches
  // them at any depth below the cookie group.
  for (auto* t : o.getComponents<DecorationSubItem>()) t->setEnabled(false);
  for (auto& child : o.children()) stopToppings(*child);
}

void DressingScene::ShowRateDialog() {
  // By name: the shell's dialogs sit above this folder, which the shell itself uses.
  if (pf::GameObject* d = dialogs.get())
    for (auto& c : d->components()) pf::callMethod(*c, "ShowRateDialog");
}

void DressingScene::update() {
  if (!canEat) return;
  const pf::Input* input = pf::Engine::current().findService<pf::Input>();
  // The press is read straight from the input, with no test of what lies under it, so one beside
  // the cookie counts as well.
  if (input && input->pointerPressedThisFrame()) Bite(input->pressPixel());
}

// Without a cookie picture, or a parent for it to hold the bite, nothing happens and no sound
// plays.
void DressingScene::Bite(pf::Vec2 topLeftPixel) {
  GameObject* plate = cookie ? cookie->gameObject()->parent() : nullptr;
  if (!plate) return;
  // The world point on this component's own plane, as the main camera sees it.
  const pf::Vec2 s = pf::pixelToScreen(topLeftPixel);
  pf::Vec3 world = pf::screenToWorld({s.x, s.y, 0});
  world.z = gameObject()->position().z;
  GameObject* bite = pf::instantiate(bitePrefab, plate);
  if (bite) {
    bite->setAsFirstSibling();  // drawn before the cookie, so it cuts the cookie and its toppings
    bite->setPosition(world);
  }
  if (sfx) sfx->PlaySoundEffect(biteSound);
}

}  // namespace kitchen
