#pragma once
// The more-games corner: a button whose picture cycles through a few icons,
// and a panel of the studio's other games whose buttons open their links.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/image.hpp"

namespace pf {
template <class T>
class TypeBuilder;
}  // namespace pf

namespace kitchen {

class Sfx;

class MoreGamesScript : public pf::Component {
 public:
  static constexpr float kIconSeconds = 0.85f;
  static constexpr float kHiddenY = -950.0f;
  static constexpr float kSlideSeconds = 0.5f;

  // Scene values.
  pf::ObjectRef moreGamesUI;  // the panel
  pf::ObjectRef scroll;       // the panel's scrolling content (inside a ScrollRect)
  pf::Ref<pf::Image> moregamesImage;
  std::vector<pf::SpritePtr> icons;  // at least one
  // Run time.
  pf::Vec2 scrollRectPos{0, 0};  // where the content goes back to when the panel closes (its scene place)
  int iconSprNum = 0;
  pf::Ref<Sfx> sfx;

  void MoreGamesClicked();
  // link: an address, or the name of the setting that holds it.
  void GameClicked(std::string link);
  void CloseClicked();
  void ChangeButtonIcon();

  void awake() override;
  void start() override;

  static void Bind(pf::TypeBuilder<MoreGamesScript>& b);

 private:
  float shownY_ = 0;  // the panel's place when open, as the scene put it
};

}  // namespace kitchen
