/*
 * Makes Sfx known to the engine under its name.
 */
#include "audio/audio_types.hpp"

#include "audio/Sfx.hpp"
#include "platform/core/bind.hpp"

namespace kitchen {

void registerGameAudioTypes() {
  pf::registerType<Sfx>("Sfx");
}

}  // namespace kitchen
