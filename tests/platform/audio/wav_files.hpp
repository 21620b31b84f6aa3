#pragma once
// Tiny WAV files written by the audio tests, and a temporary folder for them.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace wavtest {

using Bytes = std::vector<unsigned char>;

inline void put16(Bytes& b, std::uint32_t v) {
  b.push_back(std::uint8_t(v));
  b.push_back(std::uint8_t(v >> 8));
}
inline void put32(Bytes& b, std::uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
inline void putId(Bytes& b, const char* id) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(id[i]));
}

// One chunk; `declared` overrides the size field (a writer that lied or streamed).
inline Bytes chunk(const char* id, const Bytes& body, std::int64_t declared = -1) {
  Bytes b;
  putId(b, id);
  put32(b, declared >= 0 ? std::uint32_t(declared) : std::uint32_t(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() % 2) b.push_back(0);
  return b;
}

inline Bytes fmt(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                 std::uint32_t byteRate = 0, std::uint16_t blockAlign = 0) {
  if (!blockAlign) blockAlign = std::uint16_t(channels * bits / 8);
  if (!byteRate) byteRate = rate * blockAlign;
  Bytes b;
  put16(b, format);
  put16(b, channels);
  put32(b, rate);
  put32(b, byteRate);
  put16(b, blockAlign);
  put16(b, bits);
  return chunk("fmt ", b);
}

inline Bytes riff(const std::vector<Bytes>& chunks) {
  Bytes body;
  putId(body, "WAVE");
  for (auto& c : chunks) body.insert(body.end(), c.begin(), c.end());
  Bytes b;
  putId(b, "RIFF");
  put32(b, std::uint32_t(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

// A quiet 8-bit mono tone at 8 kHz of the given length: small, and the mixer plays it.
inline Bytes tone(double seconds) {
  const std::uint32_t rate = 8000;
  Bytes samples(std::size_t(seconds * rate + 0.5));
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = std::uint8_t(128 + ((i / 10) % 2 ? 8 : -8));
  return riff({fmt(1, 1, rate, 8), chunk("data", samples)});
}

inline void write(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A folder of its own for one test, removed with it.
class TempDir {
 public:
  explicit TempDir(const std::string& tag)
      : path_(std::filesystem::temp_directory_path() /
              ("kitchen-audio-" + std::to_string(::getpid()) + "-" + tag)) {
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string file(const std::string& name, const Bytes& bytes) const {
    write(path_ / name, bytes);
    return (path_ / name).string();
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace wavtest
