#pragma once
// Registers the snapshot component by name, for scene files and bound events.
namespace kitchen {

void registerSnapshotTypes();

}  // namespace kitchen
