// sfxsynth: synthesises the game's sounds into 16-bit PCM mono WAV at 44100 Hz.
//
//   sfxsynth NAME OUT.wav      one sound
//   sfxsynth --list            the names it knows
//
// Output is deterministic: each sound draws from a random source seeded by its name.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "sounds.hpp"

namespace sfx {

namespace {

// One synthesisable sound. The name is both the command-line key and the random seed, so renaming
// an entry changes how a sound that draws random numbers comes out.
struct Entry {
  const char* name;
  Buffer (*make)(Random&);
  double peakDb;  // effects about -3 dBFS; long beds and music lower
  bool loop;      // loops get no edge fades (they are seamless already)
};

const Entry kSounds[] = {
    {"button", button, -3, false},     {"itempick", itempick, -3, false}, {"itemdrop", itemdrop, -3, false},
    {"bounce", bounce, -3, false},     {"blink", blink, -4, false},       {"camera", camera, -3, false},
    {"applause", applause, -4, false}, {"pour", pour, -4, false},         {"flour", flour, -4, false},
    {"sugar", sugar, -5, false},       {"salt", salt, -5, false},         {"milk", milk, -4, false},
    {"egg", egg, -3, false},           {"butter", butter, -3, false},     {"chips", chips, -4, false},
    {"mixing", mixing, -6, true},      {"rolling", rolling, -6, true},    {"cutter", cutter, -3, false},
    {"itemin", itemin, -5, false},     {"itemout", itemout, -5, false},   {"whoosh", whoosh, -4, false},
    {"ding", ding, -3, false},         {"chime", chime, -4, false},       {"oven", oven, -10, false},
    {"bite", bite, -3, false},         {"undo", undo, -3, false},         {"pop", pop, -3, false},
    {"knob", knob, -3, false},         {"lidopen", lidopen, -4, false},   {"lidclose", lidclose, -3, false},
    {"music", music, -9, true},
};

// Writes the low byte first, as WAV requires, whatever the byte order of the host.
void put16(std::ofstream& o, uint16_t v) {
  char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
  o.write(b, 2);
}
void put32(std::ofstream& o, uint32_t v) {
  for (int i = 0; i < 4; ++i) o.put(static_cast<char>((v >> (8 * i)) & 0xff));
}

}  // namespace

bool writeWav(const std::string& path, const Buffer& b) {
  std::ofstream o(path, std::ios::binary | std::ios::trunc);
  if (!o) return false;
  uint32_t dataBytes = static_cast<uint32_t>(b.size() * 2);
  o.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36, plus the samples.
  put32(o, 36 + dataBytes);
  o.write("WAVE", 4);
  o.write("fmt ", 4);
  put32(o, 16);
  put16(o, 1);  // PCM
  put16(o, 1);  // mono
  put32(o, kRate);
  // Bytes per second: 44100 samples of 2 bytes give 88200.
  put32(o, kRate * 2);
  put16(o, 2);
  put16(o, 16);
  o.write("data", 4);
  put32(o, dataBytes);
  for (double v : b) {
    // A peak of -3 dB is about 0.708, which becomes 23197; a value of 1.0 would give 32767 and is
    // held at 32766.
    long s = std::lround(v * 32767.0);
    if (s > 32766) s = 32766;  // never full scale
    if (s < -32766) s = -32766;
    put16(o, static_cast<uint16_t>(static_cast<int16_t>(s)));
  }
  return static_cast<bool>(o);
}

}  // namespace sfx

int main(int argc, char** argv) {
  using namespace sfx;
  if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
    for (const Entry& e : kSounds) std::cout << e.name << "\n";
    return 0;
  }
  if (argc != 3) {
    std::cerr << "usage: sfxsynth NAME OUT.wav | sfxsynth --list\n";
    return 2;
  }
  for (const Entry& e : kSounds) {
    if (std::strcmp(e.name, argv[1]) != 0) continue;
    Random r(e.name);
    Buffer b;
    // music() throws when its note text is malformed or does not add up to 16 bars.
    try {
      b = e.make(r);
    } catch (const std::exception& ex) {
      std::cerr << "sfxsynth: " << e.name << ": " << ex.what() << "\n";
      return 1;
    }
    // normalise() leaves a silent buffer as it is, so silence has to be caught here or it would be
    // written out as a sound.
    if (b.empty() || peak(b) <= 0) {
      std::cerr << "sfxsynth: " << e.name << " came out silent\n";
      return 1;
    }
    // Fading comes before normalising, so the peak is measured on the samples that are written. On
    // a loop the fades would make a dip at the join.
    if (!e.loop) edgeFades(b);
    normalise(b, e.peakDb);
    std::filesystem::path out = argv[2];
    if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path());
    // The sound goes to a neighbouring file first and is renamed when complete, so a failed write
    // leaves an existing output untouched.
    std::string tmp = out.string() + ".tmp";
    if (!writeWav(tmp, b)) {
      std::cerr << "sfxsynth: cannot write " << tmp << "\n";
      return 1;
    }
    std::filesystem::rename(tmp, out);
    return 0;
  }
  std::cerr << "sfxsynth: unknown sound " << argv[1] << "\n";
  return 1;
}
