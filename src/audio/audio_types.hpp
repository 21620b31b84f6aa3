#pragma once
// Registers the audio manager Sfx by name, for scene files and calls by name.
namespace kitchen {

void registerGameAudioTypes();

}  // namespace kitchen
