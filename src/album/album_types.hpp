#pragma once

namespace kitchen {

void registerAlbumTypes();

}  // namespace kitchen
