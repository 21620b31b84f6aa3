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
  b.method("FlavorClicked", &SelectionScene::FlavorClicked);
  b.method("AnimateButtons", &SelectionScene::AnimateButtons);
  b.method("BackClicked", &SelectionScene::BackClicked);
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
  const std::string name = flavor->name();
  GameSettings::setFlavor(name);
  if (sfx) sfx->PlayButtonSound();
  SceneFlow::LoadThroughLoadingScene(SceneFlow::doughMakingScene(name), true);
}

void SelectionScene::BackClicked() {
  if (sfx) sfx->PlayButtonSound();
  SceneFlow::LoadDirect(SceneFlow::kMainMenu);
}

void SelectionScene::AnimateButtons() {
  const int n = buttons ? buttons->childCount() : 0;
  const pf::Vec3 from{kFromScale, kFromScale, kFromScale};
  for (int i = 0; i < n; ++i) {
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
