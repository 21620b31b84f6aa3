/*
 * Draw ops become vertices in one shared batch, which goes to SDL when the texture changes or just
 * before the clip, the render target or a blend mode changes. The batch remembers none of that
 * state, so a change without a flush first would apply to quads queued earlier. A mask group
 * redirects drawing into its own frame-sized texture; ending it erases the masks there and lays
 * the touched part over the enclosing target. Groups and clips are stacks that live in the
 * renderer, and draw() empties both before it returns.
 */
#include "platform/render/renderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "platform/core/log.hpp"
#include "platform/render/atlas.hpp"
#include "platform/render/occlusion.hpp"
#include "platform/render/renderer_parts.hpp"

// Executing the ops of a draw list: batched quads, text, clips and mask groups.

namespace pf {
namespace {

using render_detail::eraseBlend;
using render_detail::premultipliedOver;
using render_detail::toSdl;

// The plain length, not its square: drawText uses it as a size in pixels.
float distance2(Vec2 a, Vec2 b) { return (a - b).length(); }

// Far-off coordinates (a dragged sprite flung away) must not overflow an int.
int pixelFloor(float v) { return static_cast<int>(std::floor(std::clamp(v, -1e6f, 1e6f))); }
// Used for right and bottom edges, with pixelFloor for left and top, so a fractional rectangle
// grows outward: 10.3 to 20.2 becomes 10 to 21.
int pixelCeil(float v) { return static_cast<int>(std::ceil(std::clamp(v, -1e6f, 1e6f))); }

}  // namespace

void Renderer::draw(const DrawList& list) {
  const std::vector<DrawOp>& ops = list.ops();
  // Read by op index in the loop; left empty when culling is off, which the loop takes as nothing
  // hidden.
  const std::vector<char> hidden = culling_ ? hiddenOps(list, options_.width, options_.height) : std::vector<char>{};
  for (std::size_t i = 0; i < ops.size(); ++i) {
    const DrawOp& op = ops[i];
    if (!hidden.empty() && hidden[i]) {
      // Counts what hiddenOps flagged; the early returns in drawQuad, drawSolid and drawText don't
      // add to it.
      ++stats_.culled;
      continue;
    }
    // The branch is picked at compile time for each op type, and a type without a branch here
    // would be ignored silently.
    std::visit(
        [this](const auto& o) {
          using T = std::decay_t<decltype(o)>;
          if constexpr (std::is_same_v<T, QuadOp>) drawQuad(o);
          else if constexpr (std::is_same_v<T, SolidOp>) drawSolid(o);
          else if constexpr (std::is_same_v<T, TextOp>) drawText(o);
          else if constexpr (std::is_same_v<T, BeginMaskOp>) beginGroup(o);
          else if constexpr (std::is_same_v<T, EndMaskOp>) endGroup();
          else if constexpr (std::is_same_v<T, PushClipOp>) pushClip(o);
          else if constexpr (std::is_same_v<T, PopClipOp>) popClip();
        },
        op);
  }
  // A list ends with everything it opened closed.
  while (!groups_.empty()) endGroup();
  // Quads still in the batch belong under the clip set now, so they go out before leftover clips
  // are dropped.
  flush();
  if (!clips_.empty()) {
    clips_.clear();
    applyClip();
  }
}

// ---- targets and clipping ----

SDL_Texture* Renderer::currentTarget() const {
  // Innermost first, passing over groups that got no texture: their draws land in the nearest
  // outer group that has one, or in the frame.
  for (auto it = groups_.rbegin(); it != groups_.rend(); ++it)
    if ((*it)->texture) return (*it)->texture;
  return frame_;
}

// Flush before calling this, or quads meant for the old target would be drawn into the new one.
void Renderer::setTarget(SDL_Texture* target) {
  SDL_SetRenderTarget(renderer_, target);
  applyClip();  // SDL forgets the clip when the target changes
}

// Clips are in frame pixels, and group textures are as large as the frame, so one rectangle fits
// whichever target is current.
void Renderer::applyClip() {
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const Clip& c = clips_.back();
  SDL_Rect r{c.x, c.y, std::max(1, c.w), std::max(1, c.h)};  // empty clips draw nothing anyway
  SDL_RenderSetClipRect(renderer_, &r);
}

// Each clip is stored already cut by the one around it. Inside an outer clip of x 0 to 100,
// pushing x 90.5 with width 30 gives 90 to 121, cut to 90 to 100. One at x 150 ends up with width
// 0, but stays on the stack so that its pop matches.
void Renderer::pushClip(const PushClipOp& op) {
  flush();
  int x0 = pixelFloor(op.x), y0 = pixelFloor(op.y);
  int x1 = pixelCeil(op.x + op.w), y1 = pixelCeil(op.y + op.h);
  if (!clips_.empty()) {
    const Clip& o = clips_.back();
    x0 = std::max(x0, o.x);
    y0 = std::max(y0, o.y);
    x1 = std::min(x1, o.x + o.w);
    y1 = std::min(y1, o.y + o.h);
  }
  clips_.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
  applyClip();
}

void Renderer::popClip() {
  if (clips_.empty()) return;
  flush();
  clips_.pop_back();
  applyClip();
}

// ---- drawing ----

void Renderer::flush() {
  Batch& b = *batch_;
  // An empty batch costs no draw call, so callers can flush whenever state is about to change.
  if (b.vertices.empty()) return;
  SDL_RenderGeometry(renderer_, b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()), b.indices.data(),
                     static_cast<int>(b.indices.size()));
  ++stats_.drawCalls;
  // The texture may stay set: appendQuad compares it only while there are vertices.
  b.vertices.clear();
  b.indices.clear();
}

