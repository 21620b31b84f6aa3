/*
 * Enters nine component classes in the platform's type registry, each under its own class name. It
 * has to run before anything looks one of them up by name, and a changed string here must be
 * changed wherever that name is used, such as in scene files.
 */
#include "interaction/interaction_types.hpp"

#include "interaction/Beans.hpp"
#include "interaction/CircleEdgeCollider2D.hpp"
#include "interaction/Help.hpp"
#include "interaction/Item.hpp"
#include "interaction/PlaygroundScene.hpp"
#include "interaction/ScrollButton.hpp"
#include "interaction/SmokeAnimationScript.hpp"
#include "interaction/SplineMoveScript.hpp"
#include "interaction/Wiggle.hpp"
#include "platform/core/bind.hpp"

namespace kitchen {

void registerInteractionTypes() {
  // ScrollButton takes Button's fields: the engine's types come first.
  pf::registerType<Item>("Item");
  pf::registerType<Help>("Help");
  pf::registerType<Wiggle>("Wiggle");
  pf::registerType<ScrollButton>("ScrollButton");
  pf::registerType<SmokeAnimationScript>("SmokeAnimationScript");
  pf::registerType<SplineMoveScript>("SplineMoveScript");
  pf::registerType<Beans>("Beans");
  pf::registerType<CircleEdgeCollider2D>("CircleEdgeCollider2D");
  pf::registerType<PlaygroundScene>("PlaygroundScene");
}

}  // namespace kitchen
