/*
 * Reads the positions of the path's children once, at start, and hands them to a single spline
 * tween, so moving a child later does not bend the path. A null path counts as zero points and
 * ends in the same warning.
 */
#include "interaction/SplineMoveScript.hpp"

#include <vector>

#include "platform/core/bind.hpp"
#include "platform/core/log.hpp"
#include "platform/tween/tween.hpp"

namespace kitchen {

void SplineMoveScript::Bind(pf::TypeBuilder<SplineMoveScript>& b) { b.field("cubes", &SplineMoveScript::cubes); }

void SplineMoveScript::start() {
  pf::GameObject* path = cubes.get();
  std::vector<pf::Vec3> points;
  if (path)
    for (auto& child : path->children()) points.push_back(child->position());
  if (points.size() < 4) {
    pf::Log::warn("SplineMoveScript on " + gameObject()->path() + ": a path needs four or more points, found " +
                  std::to_string(points.size()));
    return;
  }
  pf::tween::spline(gameObject(), std::move(points), 6.0f).speed(5.0f).delay(1.0f).ease(pf::Ease::InSine);
}

}  // namespace kitchen
