/*
 * Walks the scene's objects from the roots down, multiplying matrices so that each component works
 * in pixels. One walk serves two uses: adding draw ops to a list, or reporting the quads that can
 * be hit. Since both visit objects in the same order, the last hit is the one drawn on top.
 */
#include "platform/render/scene_draw.hpp"

#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/overlay.hpp"
#include "platform/ui/screen.hpp"

namespace pf {
namespace {

struct Walker {
  DrawContext ctx;
  bool drawing = true;
  std::function<void(GameObject&, Component&, const Corners&)> onHit;

  void object(GameObject& o, const Affine& parentToPixel) {
    // Returning here leaves out the whole subtree too.
    if (!o.activeSelf() || o.destroyed()) return;
    const Affine toPixel = parentToPixel * o.localMatrix();
    ctx.objectToPixel = toPixel;
    for (auto& c : o.components()) {
      if (!c->enabled() || c->destroyed()) continue;
      auto* d = dynamic_cast<Drawable*>(c.get());
      if (!d) continue;
      if (drawing) {
        d->draw(ctx);
      } else if (d->raycastable()) {
        Corners q;
        if (d->screenQuad(ctx, q)) onHit(o, *c, q);
      }
    }
    children(o, toPixel);
  }

  void children(GameObject& o, const Affine& toPixel) {
    // A mask cuts the siblings after it, not its own children. Its group therefore stays open
    // until the last sibling is done; two masks nest, and both close at the end.
    int open = 0;
    auto kids = o.children();  // handlers may not change them, but be safe
    for (auto& ch : kids) {
      Mask* m = ch->activeSelf() ? ch->getComponent<Mask>() : nullptr;
      if (m && m->enabled()) {
        ctx.objectToPixel = toPixel * ch->localMatrix();
        Corners q;
        auto* img = ch->getComponent<Image>();
        if (drawing && img && img->screenQuad(ctx, q)) {
          if (m->showMaskGraphic) img->draw(ctx);
          ctx.list.beginMaskGroup(MaskShape{img->sprite, nullptr, {}, q});
          ++open;
        }
        continue;  // a mask's own subtree only shapes the cut
      }
      object(*ch, toPixel);
    }
    if (drawing)
      while (open-- > 0) ctx.list.endMaskGroup();
  }
};

}  // namespace

void drawScene(DrawList& list, int w, int h) {
  Walker walker{DrawContext{list, w, h, worldToPixelMatrix(), {}}};
  for (GameObject* r : Engine::current().roots()) walker.object(*r, walker.ctx.worldToPixel);
  // Overlays come after the scene, so they lie above it.
  if (auto* ov = Engine::current().findService<Overlays>())
    for (Overlay* o : ov->all()) o->draw(list, w, h);
}

void forEachHitTarget(const std::function<void(GameObject&, Component&, const Corners&)>& fn) {
  // The context needs a list, but nothing is drawn into this one.
  DrawList scratch;
  Walker walker{DrawContext{scratch, Screen::width(), Screen::height(), worldToPixelMatrix(), {}}};
  walker.drawing = false;
  walker.onHit = fn;
  for (GameObject* r : Engine::current().roots()) walker.object(*r, walker.ctx.worldToPixel);
}

GameObject* hitTest(Vec2 px) {
  GameObject* top = nullptr;
  forEachHitTarget([&](GameObject& o, Component&, const Corners& q) {
    // Later targets overwrite earlier ones; null remains when none contains the point.
    if (quadContains(q, px)) top = &o;
  });
  return top;
}

}  // namespace pf
