#pragma once
// Reading UI values from scene files: bound events and alignments. Include
// this (it pulls in the JSON library) only in .cpp files that define a Bind.
//
//   "onClick": [{"target": "Canvas/SceneManager", "component": "MainMenuScene", "method": "PlayClicked"},
//               {"target": "Sfx", "component": "Sfx", "method": "PlayButtonSound", "arg": "Rate"}]
//
// "arg" is a number, a text, true/false or {"object": "path/in/scene"}.
#include "platform/core/bind.hpp"
#include "platform/ui/bound_event.hpp"
#include "platform/ui/text_anchor.hpp"

namespace pf {

// Targets and object arguments resolve once the whole file is built, so a
// wrong path fails the load naming the file, the object and the field.
template <>
struct FieldTraits<BoundEvent, void> {
  static void read(const json& j, LoadContext& ctx, BoundEvent& out);
};

// "MiddleCenter" (or its number, 0 = UpperLeft .. 8 = LowerRight).
TextAnchor readTextAnchor(const json& j, LoadContext& ctx);

}  // namespace pf