void Renderer::appendQuad(SDL_Texture* texture, const Corners& c, float u0, float v0, float u1, float v1,
                          Color color) {
  Batch& b = *batch_;
  // Only neighbours in draw order are merged, which keeps later quads on top. The size limit is
  // reached after 16384 quads of four vertices.
  if (!b.vertices.empty() && (b.texture != texture || b.vertices.size() >= 65536)) flush();
  b.texture = texture;
  ++stats_.quads;
  {
    // The quad's area, in the part of its bounds that lies on the frame.
    float x0, y0, x1, y1;
    c.bounds(x0, y0, x1, y1);
    // Overdraw takes the true area and scales it by the share of the bounding box that is on the
    // frame, an estimate when the quad is turned. A 100 by 100 quad half off the left edge of a
    // 768 by 1024 frame adds 10000 * 0.5 / 786432, about 0.0064. Clips are not considered. A
    // non-finite area is left out because it would spoil the running sum.
    const float box = (x1 - x0) * (y1 - y0);
    const float w = static_cast<float>(options_.width), h = static_cast<float>(options_.height);
    const float onFrame = std::max(0.0f, std::min(x1, w) - std::max(x0, 0.0f)) * std::max(0.0f, std::min(y1, h) - std::max(y0, 0.0f));
    const float area = 0.5f * std::abs((c.tl.x * c.tr.y - c.tr.x * c.tl.y) + (c.tr.x * c.br.y - c.br.x * c.tr.y) +
                                       (c.br.x * c.bl.y - c.bl.x * c.br.y) + (c.bl.x * c.tl.y - c.tl.x * c.bl.y));
    if (box > 0 && std::isfinite(area)) stats_.overdraw += area * (onFrame / box) / (w * h);
  }
  SDL_Color col = toSdl(color);
  int base = static_cast<int>(b.vertices.size());
  b.vertices.push_back({{c.tl.x, c.tl.y}, col, {u0, v0}});
  b.vertices.push_back({{c.tr.x, c.tr.y}, col, {u1, v0}});
  b.vertices.push_back({{c.br.x, c.br.y}, col, {u1, v1}});
  b.vertices.push_back({{c.bl.x, c.bl.y}, col, {u0, v1}});
  // Two triangles sharing the diagonal from top left to bottom right; the second quad of a batch
  // has base 4 and gets 4, 5, 6, 4, 6, 7.
  for (int i : {0, 1, 2, 0, 2, 3}) b.indices.push_back(base + i);
}

// Grows the innermost group's touched area, which endGroup uses to decide how much to copy.
// Anything drawn without this call could be missing from the result; outer groups get the bounds
// when the inner one ends.
void Renderer::addBounds(const Corners& corners) {
  if (groups_.empty()) return;
  float x0, y0, x1, y1;
  corners.bounds(x0, y0, x1, y1);
  groups_.back()->add(x0, y0, x1, y1);
}

