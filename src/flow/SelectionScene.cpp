/*
 * Runs the flavour choice around one piece of state, chosenScene. While it is empty the buttons
 * bounce and a press is accepted; once FlavorClicked fills it, further plates and the back button
 * are ignored. FlavorClicked stores the flavour, ends the cascade, swells the plate and queues
 * LoadChosenFlavor, which leaves through the loading scene. AnimateButtons queues its own next
 * round by name, so it is under that name that it has to be cancelled.
 */
#include "flow/SelectionScene.hpp"

#include <algorithm>

#include "platform/core/bind.hpp"
#include "platform/core/log.hpp"
#include "platform/tween/tween.hpp"
#include "state/GameSettings.hpp"
#include "state/SceneFlow.hpp"

namespace kitchen {

namespace {
constexpr float kFromScale = 0.8f;
constexpr float kBounceSeconds = 0.5f;
constexpr float kFirstDelay = 1.0f;
constexpr float kStagger = 0.1f;
}  // namespace

void SelectionScene::Bind(pf::TypeBuilder<SelectionScene>& b) {
  b.field("buttons", &SelectionScene::buttons);
  b.field("chosenSound", &SelectionScene::chosenSound);
  b.method("FlavorClicked", &SelectionScene::FlavorClicked);
  b.method("AnimateButtons", &SelectionScene::AnimateButtons);
  b.method("BackClicked", &SelectionScene::BackClicked);
  b.method("LoadChosenFlavor", &SelectionScene::LoadChosenFlavor);
}

void SelectionScene::start() {
  sfx = pf::findComponent<Sfx>("Sfx");
  AnimateButtons();
}

void SelectionScene::FlavorClicked(pf::GameObject* flavor) {
  if (!flavor) {
    pf::Log::warn("SelectionScene.FlavorClicked: the button passes no flavour object");
    return;
  }
  if (!chosenScene.empty()) return;
  const std::string name = flavor->name();
  GameSettings::setFlavor(name);
  if (sfx) sfx->PlayButtonSound();
  chosenScene = SceneFlow::doughMakingScene(name);
  // The cascade stops; the chosen plate swells and settles back.
  cancelInvoke("AnimateButtons");
  if (buttons)
    for (int i = 0; i < buttons->childCount(); ++i) {
      // A plate caught in mid-bounce would be left at an odd size. The tween goes first and the
      // scale is set second, since a tween still running could overwrite it.
      pf::tween::cancel(buttons->child(i));
      buttons->child(i)->setLocalScale({1, 1, 1});
    }
  // Two legs of 0.3 s, up to 1.18 and back to 1, fill the 0.6 s before LoadChosenFlavor. It starts
  // after the loop above, which would cancel it if the plate is one of those children.
  pf::tween::scale(flavor, {kChosenScale, kChosenScale, 1}, kChosenSeconds / 2).ease(pf::Ease::OutQuad).pingPong(1);
  if (sfx && chosenSound) sfx->PlaySoundEffect(chosenSound);
  invoke("LoadChosenFlavor", kChosenSeconds);
}

void SelectionScene::LoadChosenFlavor() {
  if (chosenScene.empty()) return;
  SceneFlow::LoadThroughLoadingScene(chosenScene, true);
}

void SelectionScene::BackClicked() {
  if (!chosenScene.empty()) return;  // on the way to the dough already
  if (sfx) sfx->PlayButtonSound();
  SceneFlow::LoadDirect(SceneFlow::kMainMenu);
}

void SelectionScene::AnimateButtons() {
  const int n = buttons ? buttons->childCount() : 0;
  const pf::Vec3 from{kFromScale, kFromScale, kFromScale};
  for (int i = 0; i < n; ++i) {
    // With four buttons the bounces start at 1.0, 1.1, 1.2 and 1.3 s and the last ends at 1.8 s,
    // well before the next round at 3 s.
    pf::tween::scale(buttons->child(i), {1, 1, 1}, kBounceSeconds)
        .from(from)
        .delay(kFirstDelay + kStagger * static_cast<float>(i))
        .ease(pf::Ease::OutBounce);
  }
  // The cascade comes round again after (n - 1) s: every 3 s with four
  // buttons, every frame with a single one.
  invoke("AnimateButtons", static_cast<float>(std::max(0, n - 1)));
}

}  // namespace kitchen
