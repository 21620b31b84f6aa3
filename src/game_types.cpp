#include "game_types.hpp"

#include "ads/ads_types.hpp"
#include "android/android_types.hpp"
#include "audio/audio_types.hpp"
#include "decoration/snapshot_types.hpp"
#include "flow/flow_types.hpp"
#include "interaction/interaction_types.hpp"
#include "shell/layout_types.hpp"
#include "shell/shell_types.hpp"

namespace kitchen {

void registerGameTypes() {
  registerGameAudioTypes();
  registerAndroidTypes();
  registerAdsTypes();
  registerSnapshotTypes();
  registerShellTypes();
  registerFlowTypes();
  registerInteractionTypes();
  registerShellLayoutTypes();
}

pf::GameHooks gameHooks() {
  pf::GameHooks h;
  h.app.name = "cookie-kitchen";
  h.app.title = "Christmas Cookie Kitchen";
  h.registerTypes = registerGameTypes;
  return h;
}

}  // namespace kitchen
