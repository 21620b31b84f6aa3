/*
 * Makes AlbumScene known to the engine under its name.
 */
#include "album/album_types.hpp"

#include "album/AlbumScene.hpp"
#include "platform/core/bind.hpp"

namespace kitchen {

void registerAlbumTypes() { pf::registerType<AlbumScene>("AlbumScene"); }

}  // namespace kitchen
