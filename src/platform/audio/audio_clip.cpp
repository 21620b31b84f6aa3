#include "platform/audio/audio_clip.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/audio/audio.hpp"
#include "platform/core/log.hpp"

namespace pf {
namespace {

std::uint32_t le32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }

bool readFile(const std::string& path, std::vector<unsigned char>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

void putLe32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

Mix_Chunk* chunkFrom(const std::vector<unsigned char>& file) {
  // Only WAV files reach the mixer: for anything else it tries its music
  // decoders (FLAC, MP3, MIDI...), and some of those leak on damaged input.
  if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0)
    return nullptr;
  const std::vector<unsigned char> bytes = wavSizedToFile(file);
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  // Closed here, not by the mixer: on some failures it forgets to close what
  // it was given.
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
  if (rw) SDL_RWclose(rw);
  // The mixer converts into a buffer sized for the widest step of the
  // conversion (four times a mono 16-bit file) and keeps all of it; the
  // samples need only alen bytes.
  if (chunk && chunk->allocated && chunk->abuf && chunk->alen > 0)
    if (void* fitted = SDL_realloc(chunk->abuf, chunk->alen)) chunk->abuf = static_cast<Uint8*>(fitted);
  return chunk;
}

// What the mixer holds, converted to the device's format.
double chunkSeconds(const Mix_Chunk* chunk) {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (!chunk || !Mix_QuerySpec(&frequency, &format, &channels)) return 0;
  const double bytesPerSecond = double(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
  return bytesPerSecond > 0 ? chunk->alen / bytesPerSecond : 0;
}

}  // namespace

std::optional<double> wavDuration(const std::vector<unsigned char>& b) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return std::nullopt;
  bool haveFmt = false;
  std::uint16_t format = 0, blockAlign = 0;
  std::uint32_t rate = 0, byteRate = 0;
  std::optional<std::uint32_t> factFrames;
  std::optional<std::uint64_t> dataBytes;
  std::size_t pos = 12;
  while (pos + 8 <= b.size()) {
    const unsigned char* id = b.data() + pos;
    const std::uint64_t size = le32(id + 4);
    const std::size_t body = pos + 8;
    const std::uint64_t available = b.size() - body;
    if (std::memcmp(id, "fmt ", 4) == 0) {
      if (size < 16 || available < 16) return std::nullopt;
      format = le16(id + 8);
      rate = le32(id + 12);
      byteRate = le32(id + 16);
      blockAlign = le16(id + 20);
      haveFmt = true;
    } else if (std::memcmp(id, "fact", 4) == 0 && size >= 4 && available >= 4) {
      factFrames = le32(id + 8);
    } else if (std::memcmp(id, "data", 4) == 0 && !dataBytes) {
      // Writers that stream leave the size open or too large: trust the file.
      dataBytes = std::min(size, available);
    }
    pos = body + std::size_t(size) + std::size_t(size & 1);  // chunks are padded to even sizes
  }
  if (!haveFmt || !dataBytes || rate == 0) return std::nullopt;
  // PCM, float, A-law, mu-law and the extensible wrapper: whole frames of blockAlign bytes.
  const bool framed = format == 1 || format == 3 || format == 6 || format == 7 || format == 0xFFFE;
  if (framed && blockAlign > 0) return double(*dataBytes / blockAlign) / rate;
  if (factFrames) return double(*factFrames) / rate;  // compressed: the header counts the frames
  if (byteRate > 0) return double(*dataBytes) / byteRate;
  return std::nullopt;
}

std::vector<unsigned char> wavSizedToFile(std::vector<unsigned char> b) {
  std::size_t pos = 0;
  if (b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0) {
    if (le32(b.data() + 4) > b.size() - 8) putLe32(b.data() + 4, static_cast<std::uint32_t>(b.size() - 8));
    pos = 12;
  } else if (b.size() >= 4 && std::memcmp(b.data(), "WAVE", 4) == 0) {
    pos = 4;  // the mixer takes a file without its RIFF head too
  } else {
    return b;
  }
  while (pos + 8 <= b.size()) {
    const std::uint64_t size = le32(b.data() + pos + 4);
    const std::size_t body = pos + 8;
    if (size > b.size() - body) {
      putLe32(b.data() + pos + 4, static_cast<std::uint32_t>(b.size() - body));
      break;
    }
    pos = body + std::size_t(size) + std::size_t(size & 1);
  }
  return b;
}

AudioClip::AudioClip(Private, std::string name, std::string filePath, double duration)
    : name_(std::move(name)), filePath_(std::move(filePath)), duration_(duration) {}

AudioClip::~AudioClip() { releaseChunk(); }

std::shared_ptr<AudioClip> AudioClip::load(const std::string& resourcePath, const std::string& filePath) {
  return finish(read(resourcePath, filePath));
}

AudioClipRead AudioClip::read(const std::string& resourcePath, const std::string& filePath) {
  AudioClipRead r;
  r.name = resourcePath;
  r.file = filePath;
  std::vector<unsigned char> bytes;
  if (!readFile(filePath, bytes)) return r;
  r.readable = true;
  r.seconds = wavDuration(bytes);
  r.forDevice = Audio::deviceOpen();
  if (r.forDevice) {
    r.chunk = chunkFrom(bytes);
    if (!r.chunk) r.mixerError = Mix_GetError();  // SDL keeps errors per thread
  }
  if (!r.seconds && r.chunk) r.seconds = chunkSeconds(r.chunk);
  return r;
}

void AudioClip::discard(AudioClipRead& r) {
  if (r.chunk) Mix_FreeChunk(r.chunk);
  r.chunk = nullptr;
}

std::shared_ptr<AudioClip> AudioClip::finish(AudioClipRead&& r) {
  if (!r.readable) {
    Log::warn("Audio: cannot read the sound " + r.name + " (" + r.file + ")");
    return nullptr;
  }
  if (!r.seconds) {
    discard(r);
    Log::warn("Audio: the sound " + r.name + " (" + r.file + ") is not a WAV file");
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>(Private{}, r.name, r.file, *r.seconds);
  if (r.forDevice && !Audio::deviceOpen()) discard(r);  // the device closed meanwhile
  if (Audio::deviceOpen()) {
    if (r.forDevice) {
      clip->chunkTried_ = true;
      if (r.chunk) {
        clip->chunk_ = r.chunk;
        r.chunk = nullptr;
        Audio::chunkLoaded(clip.get());
      } else {
        Log::warn("Audio: the mixer cannot play " + r.name + ": " + r.mixerError);
      }
    }
    // Read with no device open: the samples are loaded on first use.
  }
  return clip;
}

Mix_Chunk* AudioClip::chunk() const {
  if (chunk_ || chunkTried_ || !Audio::deviceOpen()) return chunk_;
  chunkTried_ = true;
  std::vector<unsigned char> bytes;
  if (readFile(filePath_, bytes)) chunk_ = chunkFrom(bytes);
  if (chunk_)
    Audio::chunkLoaded(this);
  else
    Log::warn("Audio: the mixer cannot play " + name_ + " (" + filePath_ + ")");
  return chunk_;
}

void AudioClip::releaseChunk() const {
  if (chunk_) {
    Audio::chunkFreed(this);
    Mix_FreeChunk(chunk_);
  }
  chunk_ = nullptr;
  chunkTried_ = false;
}

}  // namespace pf
