/*
 * Draws a pale plate and a label over its object's rectangle while its ad is alive. The ad is held
 * weakly, so the mark does not prolong its life and stops drawing once it is released or disposed.
 */
#include "platform/ads/ad_info_mark.hpp"

#include "platform/ads/secondary_ads.hpp"
#include "platform/core/bind.hpp"

namespace pf::ads {

// No fields are bound: the ad arrives at run time through setAd.
void AdInfoMark::Bind(TypeBuilder<AdInfoMark>&) {}

bool AdInfoMark::hasAd() const {
  auto ad = ad_.lock();
  return ad && !ad->isDisposed();
}

void AdInfoMark::draw(DrawContext& ctx) {
  const GameObject* o = gameObject();
  if (!hasAd() || !o || !o->hasRect()) return;
  const LocalRect r = o->localRect();
  ctx.list.solid(ctx.corners(r.x, r.y, r.w, r.h), {0.92f, 0.94f, 0.98f, 0.95f});
  TextOp t;
  t.text = "i  Ad";
  t.size = r.h * 0.6f;
  t.bold = true;
  t.color = {0.25f, 0.38f, 0.78f, 1};
  t.corners = ctx.corners(r.x, r.y, r.w, r.h);
  t.width = r.w;
  t.height = r.h;
  t.hAlign = HAlign::Center;
  t.vAlign = VAlign::Middle;
  t.wrap = false;
  ctx.list.text(std::move(t));
}

void registerAdPlatformTypes() { registerType<AdInfoMark>("AdInfoMark"); }

}  // namespace pf::ads