// Tests the bounding box, so a turned quad with just an empty corner of its box in view is still
// drawn. With a clip open, the clip's rectangle takes the frame's place.
bool Renderer::offFrame(const Corners& corners) const {
  if (clipEmpty()) return true;
  float x0, y0, x1, y1;
  corners.bounds(x0, y0, x1, y1);
  float fx0 = 0, fy0 = 0, fx1 = static_cast<float>(options_.width), fy1 = static_cast<float>(options_.height);
  if (!clips_.empty()) {
    const Clip& c = clips_.back();
    fx0 = static_cast<float>(c.x);
    fy0 = static_cast<float>(c.y);
    fx1 = static_cast<float>(c.x + c.w);
    fy1 = static_cast<float>(c.y + c.h);
  }
  // NaN corners fail every comparison and count as off the frame too.
  return !(x1 > fx0 && y1 > fy0 && x0 < fx1 && y0 < fy1);
}

// Looking at the innermost clip is enough, since pushClip has already cut it by those around it.
bool Renderer::clipEmpty() const { return !clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0); }

// Tries the same places in the same order as drawQuad, so the later draw finds the picture where
// this put it. The atlas is handed a flush because waiting quads may refer to its pages.
void Renderer::prepare(const Sprite& sprite) {
  Atlas::Place place;
  if (atlas_ && atlas_->place(sprite, place, [this] { flush(); })) return;
  sprite.texture(renderer_);
}

void Renderer::drawQuad(const QuadOp& op) {
  // Tested before the picture is looked up, so one that can't show causes no upload.
  if (op.color.a <= 0 || offFrame(op.corners)) return;
  Atlas::Place place;
  SDL_Texture* texture = nullptr;
  if (op.sprite && atlas_ && atlas_->place(*op.sprite, place, [this] { flush(); })) {
    texture = place.texture;
  } else {
    texture = op.sprite ? op.sprite->texture(renderer_) : op.texture;
    place = {texture, 0, 0, 1, 1};
  }
  if (!texture) return;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  if (!op.source.whole()) {
    int tw = 0, th = 0;
    if (op.sprite) {
      // The source rectangle is in the picture's pixels, so the sprite's own size is needed: the
      // texture may be a whole atlas page.
      tw = op.sprite->width();
      th = op.sprite->height();
    } else {
      SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    }
    if (tw <= 0 || th <= 0) return;
    u0 = op.source.x / static_cast<float>(tw);
    v0 = op.source.y / static_cast<float>(th);
    u1 = (op.source.x + op.source.w) / static_cast<float>(tw);
    v1 = (op.source.y + op.source.h) / static_cast<float>(th);
  }
  // From the picture's own 0..1 to where it sits in its texture.
  const float du = place.u1 - place.u0, dv = place.v1 - place.v0;
  // For a picture 64 wide, a source of x 16 and width 32 gives 0.25 to 0.75. If the picture sits
  // at 0.5 to 0.5625 of its page, that becomes 0.515625 to 0.546875.
  appendQuad(texture, op.corners, place.u0 + u0 * du, place.v0 + v0 * dv, place.u0 + u1 * du, place.v0 + v1 * dv,
             op.color);
  addBounds(op.corners);
}

void Renderer::drawSolid(const SolidOp& op) {
  if (op.color.a <= 0 || offFrame(op.corners)) return;
  // With no texture the coordinates don't matter, and solids in a row share one batch.
  appendQuad(nullptr, op.corners, 0, 0, 0, 0, op.color);
  addBounds(op.corners);
}

