/*
 * Sizes and draws a picture on its object's rectangle. Drawing runs from localArea, which settles
 * the area in local units, through screenQuad, which turns it into corners, to the draw list.
 * Taking the sprite's size works the other way and writes to the object's rectangle.
 */
#include "platform/ui/image.hpp"

#include "platform/core/bind.hpp"
#include "platform/render/graphic.hpp"

namespace pf {

void Image::Bind(TypeBuilder<Image>& b) {
  b.field("sprite", &Image::sprite);
  b.field("color", &Image::color);
  b.field("raycastTarget", &Image::raycastTarget);
  b.field("nativeSize", &Image::nativeSize);
  b.field("preserveAspect", &Image::preserveAspect);
  b.method("SetNativeSize", &Image::setNativeSize);
}

void Mask::Bind(TypeBuilder<Mask>& b) {
  b.field("showMaskGraphic", &Mask::showMaskGraphic);
}

void Image::awake() {
  if (nativeSize) setNativeSize();
}

void Image::setSprite(SpritePtr s, bool sizeToSprite) {
  sprite = std::move(s);
  if (sizeToSprite) setNativeSize();
}

// Without a sprite or an object this changes nothing, and no rectangle is made.
void Image::setNativeSize() {
  if (!sprite || !gameObject()) return;
  GameObject* o = gameObject();
  o->makeRect();
  o->setSize({static_cast<float>(sprite->width()), static_cast<float>(sprite->height())});
}

}  // namespace pf

namespace pf {

void Image::localArea(float& x, float& y, float& w, float& h) const {
  const GameObject* o = gameObject();
  if (o && o->hasRect()) {
    LocalRect r = o->localRect();
    x = r.x, y = r.y, w = r.w, h = r.h;
  } else {
    w = sprite ? static_cast<float>(sprite->width()) : 100.0f;
    h = sprite ? static_cast<float>(sprite->height()) : 100.0f;
    x = -w / 2, y = -h / 2;
  }
  // One side shrinks and the picture stays centred: a 200 by 100 sprite in a 100 by 100 area has
  // aspect 2, so h becomes 50 and y grows by 25. The checks for zero keep the divisions valid.
  if (preserveAspect && sprite && sprite->width() > 0 && sprite->height() > 0 && w > 0 && h > 0) {
    const float aspect = static_cast<float>(sprite->width()) / static_cast<float>(sprite->height());
    if (w / h > aspect) {
      const float nw = h * aspect;
      x += (w - nw) / 2;
      w = nw;
    } else {
      const float nh = w / aspect;
      y += (h - nh) / 2;
      h = nh;
    }
  }
}

bool Image::screenQuad(const DrawContext& ctx, Corners& out) const {
  float x, y, w, h;
  localArea(x, y, w, h);
  out = ctx.corners(x, y, w, h);
  return true;
}

void Image::draw(DrawContext& ctx) {
  if (color.a <= 0) return;
  Corners q;
  screenQuad(ctx, q);
  if (sprite)
    ctx.list.quad(sprite, q, color);
  else
    ctx.list.solid(q, color);
}

}  // namespace pf
