#pragma once
// Small, deterministic building blocks for the sound synthesiser: a seeded
// random source, envelopes, tones with gliding pitch, filtered noise, and the
// finishing steps (normalising, edge fades, seamless loops, WAV writing).
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace sfx {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<double>;

// xorshift64*: the same name always gives the same sound.
class Random {
 public:
  explicit Random(const std::string& seed) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : seed) h = (h ^ c) * 1099511628211ull;
    state_ = h ? h : 1;
  }
  uint64_t next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 2685821657736338717ull;
  }
  double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }  // [0,1)
  double range(double a, double b) { return a + (b - a) * uniform(); }
  double noise() { return uniform() * 2.0 - 1.0; }

 private:
  uint64_t state_;
};

inline size_t samples(double seconds) { return static_cast<size_t>(std::lround(seconds * kRate)); }
inline Buffer make(double seconds) { return Buffer(samples(seconds), 0.0); }

// Smooth attack (raised sine) then exponential decay with time constant tau.
inline double pluck(double t, double attack, double tau) {
  if (t < 0) return 0;
  double a = t < attack ? 0.5 - 0.5 * std::cos(kPi * t / attack) : 1.0;
  double d = t < attack ? 1.0 : std::exp(-(t - attack) / tau);
  return a * d;
}

// A raised-sine window over [0, len]: a soft swell and fade.
inline double bell(double t, double len) {
  if (t < 0 || t > len) return 0;
  return 0.5 - 0.5 * std::cos(2 * kPi * t / len);
}

// Attack, hold, release envelope with smooth ends.
inline double ahr(double t, double attack, double hold, double release) {
  if (t < 0) return 0;
  if (t < attack) return 0.5 - 0.5 * std::cos(kPi * t / attack);
  t -= attack;
  if (t < hold) return 1;
  t -= hold;
  if (t < release) return 0.5 + 0.5 * std::cos(kPi * t / release);
  return 0;
}

// Biquad filter (RBJ cookbook), coefficients may be changed per sample.
class Biquad {
 public:
  void lowpass(double f, double q) { set(f, q, 0); }
  void highpass(double f, double q) { set(f, q, 1); }
  void bandpass(double f, double q) { set(f, q, 2); }
  double operator()(double x) {
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  void set(double f, double q, int kind) {
    f = std::fmin(std::fmax(f, 10.0), kRate * 0.45);
    double w = 2 * kPi * f / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    double a0 = 1 + alpha;
    if (kind == 0) {
      b0_ = (1 - c) / 2, b1_ = 1 - c, b2_ = (1 - c) / 2;
    } else if (kind == 1) {
      b0_ = (1 + c) / 2, b1_ = -(1 + c), b2_ = (1 + c) / 2;
    } else {
      b0_ = alpha, b1_ = 0, b2_ = -alpha;
    }
    a1_ = -2 * c, a2_ = 1 - alpha;
    b0_ /= a0, b1_ /= a0, b2_ /= a0, a1_ /= a0, a2_ /= a0;
  }
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

struct Tone {
  double f0 = 440, f1 = 440;   // start and end frequency (exponential glide)
  double glide = 0;            // seconds the glide takes (0: none)
  double amp = 1;
  double attack = 0.004, tau = 0.1;
  double dur = 0;              // 0: until the decay has died away (8 tau)
  double h2 = 0, h3 = 0, h4 = 0;  // harmonic levels
};

// Adds a tone starting at t0 seconds. With wrap, samples past the end come
// round to the start (for seamless loops).
inline void addTone(Buffer& b, double t0, const Tone& p, bool wrap = false) {
  double len = p.dur > 0 ? p.dur : p.attack + 8 * p.tau;
  size_t n = samples(len), s0 = samples(t0);
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kRate;
    double f = p.f0;
    if (p.glide > 0) f = p.f0 * std::pow(p.f1 / p.f0, std::fmin(t / p.glide, 1.0));
    phase += 2 * kPi * f / kRate;
    double v = std::sin(phase) + p.h2 * std::sin(2 * phase) + p.h3 * std::sin(3 * phase) + p.h4 * std::sin(4 * phase);
    double e = pluck(t, p.attack, p.tau);
    if (p.dur > 0) e *= ahr(t, 0, p.dur - 0.01, 0.01);  // no click at a cut end
    size_t at = s0 + i;
    if (wrap) at %= b.size();
    else if (at >= b.size()) break;
    b[at] += p.amp * e * v;
  }
}

// A burst of band-passed noise: clicks, claps, grains, crunches.
inline void addBurst(Buffer& b, Random& r, double t0, double freq, double q, double amp, double attack, double tau,
                     bool wrap = false) {
  Biquad f;
  f.bandpass(freq, q);
  size_t n = samples(attack + 8 * tau), s0 = samples(t0);
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kRate;
    double v = f(r.noise()) * pluck(t, attack, tau);
    size_t at = s0 + i;
    if (wrap) at %= b.size();
    else if (at >= b.size()) break;
    b[at] += amp * v;
  }
}

inline double peak(const Buffer& b) {
  double p = 0;
  for (double v : b) p = std::fmax(p, std::fabs(v));
  return p;
}

inline void normalise(Buffer& b, double dbfs) {
  double p = peak(b);
  if (p <= 0) return;
  double g = std::pow(10.0, dbfs / 20.0) / p;
  for (double& v : b) v *= g;
}

// Short fades at both ends so a one-shot never starts or stops with a click.
inline void edgeFades(Buffer& b, double in = 0.002, double out = 0.008) {
  size_t ni = std::min(b.size(), samples(in)), no = std::min(b.size(), samples(out));
  for (size_t i = 0; i < ni; ++i) b[i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(ni));
  for (size_t i = 0; i < no; ++i)
    b[b.size() - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(no));
}

// Makes a seamless loop of length b.size() - xfade: the extra tail is
// cross-faded (equal power) into the start.
inline Buffer loopSeamless(const Buffer& b, size_t xfade) {
  size_t len = b.size() - xfade;
  Buffer o(b.begin(), b.begin() + static_cast<long>(len));
  for (size_t i = 0; i < xfade; ++i) {
    double x = static_cast<double>(i) / static_cast<double>(xfade);
    o[i] = b[i] * std::sin(0.5 * kPi * x) + b[len + i] * std::cos(0.5 * kPi * x);
  }
  return o;
}

// 16-bit PCM mono WAV. Samples are rounded and kept off full scale.
bool writeWav(const std::string& path, const Buffer& b);

}  // namespace sfx
