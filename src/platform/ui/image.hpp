#pragma once
// A picture on a UI rectangle, tinted by a colour with alpha.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/graphic.hpp"

namespace pf {

template <class T>
class TypeBuilder;

class Image : public Component, public Drawable {
 public:
  SpritePtr sprite;
  Color color;
  bool raycastTarget = true;  // can be hit by the pointer
  bool nativeSize = false;    // take the sprite's pixel size when it starts
  bool preserveAspect = false;

  const SpritePtr& getSprite() const { return sprite; }
  // Shows s; with sizeToSprite the rectangle takes its pixel size.
  void setSprite(SpritePtr s, bool sizeToSprite = false);
  void setNativeSize();
  Color* graphicColor() override { return &color; }
  void awake() override;
  // The picture's area in local units (the rectangle, or the sprite's size).
  void localArea(float& x, float& y, float& w, float& h) const;
  void draw(DrawContext& ctx) override;
  bool screenQuad(const DrawContext& ctx, Corners& out) const override;
  bool raycastable() const override { return raycastTarget; }

  static void Bind(TypeBuilder<Image>& b);
};

// Cuts what is drawn after its object among the object's siblings, in the
// shape of the object's picture (a bite taken out of it).
class Mask : public Component {
 public:
  bool showMaskGraphic = false;  // draw the cutting picture itself too
  static void Bind(TypeBuilder<Mask>& b);
};

}  // namespace pf
