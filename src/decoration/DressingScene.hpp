#pragma once
// The decorating table: the baked cookie of the chosen flavour and shape, the
// background, the palette bar's bounce every few seconds, and the finish,
// after which every tap takes a bite out of the cookie.
#include <string>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/scene.hpp"

namespace pf {
template <class T>
class TypeBuilder;
class Image;
}  // namespace pf

namespace kitchen {

class Sfx;

class DressingScene : public pf::Component {
 public:
  static constexpr float kFirstBounce = 1.0f;
  static constexpr float kBounceEvery = 5.0f;
  static constexpr float kBounceSeconds = 0.5f;
  static constexpr float kBounceStagger = 0.1f;
  static constexpr float kFinishedCookieY = -192.0f;
  static constexpr float kFadeSeconds = 0.5f;
  static constexpr float kRateDialogDelay = 2.0f;

  // Scene values.
  pf::Ref<pf::Image> cookie;  // its parent also takes the bites
  pf::ObjectRef cookieObject;  // the cookie with its toppings, moved at the finish
  pf::Ref<pf::Image> bg;
  pf::ObjectRef items;  // the palette bar; its children are the category buttons
  pf::ObjectRef finalMenu;
  std::vector<pf::ObjectRef> itemsToHideOnFinalScene;
  pf::ObjectRef particles;
  pf::PrefabPtr bitePrefab;
  pf::AudioClipPtr biteSound;
  pf::ObjectRef blackBg;
  pf::Ref<Sfx> sfx;  // found at start
  pf::ObjectRef dialogs;  // the dialogs object; asked for the rate dialog by name
  bool canEat = false;  // set when the finish fade has ended

  // "GameImages/DressingScene/Cookies/" + flavour + "/" + shape in lower case.
  static std::string cookiePath(const std::string& flavour, const std::string& shape);
  static std::string backgroundPath(int num);

  void BgClicked(int num);
  void ShowFinalScene();

  void start() override;
  void update() override;

  static void Bind(pf::TypeBuilder<DressingScene>& b);

 private:
  void AnimateItems();
  void ShowRateDialog();
  void Bite(pf::Vec2 topLeftPixel);
  static void stopToppings(pf::GameObject& o);
};

}  // namespace kitchen
