/*
 * Ties the name "ScreenShotScript" to its class, apart from the other decoration types.
 */
#include "decoration/snapshot_types.hpp"

#include "decoration/ScreenShotScript.hpp"
#include "platform/core/bind.hpp"

namespace kitchen {

void registerSnapshotTypes() { pf::registerType<ScreenShotScript>("ScreenShotScript"); }

}  // namespace kitchen
