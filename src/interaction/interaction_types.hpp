#pragma once
// Registers the interactive pieces (the item, the hint hand, the ambient
// behaviours and the playground's controller) by name, for scene files,
// named calls and named messages. Needs the UI and physics types, which it
// registers first if nobody has yet.
namespace kitchen {

void registerInteractionTypes();

}  // namespace kitchen
