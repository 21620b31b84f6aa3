/*
 * Pairs four decoration classes with the names they are looked up by, after handing the snapshot
 * component over to its own function.
 */
#include "decoration/decoration_types.hpp"

#include "decoration/DecorationItem.hpp"
#include "decoration/DecorationSubItem.hpp"
#include "decoration/DressingScene.hpp"
#include "decoration/PanningTools.hpp"
#include "decoration/snapshot_types.hpp"
#include "platform/core/bind.hpp"

namespace kitchen {

void registerDecorationTypes() {
  // registerGameTypes has already made this call by then, so a full start-up registers
  // ScreenShotScript twice under the same name.
  registerSnapshotTypes();
  pf::registerType<PanningTools>("PanningTools");
  pf::registerType<DecorationSubItem>("DecorationSubItem");
  pf::registerType<DecorationItem>("DecorationItem");
  pf::registerType<DressingScene>("DressingScene");
}

}  // namespace kitchen
