#pragma once
// The scene between two steps: plays its animation for 4 s, shows an
// interstitial when the hand-over record asks for one (and clears the flag
// on every pass), then 0.05 s later loads the scene the record names. Meanwhile
// it gets that scene's pictures and sounds ready, so it appears at once.
#include <vector>

#include "platform/core/routine.hpp"
#include "platform/core/component.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/image.hpp"

namespace pf {
template <class T>
class TypeBuilder;
}  // namespace pf

namespace kitchen {

class AdsManager;

class LoadingScene : public pf::Component {
 public:
  // Scene values.
  pf::Ref<pf::Image> loading;  // where the frames are shown
  std::vector<pf::SpritePtr> loadingSprites;
  int frameRate = 3;
  // Run time: the persistent ads manager, when there is one.
  pf::Ref<AdsManager> adsManager;

  void start() override;
  // The next scene's pictures and sounds are got ready while this one shows.
  void update() override;
  void onDestroy() override;

  static void Bind(pf::TypeBuilder<LoadingScene>& b);

 private:
  pf::Routine pass();
};

}  // namespace kitchen