void Renderer::drawText(const TextOp& op) {
  // Only the clip is tested here, because text can be larger than its box; the frame test waits
  // until the real rectangle is known.
  if (op.text.empty() || op.color.a <= 0 || clipEmpty()) return;
  const Corners& c = op.corners;
  float sw = distance2(c.tl, c.tr), sh = distance2(c.tl, c.bl);
  float scale = 1;
  // Text is made at its size on screen instead of being stretched: a box 200 wide shown 100 wide
  // turns size 24 into 12. Height counts only when the op has no width.
  if (op.width > 0) scale = sw / op.width;
  else if (op.height > 0) scale = sh / op.height;
  int pixelSize = static_cast<int>(std::lround(op.size * scale));
  if (pixelSize < 1) return;
  // The small addition keeps a width of 199.995 from dropping to 199 and wrapping a line early.
  // Zero stands for no wrapping, so a wrapped width is at least 1.
  int wrap = op.wrap ? std::max(1, static_cast<int>(std::floor(sw + 0.01f))) : 0;
  const TextCache::Entry* e = texts_->get(op.text, pixelSize, op.bold, wrap, op.hAlign);
  if (!e) return;

  // The rectangle's own axes on screen (one screen pixel long).
  Vec2 ax = sw > 0 ? (c.tr - c.tl) / sw : Vec2{1, 0};
  // A box with no extent along an axis falls back to the screen's axis, which avoids dividing by
  // zero.
  Vec2 ay = sh > 0 ? (c.bl - c.tl) / sh : Vec2{0, 1};
  float ew = static_cast<float>(e->w), eh = static_cast<float>(e->h);
  // In a box 100 wide, text 60 wide starts at 20 when centred and 40 when right aligned; text 120
  // wide starts at -10 or -20 and spills out.
  float bx = op.hAlign == HAlign::Left ? 0 : op.hAlign == HAlign::Center ? (sw - ew) * 0.5f : sw - ew;
  float by = op.vAlign == VAlign::Top ? 0 : op.vAlign == VAlign::Middle ? (sh - eh) * 0.5f : sh - eh;
  Vec2 origin = c.tl + ax * bx + ay * by;
  bool upright = std::abs(ax.x - 1) < 1e-4f && std::abs(ax.y) < 1e-4f && std::abs(ay.y - 1) < 1e-4f &&
                 std::abs(ay.x) < 1e-4f;
  if (upright) origin = {std::round(origin.x), std::round(origin.y)};  // glyphs on whole pixels stay sharp
  Corners placed{origin, origin + ax * ew, origin + ax * ew + ay * eh, origin + ay * eh};
  if (offFrame(placed)) return;
  appendQuad(e->texture, placed, 0, 0, 1, 1, op.color);
  addBounds(placed);
}

// Groups at the same depth reuse one target, one after the other, so its old content has to be
// cleared by beginGroup. After a failure nothing is added to the pool, and the next group tries
// again.
SDL_Texture* Renderer::groupTexture(std::size_t depth) {
  while (groupPool_.size() <= depth) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, options_.width,
                                       options_.height);
    if (!t) {
      Log::warn(std::string("Render: mask group target failed: ") + SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(t, customBlend_ ? premultipliedOver() : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);  // copied 1:1
    groupPool_.push_back(t);
  }
  return groupPool_[depth];
}

void Renderer::beginGroup(const BeginMaskOp& op) {
  // Quads queued so far belong to the enclosing target.
  flush();
  auto group = std::make_unique<Group>();
  group->masks = op.masks;
  // Counts only groups that hold a texture, so that one which got none takes no place in the pool.
  std::size_t depth = 0;
  for (auto& g : groups_)
    if (g->texture) ++depth;
  group->texture = groupTexture(depth);
  // Pushed even without a texture, so that the matching endGroup closes this group and not the one
  // around it.
  groups_.push_back(std::move(group));
  if (SDL_Texture* t = groups_.back()->texture) {
    setTarget(t);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    // Clearing ignores the clip, so leftovers anywhere in a reused target are removed.
    SDL_RenderClear(renderer_);
  }
}

