// The sound loader: the input is a sound file in the assets, loaded as a
// scene's sound field loads one, with the (dummy) device open so the mixer
// decodes it too, then played for a moment.
#include "platform/audio/audio.hpp"
#include "platform/audio/audio_channel.hpp"
#include "platform/audio/audio_clip.hpp"
#include "support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::engine();
  static const bool opened = (pf::Audio::init(true), true);
  (void)opened;
  static const auto root = fuzz::scratch() / "sounds";
  static const bool added = (pf::Resources::addRoot(root.string(), true), true);
  (void)added;
  fuzz::writeFile(root / "Fuzz" / "sound.wav", data, size);
  pf::Resources::clearCache();
  pf::wavDuration(std::vector<unsigned char>(data, data + size));
  if (auto clip = pf::Resources::clip("Fuzz/sound")) {
    pf::AudioChannel channel("fuzz");
    channel.setClip(clip);
    channel.play();
    pf::Audio::update(0.05);
    channel.stop();
  }
  pf::Resources::clearCache();
  return 0;
}
