#include "platform/render/occlusion.hpp"

#include <algorithm>
#include <cmath>

namespace pf {
namespace {

// A box of whole pixels, x0 <= x < x1 and y0 <= y < y1.
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  bool holds(const Box& b) const { return b.x0 >= x0 && b.y0 >= y0 && b.x1 <= x1 && b.y1 <= y1; }
  long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
  Box cut(const Box& b) const { return {std::max(x0, b.x0), std::max(y0, b.y0), std::min(x1, b.x1), std::min(y1, b.y1)}; }
};

// As the renderer rounds clips: far-off values must not overflow an int.
int floorPx(float v) { return static_cast<int>(std::floor(std::clamp(v, -1e6f, 1e6f))); }
int ceilPx(float v) { return static_cast<int>(std::ceil(std::clamp(v, -1e6f, 1e6f))); }

bool finite(const Corners& c) {
  return std::isfinite(c.tl.x) && std::isfinite(c.tl.y) && std::isfinite(c.tr.x) && std::isfinite(c.tr.y) &&
         std::isfinite(c.br.x) && std::isfinite(c.br.y) && std::isfinite(c.bl.x) && std::isfinite(c.bl.y);
}

// Every pixel the quad can touch: a pixel is drawn when its centre is
// inside, so at most those the bounds reach into.
Box outerBox(const Corners& c) {
  float x0, y0, x1, y1;
  c.bounds(x0, y0, x1, y1);
  return {floorPx(x0), floorPx(y0), ceilPx(x1), ceilPx(y1)};
}

// The corners sit on the corners of their bounds: upright, or turned by a
// quarter, or mirrored.
bool upright(const Corners& c) {
  float x0, y0, x1, y1;
  c.bounds(x0, y0, x1, y1);
  constexpr float e = 1e-3f;
  auto onCorner = [&](Vec2 p) {
    return (std::abs(p.x - x0) < e || std::abs(p.x - x1) < e) && (std::abs(p.y - y0) < e || std::abs(p.y - y1) < e);
  };
  // Two opposite corners on opposite box corners, and the other two too.
  return onCorner(c.tl) && onCorner(c.tr) && onCorner(c.br) && onCorner(c.bl) &&
         std::abs(c.tl.x - c.br.x) > e && std::abs(c.tl.y - c.br.y) > e && std::abs(c.tr.x - c.bl.x) > e &&
         std::abs(c.tr.y - c.bl.y) > e;
}

// The pixels an upright quad surely paints: those whose centre lies inside it
// by at least half a pixel.
Box innerBox(const Corners& c) {
  float x0, y0, x1, y1;
  c.bounds(x0, y0, x1, y1);
  return {ceilPx(x0), ceilPx(y0), floorPx(x1), floorPx(y1)};
}

bool fullAlpha(const Color& c) { return std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255.0f) == 255; }

// The few largest opaque boxes seen so far (later in the list than the op
// being looked at). Beyond that, more boxes cost more than they save.
constexpr std::size_t kMaxCovers = 8;

}  // namespace

bool paintsOpaque(const QuadOp& op) {
  if (!op.sprite || !op.sprite->opaque() || !fullAlpha(op.color) || !finite(op.corners) || !upright(op.corners))
    return false;
  if (op.source.whole()) return true;
  // A part must stay inside the picture: a shared texture page holds other
  // pictures beside it.
  return op.source.x >= 0 && op.source.y >= 0 && op.source.x + op.source.w <= static_cast<float>(op.sprite->width()) &&
         op.source.y + op.source.h <= static_cast<float>(op.sprite->height());
}

