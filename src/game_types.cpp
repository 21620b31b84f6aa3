#include "game_types.hpp"

namespace kitchen {

void registerGameTypes() {}

pf::GameHooks gameHooks() {
  pf::GameHooks h;
  h.registerTypes = registerGameTypes;
  return h;
}

}  // namespace kitchen
