#include "platform/ui/scene_draw.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/overlay.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/scroll_rect.hpp"

namespace pf {
namespace {

// A pixel box, x0 < x1 and y0 < y1.
struct ClipBox {
  float x0, y0, x1, y1;
};

struct Walker {
  DrawContext ctx;
  bool drawing = true;
  std::function<void(GameObject&, Component&, const Corners&)> onHit;
  // Hit testing for one point: targets are kept only where the point is
  // inside every enclosing clip. Without a point, a target is dropped only
  // when it lies wholly outside.
  std::optional<Vec2> hitPoint;
  std::vector<ClipBox> clips;  // each already cut by the ones before
  std::vector<std::pair<std::size_t, GameObject*>>* owners = nullptr;

  bool visible(const Corners& q) const {
    if (clips.empty()) return true;
    const ClipBox& c = clips.back();
    if (hitPoint) return hitPoint->x >= c.x0 && hitPoint->x <= c.x1 && hitPoint->y >= c.y0 && hitPoint->y <= c.y1;
    float x0, y0, x1, y1;
    q.bounds(x0, y0, x1, y1);
    return x1 > c.x0 && x0 < c.x1 && y1 > c.y0 && y0 < c.y1;
  }

  // A scroll area cuts its children to the box around its rectangle on screen.
  bool pushClip(GameObject& o, const Affine& toPixel) {
    auto* sr = o.getComponent<ScrollRect>();
    if (!sr || !sr->enabled() || sr->destroyed() || !o.hasRect()) return false;
    const LocalRect r = o.localRect();
    float x0, y0, x1, y1;
    Corners::rect(r.x, r.y, r.w, r.h).mapped(toPixel).bounds(x0, y0, x1, y1);
    ClipBox box{x0, y0, x1, y1};
    if (!clips.empty()) {
      const ClipBox& outer = clips.back();
      box = {std::max(box.x0, outer.x0), std::max(box.y0, outer.y0), std::min(box.x1, outer.x1),
             std::min(box.y1, outer.y1)};
      box.x1 = std::max(box.x0, box.x1);
      box.y1 = std::max(box.y0, box.y1);
    }
    clips.push_back(box);
    if (drawing) ctx.list.pushClip(x0, y0, x1 - x0, y1 - y0);
    return true;
  }

  void object(GameObject& o, const Affine& parentToPixel) {
    if (!o.activeSelf() || o.destroyed()) return;
    const Affine toPixel = parentToPixel * o.localMatrix();
    ctx.objectToPixel = toPixel;
    if (owners) owners->emplace_back(ctx.list.size(), &o);
    for (auto& c : o.components()) {
      if (!c->enabled() || c->destroyed()) continue;
      auto* d = dynamic_cast<Drawable*>(c.get());
      if (!d) continue;
      if (drawing) {
        d->draw(ctx);
      } else if (d->raycastable()) {
        Corners q;
        if (d->screenQuad(ctx, q) && visible(q)) onHit(o, *c, q);
      }
    }
    const bool clipped = pushClip(o, toPixel);
    children(o, toPixel);
    if (clipped) {
      clips.pop_back();
      if (drawing) ctx.list.popClip();
    }
  }

  void children(GameObject& o, const Affine& toPixel) {
    int open = 0;
    // Masks in a row with nothing drawn between them cut the same siblings,
    // so they share one group (many bites out of one picture are one group).
    std::vector<MaskShape> run;
    auto flushRun = [&] {
      if (run.empty()) return;
      ctx.list.beginMaskGroup(std::move(run));
      run.clear();
      ++open;
    };
    auto kids = o.children();  // handlers may not change them, but be safe
    for (auto& ch : kids) {
      Mask* m = ch->activeSelf() ? ch->getComponent<Mask>() : nullptr;
      if (m && m->enabled()) {
        ctx.objectToPixel = toPixel * ch->localMatrix();
        Corners q;
        auto* img = ch->getComponent<Image>();
        if (drawing && img && img->screenQuad(ctx, q)) {
          if (m->showMaskGraphic) {
            flushRun();
            img->draw(ctx);
          }
          run.push_back(MaskShape{img->sprite, nullptr, {}, q});
        }
        continue;  // a mask's own subtree only shapes the cut
      }
      if (drawing) flushRun();
      object(*ch, toPixel);
    }
    if (drawing) {
      flushRun();
      while (open-- > 0) ctx.list.endMaskGroup();
    }
  }
};

}  // namespace

namespace {
void walkScene(DrawList& list, int w, int h, std::vector<std::pair<std::size_t, GameObject*>>* owners) {
  Walker walker{DrawContext{list, w, h, worldToPixelMatrix(), {}}};
  walker.owners = owners;
  for (GameObject* r : Engine::current().roots()) walker.object(*r, walker.ctx.worldToPixel);
  if (owners) owners->emplace_back(list.size(), nullptr);
  if (auto* ov = Engine::current().findService<Overlays>(); ov && !ov->heldBack())
    for (Overlay* o : ov->all()) o->draw(list, w, h);
}
}  // namespace

void drawScene(DrawList& list, int w, int h) { walkScene(list, w, h, nullptr); }

void drawScene(DrawList& list, int w, int h, std::vector<std::pair<std::size_t, GameObject*>>& owners) {
  owners.clear();
  walkScene(list, w, h, &owners);
}

void forEachHitTarget(const std::function<void(GameObject&, Component&, const Corners&)>& fn) {
  DrawList scratch;
  Walker walker{DrawContext{scratch, Screen::width(), Screen::height(), worldToPixelMatrix(), {}}};
  walker.drawing = false;
  walker.onHit = fn;
  for (GameObject* r : Engine::current().roots()) walker.object(*r, walker.ctx.worldToPixel);
}

GameObject* hitTest(Vec2 px) {
  GameObject* top = nullptr;
  DrawList scratch;
  Walker walker{DrawContext{scratch, Screen::width(), Screen::height(), worldToPixelMatrix(), {}}};
  walker.drawing = false;
  walker.hitPoint = px;
  walker.onHit = [&](GameObject& o, Component&, const Corners& q) {
    if (quadContains(q, px)) top = &o;
  };
  for (GameObject* r : Engine::current().roots()) walker.object(*r, walker.ctx.worldToPixel);
  return top;
}

}  // namespace pf
