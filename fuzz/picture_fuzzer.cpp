// The picture loader: the input is a picture file in the assets (PNG or SVG,
// what the game ships), loaded as a sprite the way a scene's field loads one.
#include <cstring>

#include "platform/render/sprite.hpp"
#include "support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::engine();
  static const auto root = fuzz::scratch() / "pictures";
  static const bool added = (pf::Resources::addRoot(root.string(), true), true);
  (void)added;
  static const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  const bool isPng = size >= 8 && std::memcmp(data, png, 8) == 0;
  // Sizes past the cap, negative ones and damaged <svg> roots are the
  // loader's to refuse before the library decodes them: all go in.
  std::filesystem::remove_all(root / "Fuzz");
  fuzz::writeFile(root / "Fuzz" / (isPng ? "picture.png" : "picture.svg"), data, size);
  pf::Resources::clearCache();
  if (auto sprite = pf::Resources::sprite("Fuzz/picture")) {
    (void)sprite->width();
  }
  pf::Resources::clearCache();
  return 0;
}
