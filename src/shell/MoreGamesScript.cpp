/*
 * Cycles the button's picture on a timer and slides the games panel between its scene height,
 * recorded in awake(), and kHiddenY. Opening activates the panel before its slide; closing
 * deactivates it only when the slide has ended, then puts the scrolled content back where awake()
 * found it. Links are opened from callbacks given to the parent gate.
 */
#include "shell/MoreGamesScript.hpp"

#include "audio/Sfx.hpp"
#include "platform/core/bind.hpp"
#include "platform/services/open_url.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/scroll_rect.hpp"
#include "shell/ParentGate.hpp"
#include "shell/StoreLinks.hpp"

namespace kitchen {

using pf::GameObject;
namespace tween = pf::tween;

void MoreGamesScript::Bind(pf::TypeBuilder<MoreGamesScript>& b) {
  b.field("moreGamesUI", &MoreGamesScript::moreGamesUI);
  b.field("scroll", &MoreGamesScript::scroll);
  b.field("moregamesImage", &MoreGamesScript::moregamesImage);
  b.field("icons", &MoreGamesScript::icons);
  b.method("MoreGamesClicked", &MoreGamesScript::MoreGamesClicked);
  b.method("GameClicked", &MoreGamesScript::GameClicked);
  b.method("CloseClicked", &MoreGamesScript::CloseClicked);
  b.method("ChangeButtonIcon", &MoreGamesScript::ChangeButtonIcon);
}

void MoreGamesScript::awake() {
  // Read before any slide moves the panel, as later openings rise to this height.
  if (moreGamesUI) shownY_ = moreGamesUI->localPosition().y;
  if (scroll) scrollRectPos = scroll->anchoredPosition();
}

void MoreGamesScript::start() {
  sfx = pf::findComponent<Sfx>("Sfx");
  invokeRepeating("ChangeButtonIcon", 0, kIconSeconds);
}

void MoreGamesScript::ChangeButtonIcon() {
  if (icons.empty()) return;
  const int n = static_cast<int>(icons.size());
  // Steps before it shows: with three icons the first call picks index 1, then 2, then 0 again.
  iconSprNum = iconSprNum < n - 1 ? iconSprNum + 1 : 0;
  if (moregamesImage) moregamesImage->setSprite(icons[static_cast<size_t>(iconSprNum)]);
}

void MoreGamesScript::MoreGamesClicked() {
  if (sfx) sfx->PlayButtonSound();
  if (GameObject* panel = moreGamesUI.get()) {
    // It rises from where closing leaves it.
    tween::cancel(panel);
    pf::Vec3 p = panel->localPosition();
    p.y = kHiddenY;
    panel->setLocalPosition(p);
    panel->setActive(true);
    // The start is reset to -950 above, so reopening halfway through a close still plays the whole
    // rise.
    tween::moveLocalY(panel, shownY_, kSlideSeconds).ease(pf::Ease::OutExpo);
  }
  // The panel is already rising when the gate is asked, so it opens whatever the answer; only the
  // publisher link depends on the gate.
  ParentGate::ask([] {
    const std::string link = StoreLinks::publisherSearchLink();
    if (!link.empty()) pf::Platform::openURL(link);
  });
}

void MoreGamesScript::GameClicked(std::string link) {
  if (sfx) sfx->PlayButtonSound();
  // The address is worked out now and captured by value, so the callback does not depend on the
  // link parameter still existing.
  ParentGate::ask([address = StoreLinks::gameLink(link)] {
    if (!address.empty()) pf::Platform::openURL(address);
  });
}

void MoreGamesScript::CloseClicked() {
  if (sfx) sfx->PlayButtonSound();
  GameObject* panel = moreGamesUI.get();
  if (!panel) return;
  // The callback runs after the half-second slide, so it holds refs and tests them again before
  // use.
  pf::Ref<MoreGamesScript> self = this;
  pf::Ref<GameObject> ref = panel;
  tween::moveLocalY(panel, kHiddenY, kSlideSeconds).ease(pf::Ease::OutExpo).onComplete([self, ref] {
    if (ref) ref->setActive(false);
    if (!self || !self->scroll) return;
    // Back to the first games, with no glide left over for the next opening.
    if (auto* area = self->scroll->getComponentInParent<pf::ScrollRect>()) area->stopMovement();
    self->scroll->setAnchoredPosition(self->scrollRectPos);
  });
}

}  // namespace kitchen
