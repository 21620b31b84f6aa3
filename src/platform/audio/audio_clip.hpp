#pragma once
// A sound from the assets: its resource path, its length and, while a sound
// device is open, the mixer's samples. Without a device a clip still knows its
// length, so a silent game (and a test) keeps the same timing as a loud one.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/field_reader.hpp"

struct Mix_Chunk;

namespace pf {

// Length in seconds of the sound in a RIFF/WAVE file, from its header alone;
// nothing when the bytes are not a WAV file we understand.
std::optional<double> wavDuration(const std::vector<unsigned char>& bytes);

// The bytes as the mixer gets them: a WAV file whose sizes claim more than
// it holds (a streaming writer's, or a damaged one) says what it holds, so the
// mixer never sets aside room for gigabytes that are not there. Anything else
// is passed unchanged.
std::vector<unsigned char> wavSizedToFile(std::vector<unsigned char> bytes);

// A sound file read and converted for the mixer, not yet a clip (AudioClip::read).
struct AudioClipRead {
  std::string name, file;
  bool readable = false;
  std::optional<double> seconds;
  Mix_Chunk* chunk = nullptr;
  bool forDevice = false;  // a device was open when it was read
  std::string mixerError;
};

class AudioClip {
  struct Private {};

 public:
  // Reads filePath and names the clip resourcePath. Null, with a warning in the
  // log, when the file cannot be read or holds no sound we can time or play.
  static std::shared_ptr<AudioClip> load(const std::string& resourcePath, const std::string& filePath);

  // load() in two halves, so the slow one (reading the file and converting
  // it for the mixer) can run on a worker thread while the game plays on:
  // read() touches no engine state; finish() is for the main thread.
  static AudioClipRead read(const std::string& resourcePath, const std::string& filePath);
  // Logs what read() found wrong; null then.
  static std::shared_ptr<AudioClip> finish(AudioClipRead&& r);
  static void discard(AudioClipRead& r);  // one finish() will not be given

  AudioClip(Private, std::string name, std::string filePath, double duration);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }  // the resource path
  double duration() const { return duration_; }      // seconds
  // The mixer's samples: loaded on first use while a device is open (a clip
  // loaded before the device opened gets them then); null without a device.
  Mix_Chunk* chunk() const;

 private:
  friend class Audio;
  void releaseChunk() const;  // the device is closing

  std::string name_;
  std::string filePath_;
  double duration_ = 0;
  mutable Mix_Chunk* chunk_ = nullptr;
  mutable bool chunkTried_ = false;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// A sound field in a scene file: its resource path ("Sounds/..."), or null for
// none. Read through the resources (services/resource_fields.cpp).
template <>
struct FieldTraits<std::shared_ptr<AudioClip>> {
  static void read(const nlohmann::json& j, LoadContext& ctx, std::shared_ptr<AudioClip>& out);
};
template <>
struct FieldTraits<std::shared_ptr<const AudioClip>> {
  static void read(const nlohmann::json& j, LoadContext& ctx, std::shared_ptr<const AudioClip>& out) {
    std::shared_ptr<AudioClip> c;
    FieldTraits<std::shared_ptr<AudioClip>>::read(j, ctx, c);
    out = c;
  }
};

}  // namespace pf
