#include "audio/audio_types.hpp"

#include "audio/Sfx.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/bind.hpp"

namespace kitchen {

void registerGameAudioTypes() {
  pf::registerAudioTypes();  // the channels Sfx adds are AudioSources
  pf::registerType<Sfx>("Sfx");
}

}  // namespace kitchen
