#include "game_types.hpp"

#include "audio/audio_types.hpp"
#include "flow/flow_types.hpp"

namespace kitchen {

void registerGameTypes() {
  registerGameAudioTypes();
  registerFlowTypes();
}

pf::GameHooks gameHooks() {
  pf::GameHooks h;
  h.registerTypes = registerGameTypes;
  return h;
}

}  // namespace kitchen
