#pragma once
// Registers the UI toolkit's component types (images, masks, cameras,
// buttons, texts, layout groups, input fields, event triggers) by name, for
// scene files and bound calls. Call once at start-up, before game types that
// build on them.
namespace pf {

void registerUiTypes();

}  // namespace pf