// The order matters: the content is flushed, the masks are erased while the group's texture is
// still SDL's target, and then the result is laid over the target outside. Once the group is
// popped, currentTarget() already names that outer target, though SDL has not been switched to it
// yet.
void Renderer::endGroup() {
  if (groups_.empty()) return;
  flush();
  std::unique_ptr<Group> g = std::move(groups_.back());
  groups_.pop_back();
  ++stats_.maskGroups;
  if (!g->texture) {
    // The content went straight to the outer target uncut, so all that is left is to pass its
    // bounds on.
    if (!groups_.empty()) groups_.back()->add(g->x0, g->y0, g->x1, g->y1);
    return;
  }

  // Cut the masks out of the group.
  if (masksUseCustomBlend()) {
    const SDL_BlendMode erase = eraseBlend();
    // Masks of one picture in a row (many bites) erase in one call: the blend
    // mode is switched once for the run, not once a mask.
    SDL_Texture* erasing = nullptr;
    SDL_BlendMode before = SDL_BLENDMODE_BLEND;
    auto endRun = [&] {
      if (!erasing) return;
      flush();  // SDL takes the blend mode when the draw is queued
      SDL_SetTextureBlendMode(erasing, before);
      erasing = nullptr;
    };
    for (const MaskShape& m : g->masks) {
      if (offFrame(m.corners)) continue;
      // Takes the sprite's own texture and not its atlas spot, so the changed blend mode can't
      // affect other pictures on a page.
      SDL_Texture* t = m.sprite ? m.sprite->texture(renderer_) : m.texture;
      if (!t) continue;
      float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
      if (!m.source.whole()) {
        int tw = 0, th = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
        if (tw <= 0 || th <= 0) continue;
        u0 = m.source.x / static_cast<float>(tw);
        v0 = m.source.y / static_cast<float>(th);
        u1 = (m.source.x + m.source.w) / static_cast<float>(tw);
        v1 = (m.source.y + m.source.h) / static_cast<float>(th);
      }
      if (t != erasing) {
        // The previous run must be sent and its texture restored before the saved mode is
        // overwritten.
        endRun();
        SDL_GetTextureBlendMode(t, &before);
        SDL_SetTextureBlendMode(t, erase);
        erasing = t;
      }
      // White at full alpha leaves the mask's own alpha in charge: a mask pixel of alpha 0.25
      // keeps three quarters of what lies under it.
      appendQuad(t, m.corners, u0, v0, u1, v1, Color{1, 1, 1, 1});
    }
    endRun();
  } else {
    // Write transparent black over the opaque parts of each mask: hard edges.
    // Textured with a white pixel that doesn't blend: the software renderer
    // turns untextured rectangles into fills that ignore the blend mode.
    Batch& b = *batch_;
    const SDL_Color none{0, 0, 0, 0};
    for (const MaskShape& m : g->masks) {
      if (offFrame(m.corners)) continue;
      float sx = 0, sy = 0, sw = 0, sh = 0;
      std::vector<PixelRect> whole;
      const std::vector<PixelRect>* rects = &whole;
      if (m.sprite && m.sprite->hasPixels()) {
        // Pixel data gives the picture's opaque rectangles; a bare texture has none, so its whole
        // area is cut.
        rects = &m.sprite->opaqueRects();
        sw = static_cast<float>(m.sprite->width());
        sh = static_cast<float>(m.sprite->height());
      } else if (m.texture) {
        int tw = 0, th = 0;
        SDL_QueryTexture(m.texture, nullptr, nullptr, &tw, &th);
        whole.push_back({0, 0, tw, th});
        sw = static_cast<float>(tw);
        sh = static_cast<float>(th);
      } else {
        continue;
      }
      if (!m.source.whole()) {
        sx = m.source.x;
        sy = m.source.y;
        sw = m.source.w;
        sh = m.source.h;
      }
      if (sw <= 0 || sh <= 0) continue;
      // The screen step for one picture pixel along each axis. A 64 pixel source drawn from x 100
      // to 228 has a step of 2, so picture pixel 10 lands at 120 when the source starts at 0.
      const Vec2 ox = (m.corners.tr - m.corners.tl) / sw, oy = (m.corners.bl - m.corners.tl) / sh;
      auto at = [&](float px, float py) {
        Vec2 p = m.corners.tl + ox * (px - sx) + oy * (py - sy);
        return SDL_FPoint{p.x, p.y};
      };
      // Turned, the rectangles' shared edges are diagonal and the software
      // rasteriser leaves specks along them: let them overlap by half a pixel.
      const bool turned = std::abs(ox.y) > 1e-4f || std::abs(oy.x) > 1e-4f;
      // Half a screen pixel expressed in picture pixels: with a step of 2 it is 0.25.
      const float ex = turned && ox.length() > 0 ? 0.5f / ox.length() : 0;
      const float ey = turned && oy.length() > 0 ? 0.5f / oy.length() : 0;
      for (const PixelRect& r : *rects) {
        float x0 = std::max(static_cast<float>(r.x), sx), y0 = std::max(static_cast<float>(r.y), sy);
        float x1 = std::min(static_cast<float>(r.x + r.w), sx + sw), y1 = std::min(static_cast<float>(r.y + r.h), sy + sh);
        // Checked before the overlap is added, or a rectangle outside the source could grow back
        // into view.
        if (x1 <= x0 || y1 <= y0) continue;
        x0 -= ex;
        x1 += ex;
        y0 -= ey;
        y1 += ey;
        int base = static_cast<int>(b.vertices.size());
        // The whole pixel over each rectangle: the software renderer copies
        // rectangles by their texture coordinates and skips empty ones.
        b.vertices.push_back({at(x0, y0), none, {0, 0}});
        b.vertices.push_back({at(x1, y0), none, {1, 0}});
        b.vertices.push_back({at(x1, y1), none, {1, 1}});
        b.vertices.push_back({at(x0, y1), none, {0, 1}});
        for (int i : {0, 1, 2, 0, 2, 3}) b.indices.push_back(base + i);
      }
    }
    // The batch was empty when the masks began and has taken only these vertices, so its texture
    // can be set directly.
    b.texture = eraser_;
    flush();
  }

  if (g->x1 < g->x0) {  // nothing was drawn in it
    setTarget(currentTarget());
    return;
  }
  // The part of the frame the group touched, a pixel of margin for smoothed edges.
  int ax0 = std::max(0, pixelFloor(g->x0) - 1);
  int ay0 = std::max(0, pixelFloor(g->y0) - 1);
  // Clamped to the frame, the size of the group's texture. Content from x 10.4 to 50.2 is copied
  // from 9 to 52.
  int ax1 = std::min(options_.width, pixelCeil(g->x1) + 1);
  int ay1 = std::min(options_.height, pixelCeil(g->y1) + 1);
  if (!clips_.empty()) {
    const Clip& c = clips_.back();
    ax0 = std::max(ax0, c.x);
    ay0 = std::max(ay0, c.y);
    ax1 = std::min(ax1, c.x + c.w);
    ay1 = std::min(ay1, c.y + c.h);
  }
  Clip area{ax0, ay0, ax1 - ax0, ay1 - ay0};
  if (!groups_.empty()) groups_.back()->add(g->x0, g->y0, g->x1, g->y1);
  if (area.w <= 0 || area.h <= 0) {
    // Even with nothing to copy, SDL must be taken off the group's texture, or later draws would
    // land in it.
    setTarget(currentTarget());
    return;
  }
  composite(g->texture, area);
}

