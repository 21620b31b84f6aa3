// The background music: the chorus of "Jingle Bells" (James Lord Pierpont,
// 1857, public domain), melody and harmony written out here note by note,
// played by a soft bell-piano over an oom-pah bass, chords and quiet sleigh
// bells. The loop is exactly 16 bars; every note that rings past the end is
// wrapped round to the start, and the reverb is run round the loop twice, so
// the loop is seamless.
#include <array>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "sounds.hpp"

namespace sfx {

namespace {

constexpr double kBpm = 112;
constexpr double kBeat = 60.0 / kBpm;
constexpr int kBars = 16;

// Note name ("C5", "F#3", "Bb4") to frequency, A4 = 440 Hz.
double noteFreq(const std::string& n) {
  static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (n.size() < 2 || n[0] < 'A' || n[0] > 'G') throw std::runtime_error("bad note " + n);
  int s = semis[n[0] - 'A'];
  size_t i = 1;
  if (n[i] == '#') s += 1, ++i;
  else if (n[i] == 'b') s -= 1, ++i;
  int octave = std::stoi(n.substr(i));
  int midi = 12 * (octave + 1) + s;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

struct Note {
  double beat, len, freq;
};

// "E5/1 E5/1 E5/2 | ..." : pitch/length in beats, "R" is a rest, "|" a bar line (ignored).
std::vector<Note> parse(const std::string& text) {
  std::vector<Note> out;
  std::istringstream in(text);
  std::string tok;
  double beat = 0;
  while (in >> tok) {
    if (tok == "|") continue;
    auto slash = tok.find('/');
    std::string pitch = tok.substr(0, slash);
    double len = std::stod(tok.substr(slash + 1));
    if (pitch != "R") out.push_back({beat, len, noteFreq(pitch)});
    beat += len;
  }
  if (std::fabs(beat - 4 * kBars) > 1e-9) throw std::runtime_error("melody is not 16 bars");
  return out;
}

const char* kMelody =
    "E5/1 E5/1 E5/2 | E5/1 E5/1 E5/2 | E5/1 G5/1 C5/1.5 D5/0.5 | E5/4 | "
    "F5/1 F5/1 F5/1.5 F5/0.5 | F5/1 E5/1 E5/1 E5/0.5 E5/0.5 | E5/1 D5/1 D5/1 E5/1 | D5/2 G5/2 | "
    "E5/1 E5/1 E5/2 | E5/1 E5/1 E5/2 | E5/1 G5/1 C5/1.5 D5/0.5 | E5/4 | "
    "F5/1 F5/1 F5/1.5 F5/0.5 | F5/1 E5/1 E5/1 E5/0.5 E5/0.5 | G5/1 G5/1 F5/1 D5/1 | C5/4";

// One chord per bar: bass root, bass fifth, and the chord's upper notes.
struct Chord {
  const char* root;
  const char* fifth;
  std::array<const char*, 3> upper;
};
const Chord kC{"C3", "G2", {"E4", "G4", "C5"}};
const Chord kF{"F2", "C3", {"F4", "A4", "C5"}};
const Chord kD7{"D3", "A2", {"F#4", "A4", "C5"}};
const Chord kG7{"G2", "D3", {"F4", "G4", "B4"}};
const Chord* kChords[kBars] = {&kC, &kC, &kC, &kC, &kF, &kC, &kD7, &kG7, &kC, &kC, &kC, &kC, &kF, &kC, &kG7, &kC};

// A soft voice: smooth attack, two-stage decay, gentle release; wraps round the loop.
void voice(Buffer& b, double t0, double f, double len, double amp, double attack, double tau1, double tau2,
           double release, std::array<double, 4> harm, double detune = 0) {
  size_t n = samples(len + 6 * release), s0 = samples(t0);
  double ph1 = 0, ph2 = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kRate;
    double e = (t < attack ? 0.5 - 0.5 * std::cos(kPi * t / attack) : 1.0) *
               (0.6 * std::exp(-t / tau1) + 0.4 * std::exp(-t / tau2));
    if (t > len) e *= std::exp(-(t - len) / release);
    ph1 += 2 * kPi * f * (1 + detune) / kRate;
    ph2 += 2 * kPi * f * (1 - detune) / kRate;
    double v = 0;
    for (int h = 0; h < 4; ++h) v += harm[h] * (std::sin((h + 1) * ph1) + std::sin((h + 1) * ph2));
    b[(s0 + i) % b.size()] += amp * 0.5 * e * v;
  }
}

void sleighBell(Buffer& b, Random& r, double t0, double amp) {
  for (int k = 0; k < 4; ++k) {
    Tone p;
    p.f0 = p.f1 = r.range(5200, 8800), p.amp = amp * r.range(0.5, 1.0), p.attack = 0.001, p.tau = r.range(0.03, 0.07);
    addTone(b, t0 + r.range(0, 0.012), p, true);
  }
  addBurst(b, r, t0, 7500, 2.0, amp * 0.8, 0.001, 0.02, true);
}

// Schroeder reverb run round the loop twice so its tail wraps seamlessly.
Buffer reverb(const Buffer& dry, double wet) {
  const size_t combLen[] = {1557, 1617, 1491, 1422};
  const size_t apLen[] = {225, 556};
  std::vector<Buffer> comb;
  std::vector<double> damp(4, 0.0);
  for (size_t l : combLen) comb.emplace_back(l, 0.0);
  std::vector<Buffer> ap;
  for (size_t l : apLen) ap.emplace_back(l, 0.0);
  std::vector<size_t> ci(4, 0), ai(2, 0);
  Buffer out(dry.size(), 0.0);
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < dry.size(); ++i) {
      double x = dry[i] * 0.25, s = 0;
      for (size_t c = 0; c < 4; ++c) {
        double y = comb[c][ci[c]];
        damp[c] = y * 0.7 + damp[c] * 0.3;
        comb[c][ci[c]] = x + damp[c] * 0.8;
        ci[c] = (ci[c] + 1) % combLen[c];
        s += y;
      }
      for (size_t a = 0; a < 2; ++a) {
        double buf = ap[a][ai[a]];
        double y = -0.5 * s + buf;
        ap[a][ai[a]] = s + 0.5 * buf;
        ai[a] = (ai[a] + 1) % apLen[a];
        s = y;
      }
      if (pass == 1) out[i] = dry[i] + wet * s;
    }
  }
  return out;
}

}  // namespace

