/*
 * Registers just this station's own two types; interaction types are not registered from here.
 */
#include "stations/mixing_types.hpp"

#include "platform/core/bind.hpp"
#include "stations/FrameEvent.hpp"
#include "stations/MixingScene.hpp"

namespace kitchen {

void registerMixingTypes() {
  pf::registerType<FrameEvent>("FrameEvent");
  pf::registerType<MixingScene>("MixingScene");
}

}  // namespace kitchen
