#pragma once
// The flavour choice. Each flavour button passes its flavour object, whose
// name is the flavour; the choice is stored and leads through the loading
// scene to that flavour's dough-making scene. The buttons bounce in a
// cascade that repeats for as long as the scene lives.
#include "audio/Sfx.hpp"
#include <string>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"

namespace pf {
template <class T>
class TypeBuilder;
}  // namespace pf

namespace kitchen {

class SelectionScene : public pf::Component {
 public:
  // The chosen plate's moment before the loading scene: a bounce and a sound,
  // so the choice is seen and heard.
  static constexpr float kChosenSeconds = 0.6f;
  static constexpr float kChosenScale = 1.18f;

  // Scene values: the parent of the flavour buttons; the chosen plate's sound.
  pf::ObjectRef buttons;
  pf::AudioClipPtr chosenSound;
  // Run time.
  pf::Ref<Sfx> sfx;
  std::string chosenScene;  // the dough scene waiting for the moment to end

  // Stores the flavour at once; the loading scene follows the plate's moment.
  // A second plate pressed meanwhile is ignored.
  void FlavorClicked(pf::GameObject* flavor);
  void LoadChosenFlavor();
  void AnimateButtons();
  // The way back to the main menu for a child who changed their mind.
  void BackClicked();

  void start() override;

  static void Bind(pf::TypeBuilder<SelectionScene>& b);
};

}  // namespace kitchen
