/*
 * Turns contact between spatula and bowl into stirring time, and stirring time into pictures.
 * SetSelectedItem has to come first, because the trigger handlers judge a contact by selectedItem.
 * Entering the bowl sets isSpatullaInBowl, which lets IsMixing add up seconds; leaving it while
 * held clears the flag. Full intervals go to ChangeMixtureTexture, which sets isDone_ at the last
 * picture and schedules DoneMixing by name.
 */
#include "stations/MixingScene.hpp"

#include <algorithm>
#include <vector>

#include "audio/Sfx.hpp"
#include "state/Constants.hpp"
#include "state/GameSettings.hpp"
#include "interaction/Help.hpp"
#include "interaction/Item.hpp"
#include "platform/core/bind.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/services/resources.hpp"
#include "shell/SettingsButton.hpp"

namespace kitchen {

using pf::GameObject;
using pf::Vec3;

namespace {
constexpr const char* kSpatulaName = "Spatula";
constexpr const char* kBowlName = "Bowl";
constexpr const char* kNextScene = "RollingDoughScene";
// The spatula's resting place in the bowl's parent, between the mixture and the bowl's front.
constexpr Vec3 kRestInBowl{-3, 167, 0};
constexpr int kRestSiblingIndex = 2;
// The stirring hint slides across the bowl, in the hint object's parent coordinates.
constexpr Vec3 kStirHintFrom{-168, -225, 0};
constexpr Vec3 kStirHintTo{106, -225, 0};
constexpr Vec3 kHintOffset{-0.5f, -0.5f, 0};
}  // namespace

void MixingScene::Bind(pf::TypeBuilder<MixingScene>& b) {
  b.field("bowl", &MixingScene::bowl);
  b.field("mixtureFrames", &MixingScene::mixtureFrames);
  b.field("mixture", &MixingScene::mixture);
  b.field("spatulla", &MixingScene::spatulla);
  b.field("spatullaImage", &MixingScene::spatullaImage);
  b.field("spatullaOutOfBowl", &MixingScene::spatullaOutOfBowl);
  b.field("spatullaInBowl", &MixingScene::spatullaInBowl);
  b.field("progressBar", &MixingScene::progressBar);
  b.field("progressBarFiller", &MixingScene::progressBarFiller);
  b.field("help", &MixingScene::help);
  b.field("settingsButton", &MixingScene::settingsButton);
  b.field("itemPickSound", &MixingScene::itemPickSound);
  b.field("itemDropSound", &MixingScene::itemDropSound);
  b.field("mixingSound", &MixingScene::mixingSound);
  b.method("SetSelectedItem", &MixingScene::SetSelectedItem);
  b.method("ItemReleased", &MixingScene::ItemReleased);
  b.method("ItemOnTriggerEnter", &MixingScene::ItemOnTriggerEnter);
  b.method("ItemOnTriggerExit", &MixingScene::ItemOnTriggerExit);
  b.method("IsMixing", &MixingScene::IsMixing);
  b.method("DoneMixing", &MixingScene::DoneMixing);
}

void MixingScene::start() {
  ShowHelp(spatulla.get(), bowl.get(), kHintOffset, kHintOffset);
  sfx = pf::findComponent<Sfx>("Sfx");
  selectedRecipe = GameSettings::flavor();
  // Needs selectedRecipe set above, and matches mixtureFrameNum, which begins at 1.
  showMixture(1);
  pf::Log::info(selectedRecipe);
}

void MixingScene::ShowHelp(GameObject* fromPos, GameObject* to, Vec3 fromOffset, Vec3 toOffset) {
  Help* h = help.get();
  if (!h || !fromPos || !to) return;
  GameObject* hint = h->gameObject();
  // The hint object itself is moved first, so the slide starts from where it now stands plus the
  // offset.
  hint->setPosition(fromPos->position());
  h->ShowHelpTo(hint->position() + fromOffset, to, toOffset, 1.0f);
}

void MixingScene::ShowMixingHelp() {
  Help* h = help.get();
  if (!h) return;
  h->gameObject()->setLocalPosition(kStirHintFrom);
  h->ShowBackNForthHelp(kStirHintTo, 0.5f, 1.2f);
}

void MixingScene::SetSelectedItem(Item* item) {
  selectedItem = item;
  if (Help* h = help.get()) h->StopHelp();
  if (Sfx* s = sfx.get()) s->PlaySoundEffect(itemPickSound);
  // Repeated on each pick-up until the spatula has been in the bowl once.
  if (!gotInBowl) ShowMixingHelp();
}

void MixingScene::ItemReleased(Item*) {
  if (pf::AudioSource* a = mixingAudio.get()) a->stop();
  if (Sfx* s = sfx.get()) s->PlaySoundEffect(itemDropSound);
}

bool MixingScene::isSpatulaAtBowl(const GameObject* interactWith) const {
  const Item* item = selectedItem.get();
  return item && interactWith && item->gameObject()->name() == kSpatulaName && interactWith->name() == kBowlName;
}

void MixingScene::ItemOnTriggerEnter(GameObject* interactWith) {
  if (!isSpatulaAtBowl(interactWith)) return;
  // The first entry creates the source and keeps it; later entries replay that one while the
  // reference still holds.
  if (pf::AudioSource* a = mixingAudio.get())
    a->play();
  else if (Sfx* s = sfx.get())
    mixingAudio = s->PlaySoundEffect(mixingSound, true);

  isSpatullaInBowl = true;
  if (pf::Image* img = spatullaImage.get()) img->setSprite(spatullaInBowl, true);

  // Only the first entry moves the home, since doing so also destroys the spatula's children.
  if (!gotInBowl) {
    moveHomeIntoBowl(*selectedItem.get());
    gotInBowl = true;
  }
}

// Overwrites the item's home values with the held look and the place in the bowl, so going home no
// longer means going back to where it first lay.
void MixingScene::moveHomeIntoBowl(Item& spatula) {
  spatula.origionalSprite = spatullaInBowl;
  spatula.holdSprite = spatullaInBowl;
  spatula.startRotation = spatula.holdRotation;
  spatula.startScale = spatula.holdScale;
  spatula.startPosition = kRestInBowl;
  if (GameObject* b = bowl.get()) spatula.ResetParent(b->parent(), kRestSiblingIndex);

  if (pf::Image* img = spatullaImage.get()) {
    img->setEnabled(true);
    img->gameObject()->setActive(true);
  }
  // It rests in the bowl from now on: no more idling, no shadow.
  spatula.canAnimate = false;
  if (GameObject* bar = progressBar.get()) bar->setActive(true);
  // Collected beforehand, so that the walk does not depend on what destroying a child does to the
  // child list.
  std::vector<GameObject*> children;
  for (const auto& c : spatula.gameObject()->children()) children.push_back(c.get());
  for (GameObject* c : children) pf::destroy(c);
}

void MixingScene::ItemOnTriggerExit(GameObject* interactWith) {
  // The name check comes first because it also proves selectedItem is not null. An exit while the
  // item is not held is ignored, so the flag and the picture stay as they are.
  if (!isSpatulaAtBowl(interactWith) || !selectedItem->isHoldingItem) return;
  isSpatullaInBowl = false;
  if (auto* img = selectedItem->gameObject()->getComponent<pf::Image>()) img->setSprite(spatullaOutOfBowl, true);
  if (pf::AudioSource* a = mixingAudio.get()) a->stop();
}

void MixingScene::IsMixing() {
  if (!isSpatullaInBowl || isDone_) return;
  // Tested before this frame's time is added, and the surplus is dropped: with frames of 0.4 s the
  // sum reaches 1.6 on the fourth call, the fifth changes the picture and starts again at 0.4.
  if (frameCount >= kSecondsPerPicture) {
    ChangeMixtureTexture();
    frameCount = 0;
  }
  const float dt = pf::Time::deltaTime();
  frameCount += dt;
  if (GameObject* filler = progressBarFiller.get()) {
    // One picture cannot make a mixing; keep the step finite all the same.
    const double span = std::max(1, mixtureFrames - 1) * kSecondsPerPicture;
    // With 5 pictures there are 4 changes, so the span is 6 s; a frame of 0.02 s then moves the
    // filler 0.02 × 395 / 6, about 1.3 units.
    pf::Vec2 p = filler->anchoredPosition();
    p.x += static_cast<float>(dt * kFillerTravel / span);
    filler->setAnchoredPosition(p);
  }
}

void MixingScene::ChangeMixtureTexture() {
  if (isDone_) return;
  // With 4 pictures the calls show 2, 3 and 4, and the third call finishes. With 1 picture the
  // first call finishes without a new one. With 0 the numbers never meet and the mixing does not
  // end, so the scene has to set mixtureFrames.
  if (mixtureFrameNum < mixtureFrames) {
    ++mixtureFrameNum;
    showMixture(mixtureFrameNum);
  }
  if (mixtureFrameNum != mixtureFrames) return;

  // Set before anything else, so that further per-frame calls neither count time nor schedule
  // DoneMixing twice.
  isDone_ = true;
  if (GameObject* bar = progressBar.get()) bar->setActive(false);
  if (Item* item = selectedItem.get()) {
    item->EnableDrag(false);
    item->DoAnimate(false);
    item->Reset();
  }
  if (Sfx* s = sfx.get()) s->StopAllSoundEffects();
  if (Help* h = help.get()) h->StopHelp();
  if (GameObject* s = spatulla.get()) s->setActive(false);
  // Looked up by name, so the text has to stay equal to the one registered in Bind.
  invoke("DoneMixing", kDoneDelay);
}

void MixingScene::DoneMixing() {
  Constants::showAdOnLoad = true;
  if (SettingsButton* bar = settingsButton.get()) bar->ShowNextButton(kNextScene, true);
}

void MixingScene::onApplicationPause(bool) {
  Item* item = selectedItem.get();
  // Runs whatever the argument says; an item that cannot be dragged is left alone.
  if (item && item->canDrag) item->Reset();
}

// Pictures are numbered from 1 inside a folder named after the flavour.
void MixingScene::showMixture(int number) {
  if (pf::Image* img = mixture.get())
    img->setSprite(pf::Resources::sprite("GameImages/MixingScene/" + selectedRecipe + "/" + std::to_string(number)));
}

}  // namespace kitchen
