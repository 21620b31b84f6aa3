#include "shell/BackKey.hpp"

#include "decoration/ScreenShotScript.hpp"
#include "platform/ads/ad_screens.hpp"
#include "platform/core/bind.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/input.hpp"
#include "platform/ui/overlay.hpp"
#include "shell/DialogsScript.hpp"
#include "shell/ParentGate.hpp"
#include "shell/SettingsButton.hpp"

namespace kitchen {

namespace {
bool shown(const pf::GameObject* o) { return o && !o->destroyed() && o->activeInHierarchy(); }

// A full-screen ad takes the key for itself.
bool adOnScreen() {
  for (pf::Overlay* o : pf::Engine::current().service<pf::Overlays>().all())
    if (auto* p = dynamic_cast<pf::ads::Presentation*>(o); p && !p->finished()) return true;
  return false;
}
}  // namespace

void BackKey::Bind(pf::TypeBuilder<BackKey>& b) {
  b.field("back", &BackKey::back);
  b.method("BackPressed", &BackKey::BackPressed);
}

void BackKey::update() {
  if (auto* in = pf::Engine::current().findService<pf::Input>(); in && in->keyDown(kKey)) BackPressed();
}

SettingsButton* BackKey::sceneBar() {
  SettingsButton* found = nullptr;
  pf::Engine::current().visit([&](pf::GameObject& o) {
    if (!found)
      if (auto* b = o.getComponent<SettingsButton>(); b && b->enabled()) found = b;
  });
  return found;
}

void BackKey::BackPressed() {
  if (adOnScreen()) return;
  // The grown-ups' gate goes first, and nothing behind it hears the key.
  if (ParentGate* gate = ParentGate::shown()) {
    gate->Close();
    return;
  }
  auto* dialogs = gameObject()->getComponent<DialogsScript>();
  if (dialogs && shown(dialogs->visibleDialog.get())) {
    dialogs->NoClicked();
    return;
  }
  // The snapshot preview is closed as its cross closes it.
  ScreenShotScript* shot = nullptr;
  pf::Engine::current().visit([&](pf::GameObject& o) {
    if (!shot)
      if (auto* s = o.getComponent<ScreenShotScript>(); s && s->enabled() && shown(s->stuff.get())) shot = s;
  });
  if (shot) {
    shot->CrossClicked();
    return;
  }
  SettingsButton* bar = sceneBar();
  // While the bar is hidden (a snapshot being taken) the key waits for it.
  if (bar && !shown(bar->gameObject())) return;
  if (bar && bar->isMenuOpen) {
    bar->SettingsClicked();  // ignored during its click lock, as a press is
    return;
  }
  if (bar && shown(bar->backButton.get())) {
    bar->BackClicked();
    return;
  }
  if (shown(back.get())) {
    if (auto* button = back->getComponent<pf::Button>(); button && button->isInteractable()) button->onClick.invoke();
    return;
  }
  if (!dialogs) return;
  if (bar) dialogs->ShowMainMenuDialog();
  else dialogs->ShowExitDialog();
}

}  // namespace kitchen
