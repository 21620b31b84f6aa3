#pragma once
// The flavour choice. Each flavour button passes its flavour object, whose
// name is the flavour; the choice is stored and leads through the loading
// scene to that flavour's dough-making scene. The buttons bounce in a
// cascade that repeats for as long as the scene lives.
#include "audio/Sfx.hpp"
#include "platform/core/component.hpp"

namespace pf {
template <class T>
class TypeBuilder;
}  // namespace pf

namespace kitchen {

class SelectionScene : public pf::Component {
 public:
  // Scene value: the parent of the flavour buttons.
  pf::ObjectRef buttons;
  // Run time.
  pf::Ref<Sfx> sfx;

  void FlavorClicked(pf::GameObject* flavor);
  void AnimateButtons();
  // The way back to the main menu for a child who changed their mind.
  void BackClicked();

  void start() override;

  static void Bind(pf::TypeBuilder<SelectionScene>& b);
};

}  // namespace kitchen
