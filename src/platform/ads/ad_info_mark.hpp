#pragma once
// The secondary network's small mark on a native ad's panel that tells the
// player the panel is an ad. It shows only while it has a live ad.
#include <memory>

#include "platform/core/component.hpp"
#include "platform/render/graphic.hpp"

namespace pf {
template <class T>
class TypeBuilder;
}  // namespace pf

namespace pf::ads {

class SecondaryNativeBanner;

class AdInfoMark : public Component, public Drawable {
 public:
  void setAd(const std::shared_ptr<SecondaryNativeBanner>& ad) { ad_ = ad; }
  bool hasAd() const;

  void draw(DrawContext& ctx) override;

  static void Bind(TypeBuilder<AdInfoMark>& b);

 private:
  std::weak_ptr<SecondaryNativeBanner> ad_;
};

// Registers the ad layer's component types by name ("AdInfoMark").
void registerAdPlatformTypes();

}  // namespace pf::ads