Buffer music(Random& r) {
  Buffer b(samples(4 * kBars * kBeat), 0.0);
  for (const Note& n : parse(kMelody))
    voice(b, n.beat * kBeat, n.freq, n.len * kBeat * 0.92, 0.5, 0.012, 0.35, 1.6, 0.12, {1.0, 0.3, 0.1, 0.04}, 0.0012);
  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& c = *kChords[bar];
    double t = bar * 4 * kBeat;
    voice(b, t, noteFreq(c.root), 1.7 * kBeat, 0.4, 0.01, 0.4, 1.2, 0.1, {1.0, 0.18, 0.05, 0.0});
    voice(b, t + 2 * kBeat, noteFreq(c.fifth), 1.7 * kBeat, 0.34, 0.01, 0.4, 1.2, 0.1, {1.0, 0.18, 0.05, 0.0});
    for (double beat : {1.0, 3.0})
      for (const char* u : c.upper)
        voice(b, t + beat * kBeat, noteFreq(u), 0.45 * kBeat, 0.09, 0.015, 0.2, 0.6, 0.08, {1.0, 0.12, 0.0, 0.0});
    for (int beat = 0; beat < 4; ++beat) sleighBell(b, r, t + beat * kBeat, beat % 2 ? 0.05 : 0.03);
  }
  return reverb(b, 0.22);
}

}  // namespace sfx
