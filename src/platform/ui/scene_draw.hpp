#pragma once
// Walks the loaded scene and the persistent objects in drawing order:
// depth first, children in sibling order (later ones on top). A sibling with a
// Mask cuts what its later siblings draw.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "platform/render/draw_list.hpp"
#include "platform/render/graphic.hpp"

namespace pf {

class Component;
class GameObject;

// Appends the whole frame (scene, then overlays) to list.
void drawScene(DrawList& list, int screenW, int screenH);
// The same, noting where each object's own ops start in the list (for the
// draw report): (first op, object), in list order; overlays are (first op, null).
void drawScene(DrawList& list, int screenW, int screenH, std::vector<std::pair<std::size_t, GameObject*>>& owners);

// Each drawable that can be hit, bottom to top, with its on-screen quad
// (what a scroll area clips away entirely is left out).
void forEachHitTarget(const std::function<void(GameObject&, Component&, const Corners&)>& fn);

// The top-most object whose drawable contains the top-left pixel point.
GameObject* hitTest(Vec2 px);

}  // namespace pf
