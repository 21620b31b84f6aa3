/*
 * Hands the engine what it needs from this game: gameHooks fills in the app's names and three
 * callbacks, one of which is registerGameTypes. Building the struct registers nothing; that
 * happens when the callback is run.
 */
#include "game_types.hpp"

#include <memory>

#include "ads/ads_types.hpp"
#include "album/album_types.hpp"
#include "autoplay/AutoPlayer.hpp"
#include "android/android_types.hpp"
#include "audio/audio_types.hpp"
#include "decoration/decoration_types.hpp"
#include "decoration/snapshot_types.hpp"
#include "flow/flow_types.hpp"
#include "interaction/interaction_types.hpp"
#include "decoration/ScreenShotScript.hpp"
#include "platform/services/storage.hpp"
#include "shell/layout_types.hpp"
#include "shell/shell_types.hpp"
#include "stations/mixing_types.hpp"
#include "stations/baking_types.hpp"
#include "stations/rolling_types.hpp"
#include "stations/dough_types.hpp"

namespace kitchen {

// A component left out of these functions has no registered name for a scene file to use, so a new
// folder of types needs its call here.
void registerGameTypes() {
  registerGameAudioTypes();
  registerAndroidTypes();
  registerAdsTypes();
  registerSnapshotTypes();
  registerDecorationTypes();
  registerShellTypes();
  registerFlowTypes();
  registerInteractionTypes();
  registerShellLayoutTypes();
  registerMixingTypes();
  registerBakingTypes();
  registerRollingTypes();
  registerDoughTypes();
  registerAlbumTypes();
}

pf::GameHooks gameHooks() {
  pf::GameHooks h;
  h.app.name = "cookie-kitchen";
  h.app.title = "Christmas Cookie Kitchen";
  h.registerTypes = registerGameTypes;
  // Done before the first scene, so no snapshot of this run can be half saved when leftovers are
  // removed from its folder.
  h.beforeFirstScene = [](pf::Engine&) { pf::Storage::removeStaleTemporaries(ScreenShotScript::kFolder); };
  // The caller becomes the sole owner of the player.
  h.makeAutoplayer = [](pf::Engine& engine, const pf::AutoplayOptions& options) -> std::unique_ptr<pf::Autoplayer> {
    return std::make_unique<AutoPlayer>(engine, options);
  };
  return h;
}

}  // namespace kitchen