std::vector<char> hiddenOps(const DrawList& list, int frameW, int frameH) {
  const std::vector<DrawOp>& ops = list.ops();
  const std::size_t n = ops.size();
  std::vector<char> hidden(n, 0);
  const Box frame{0, 0, std::max(0, frameW), std::max(0, frameH)};

  // Forward: the clip each op is drawn under, and the group ends that match
  // their begins. A list with unmatched groups is drawn as it is.
  std::vector<Box> clip(n, frame);
  std::vector<std::size_t> matching(n, n);
  {
    std::vector<Box> clips{frame};
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < n; ++i) {
      clip[i] = clips.back();
      if (const auto* p = std::get_if<PushClipOp>(&ops[i])) {
        Box b{floorPx(p->x), floorPx(p->y), ceilPx(p->x + p->w), ceilPx(p->y + p->h)};
        clips.push_back(b.cut(clips.back()));
      } else if (std::holds_alternative<PopClipOp>(ops[i])) {
        if (clips.size() > 1) clips.pop_back();
      } else if (std::holds_alternative<BeginMaskOp>(ops[i])) {
        open.push_back(i);
      } else if (std::holds_alternative<EndMaskOp>(ops[i])) {
        if (open.empty()) return hidden;
        matching[open.back()] = i;
        matching[i] = open.back();
        open.pop_back();
      }
    }
    if (!open.empty()) return hidden;
  }

  // Backward: keep the opaque boxes drawn after the op; an op inside one of
  // them is hidden. A box painted inside a mask group hides only the group's
  // own earlier ops, since the group's masks may cut holes in it.
  std::vector<Box> covers;
  struct Group {
    std::size_t coversBefore;
    bool shows = false;
  };
  std::vector<Group> groups;
  auto shown = [&] {
    if (!groups.empty()) groups.back().shows = true;
  };
  // Covers made inside open groups sit at the end of the list, so leaving a
  // group trims them off; only with no group open may a cover be replaced.
  auto addCover = [&](Box b) {
    if (b.empty()) return;
    for (const Box& c : covers)
      if (c.holds(b)) return;
    if (covers.size() < kMaxCovers) {
      covers.push_back(b);
      return;
    }
    if (!groups.empty()) return;
    auto smallest = std::min_element(covers.begin(), covers.end(),
                                     [](const Box& a, const Box& c) { return a.area() < c.area(); });
    if (smallest->area() < b.area()) *smallest = b;
  };
  auto coveredBox = [&](const Box& b) {
    if (b.empty()) return true;
    for (const Box& c : covers)
      if (c.holds(b)) return true;
    return false;
  };

  for (std::size_t k = n; k-- > 0;) {
    const DrawOp& op = ops[k];
    const Box& cl = clip[k];
    if (std::holds_alternative<EndMaskOp>(op)) {
      groups.push_back({covers.size()});
      continue;
    }
    if (std::holds_alternative<BeginMaskOp>(op)) {
      Group g = groups.back();
      groups.pop_back();
      covers.resize(std::min(covers.size(), g.coversBefore));
      if (!g.shows) {
        hidden[k] = 1;
        hidden[matching[k]] = 1;
      } else {
        shown();
      }
      continue;
    }
    if (const auto* q = std::get_if<QuadOp>(&op)) {
      if (q->color.a <= 0 || !finite(q->corners) || coveredBox(outerBox(q->corners).cut(cl))) {
        hidden[k] = 1;
        continue;
      }
      shown();
      if (paintsOpaque(*q)) addCover(innerBox(q->corners).cut(cl));
      continue;
    }
    if (const auto* s = std::get_if<SolidOp>(&op)) {
      if (s->color.a <= 0 || !finite(s->corners) || coveredBox(outerBox(s->corners).cut(cl))) {
        hidden[k] = 1;
        continue;
      }
      shown();
      if (fullAlpha(s->color) && upright(s->corners)) addCover(innerBox(s->corners).cut(cl));
      continue;
    }
    if (const auto* t = std::get_if<TextOp>(&op)) {
      // Where the text lands depends on its laid-out size: only a cover over
      // its whole clip surely hides it.
      if (t->text.empty() || t->color.a <= 0 || coveredBox(cl)) {
        hidden[k] = 1;
        continue;
      }
      shown();
      continue;
    }
    // Clips cost nothing to keep.
  }
  return hidden;
}

}  // namespace pf