// Expects the group's texture to be SDL's target still, because the readback reads from there.
void Renderer::composite(SDL_Texture* groupTexture, const Clip& area) {
  SDL_Rect rect{area.x, area.y, area.w, area.h};
  ++stats_.drawCalls;
  // Asks what the device can do, not how masks were erased: groupTexture chose the blend mode by
  // the same flag, and forcing geometry masks doesn't change it.
  if (customBlend_) {
    setTarget(currentTarget());
    SDL_RenderCopy(renderer_, groupTexture, &rect, &rect);
    return;
  }
  // Without custom blending SDL only lays straight (not premultiplied) colour
  // over, so turn the touched part back into straight colour first. Only the
  // software renderer comes here.
  std::vector<Uint32> px(static_cast<std::size_t>(rect.w) * static_cast<std::size_t>(rect.h));
  // Must come before setTarget, which would make this read the outer target instead.
  bool ok = SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_ARGB8888, px.data(), rect.w * 4) == 0;
  setTarget(currentTarget());
  if (!ok) {
    SDL_RenderCopy(renderer_, groupTexture, &rect, &rect);  // slightly dark edges beat a missing picture
    return;
  }
  for (Uint32& p : px) {
    Uint32 a = p >> 24;
    if (a == 0) {
      p = 0;
    } else if (a < 255) {
      // Divides by alpha with rounding: a channel of 64 at alpha 128 gives (16320 + 64) / 128 =
      // 128. The cap handles a channel that is larger than its alpha.
      auto un = [a](Uint32 c) { return std::min<Uint32>(255, (c * 255 + a / 2) / a); };
      p = (a << 24) | (un((p >> 16) & 0xff) << 16) | (un((p >> 8) & 0xff) << 8) | un(p & 0xff);
    }
  }
  // Made on first need at frame size and then kept, so later groups of any area can use it.
  if (!unpremultiplied_) {
    unpremultiplied_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                         options_.width, options_.height);
    if (unpremultiplied_) SDL_SetTextureBlendMode(unpremultiplied_, SDL_BLENDMODE_BLEND);
  }
  // Just the touched rectangle is written and then copied, so older pixels around it never show.
  if (!unpremultiplied_ || SDL_UpdateTexture(unpremultiplied_, &rect, px.data(), rect.w * 4) != 0) {
    SDL_RenderCopy(renderer_, groupTexture, &rect, &rect);
    return;
  }
  SDL_RenderCopy(renderer_, unpremultiplied_, &rect, &rect);
}

}  // namespace pf
