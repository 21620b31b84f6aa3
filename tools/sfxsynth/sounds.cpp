// The sound effects, one function each. Every effect is soft: short smooth
// attacks, gentle decays, band-limited noise, no hard edges.
#include "sounds.hpp"

#include <cmath>

namespace sfx {

namespace {

// A bubble: a quick upward glide, like a drop into liquid.
void bubble(Buffer& b, Random& r, double t, double f, double amp, bool wrap = false) {
  // The pitch is still rising while the sound dies: the glide takes 30 ms against a decay constant
  // of 18 ms.
  Tone p;
  p.f0 = f, p.f1 = f * r.range(1.4, 1.9), p.glide = 0.03, p.amp = amp, p.attack = 0.002, p.tau = 0.018;
  addTone(b, t, p, wrap);
}

// Noise through a band-pass whose centre follows centre(t); level follows level(t).
template <class Centre, class Level>
void sweptNoise(Buffer& b, Random& r, double t0, double len, double q, Centre centre, Level level) {
  Biquad f;
  size_t s0 = samples(t0), n = samples(len);
  for (size_t i = 0; i < n && s0 + i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    // Coefficients are renewed every 32 samples, about 0.7 ms, which spares a sine and cosine per
    // sample. The pass at i == 0 matters: a filter not yet set lets the noise through unchanged.
    if (i % 32 == 0) f.bandpass(centre(t), q);
    b[s0 + i] += f(r.noise()) * level(t);
  }
}

}  // namespace

Buffer button(Random& r) {
  Buffer b = make(0.12);
  Tone p;
  p.f0 = 1100, p.f1 = 720, p.glide = 0.04, p.amp = 1, p.attack = 0.002, p.tau = 0.022, p.h2 = 0.2;
  addTone(b, 0, p);
  addBurst(b, r, 0, 3200, 1.5, 0.25, 0.0005, 0.003);
  return b;
}

Buffer itempick(Random&) {
  Buffer b = make(0.22);
  Tone p;
  p.f0 = 420, p.f1 = 880, p.glide = 0.09, p.amp = 1, p.attack = 0.005, p.tau = 0.05, p.h2 = 0.15;
  addTone(b, 0, p);
  // The second tone keeps the glide, attack and h2 of the first and starts an octave higher, 35 ms
  // later, while the first still rings.
  p.f0 = 840, p.f1 = 1320, p.amp = 0.3, p.tau = 0.04;
  addTone(b, 0.035, p);
  return b;
}

Buffer itemdrop(Random&) {
  Buffer b = make(0.25);
  Tone p;
  p.f0 = 700, p.f1 = 300, p.glide = 0.1, p.amp = 0.8, p.attack = 0.003, p.tau = 0.05, p.h2 = 0.1;
  addTone(b, 0, p);
  Tone thump;
  thump.f0 = 130, thump.f1 = 65, thump.glide = 0.08, thump.amp = 0.7, thump.attack = 0.003, thump.tau = 0.045;
  addTone(b, 0.01, thump);
  return b;
}

Buffer bounce(Random&) {
  // A cartoon "boing": a spring whose pitch wobbles and settles.
  Buffer b = make(0.55);
  // Phase is summed sample by sample because the frequency keeps changing; sin(2 * pi * f * t)
  // with a moving f would give the wrong pitch. The 13 Hz wobble starts at 30 percent depth and is
  // down to about 11 percent after 0.2 s.
  double phase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double f = 240 * (1 + 0.5 * t) * (1 + 0.3 * std::sin(2 * kPi * 13 * t) * std::exp(-5 * t));
    phase += 2 * kPi * f / kRate;
    b[i] = pluck(t, 0.006, 0.16) * (std::sin(phase) + 0.2 * std::sin(2 * phase));
  }
  return b;
}

Buffer blink(Random&) {
  Buffer b = make(0.3);
  Tone p;
  p.f0 = p.f1 = 2637, p.amp = 0.7, p.attack = 0.002, p.tau = 0.045;
  addTone(b, 0, p);
  p.f0 = p.f1 = 3520, p.amp = 0.5, p.tau = 0.06;
  addTone(b, 0.05, p);
  return b;
}

Buffer camera(Random& r) {
  Buffer b = make(0.35);
  // Shutter opens, a short whirr, shutter closes.
  addBurst(b, r, 0.0, 2600, 1.2, 1.0, 0.0005, 0.006);
  Tone low;
  low.f0 = low.f1 = 420, low.amp = 0.35, low.attack = 0.001, low.tau = 0.012;
  addTone(b, 0, low);
  sweptNoise(b, r, 0.015, 0.09, 3, [](double) { return 1500.0; }, [](double t) { return 0.08 * bell(t, 0.09); });
  addBurst(b, r, 0.11, 2100, 1.2, 0.9, 0.0005, 0.008);
  low.f0 = low.f1 = 330;
  addTone(b, 0.11, low);
  return b;
}

Buffer applause(Random& r) {
  const double len = 3.0;
  Buffer b = make(len);
  // Claps arrive at random, densest in the middle; each is a tiny noise burst.
  for (double t = 0; t < len - 0.05; t += r.range(0.004, 0.05)) {
    // The gaps between claps are drawn from the same 4 to 50 ms range throughout; the envelope
    // makes the swell. It ends at 0.35 + 1.2 + 1.4 = 2.95 s, just where the loop stops.
    // Near-silent claps are skipped, but time still advances.
    double level = ahr(t, 0.35, 1.2, 1.4);
    if (level <= 0.01) continue;
    addBurst(b, r, t, r.range(900, 2600), 1.4, level * r.range(0.4, 1.0), 0.0008, r.range(0.006, 0.014));
  }
  // Soften the top end a little.
  Biquad lp;
  lp.lowpass(6500, 0.7);
  for (double& v : b) v = lp(v);
  return b;
}

// Shared by pour and milk. The bubbles argument is roughly a count per second: at 10 the gaps run
// from 30 to 170 ms, 100 ms on average. len must stay above 1 s, or the hold time of the bubble
// envelope turns negative.
static Buffer liquid(Random& r, double len, double bubbles, double centre) {
  Buffer b = make(len);
  // Two unrelated wobbles move the centre by at most 30 percent, so for pour's 750 Hz it stays
  // within 525 to 975 Hz.
  sweptNoise(
      b, r, 0, len, 2.0, [&](double t) { return centre * (1 + 0.2 * std::sin(2 * kPi * 3.1 * t) + 0.1 * std::sin(2 * kPi * 7.3 * t)); },
      [&](double t) { return 0.6 * ahr(t, 0.15, len - 0.75, 0.6); });
  for (double t = 0.1; t < len - 0.4; t += r.range(0.3, 1.7) / bubbles)
    bubble(b, r, t, r.range(300, 900), 0.35 * ahr(t, 0.2, len - 1.0, 0.6));
  return b;
}

Buffer pour(Random& r) { return liquid(r, 2.6, 10, 750); }
Buffer milk(Random& r) { return liquid(r, 3.2, 16, 650); }

Buffer flour(Random& r) {
  const double len = 2.8;
  Buffer b = make(len);
  // A soft "poof" then a gentle dusty hiss with slow puffs.
  sweptNoise(b, r, 0, 0.35, 0.9, [](double) { return 320.0; }, [](double t) { return 1.2 * pluck(t, 0.02, 0.08); });
  // In series these leave a band of roughly 180 to 1100 Hz.
  Biquad lp, hp;
  lp.lowpass(1100, 0.7);
  hp.highpass(180, 0.7);
  double puff = 0, target = 0.5;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    // A new puff level is drawn every 50 ms, the first at once, so the initial 0.5 is never used.
    if (i % 2205 == 0) target = r.range(0.3, 1.0);
    // Moves a small fraction of the way per sample, a time constant of 2000 samples or about 45
    // ms, so a new target brings no audible step.
    puff += (target - puff) * 0.0005;
    b[i] += 0.5 * hp(lp(r.noise())) * puff * ahr(t, 0.25, len - 0.9, 0.65);
  }
  return b;
}

Buffer sugar(Random& r) {
  const double len = 2.0;
  Buffer b = make(len);
  for (double t = 0; t < len - 0.05; t += r.range(0.001, 0.007)) {
    // The envelope reaches zero at 1.95 s, where the loop ends, leaving the last grain, under 15
    // ms long, room to ring out.
    double level = ahr(t, 0.2, len - 0.8, 0.55);
    addBurst(b, r, t, r.range(3500, 7000), 3, level * r.range(0.2, 0.6), 0.0003, 0.0018);
  }
  return b;
}

Buffer salt(Random& r) {
  Buffer b = make(0.45);
  // Two shakes of 0.12 s, 0.2 s apart, each swelling from nothing and back.
  for (double start : {0.0, 0.2}) {
    for (double t = 0; t < 0.12; t += r.range(0.0008, 0.003))
      addBurst(b, r, start + t, r.range(4000, 7500), 3, bell(t, 0.12) * r.range(0.3, 0.8), 0.0003, 0.0015);
  }
  return b;
}

Buffer egg(Random& r) {
  Buffer b = make(0.5);
  // Uneven gaps of 13 and 19 ms make one crack of three snaps; the plop follows at 0.13 s.
  for (double t : {0.0, 0.013, 0.032}) addBurst(b, r, t, r.range(1800, 3000), 1.6, 0.9, 0.0005, 0.004);
  Tone plop;
  plop.f0 = 360, plop.f1 = 170, plop.glide = 0.07, plop.amp = 0.7, plop.attack = 0.004, plop.tau = 0.06;
  addTone(b, 0.13, plop);
  sweptNoise(b, r, 0.13, 0.2, 1.0, [](double) { return 500.0; }, [](double t) { return 0.35 * pluck(t, 0.01, 0.04); });
  return b;
}

Buffer butter(Random& r) {
  Buffer b = make(0.7);
  for (double t : {0.0, 0.15, 0.3}) {
    Tone plop;
    plop.f0 = r.range(240, 290), plop.f1 = 140, plop.glide = 0.06, plop.amp = 0.8, plop.attack = 0.004, plop.tau = 0.05;
    addTone(b, t, plop);
    sweptNoise(b, r, t, 0.15, 0.8, [](double) { return 420.0; }, [](double x) { return 0.3 * pluck(x, 0.005, 0.03); });
  }
  return b;
}

Buffer chips(Random& r) {
  Buffer b = make(0.7);
  for (double t = 0; t < 0.45; t += r.range(0.025, 0.07)) {
    Tone tap;
    tap.f0 = tap.f1 = r.range(1500, 2600), tap.amp = r.range(0.3, 0.6), tap.attack = 0.001, tap.tau = 0.014;
    addTone(b, t, tap);
    addBurst(b, r, t, 3500, 2, 0.2, 0.0003, 0.002);
  }
  return b;
}

Buffer mixing(Random& r) {
  // Three circular strokes of a spatula in soft dough; seamless loop.
  const double len = 2.4, xf = 0.2;
  // The extra xf seconds are the tail that loopSeamless() folds into the start. len holds exactly
  // three 0.8 s strokes, so the tail is at the same point of the stroke as the start it blends
  // with; changing either length must keep that whole number.
  Buffer b = make(len + xf);
  sweptNoise(
      b, r, 0, len + xf, 0.9, [](double t) { return 650 + 250 * std::sin(2 * kPi * t / 0.8); },
      [](double t) {
        double s = 0.5 + 0.5 * std::sin(2 * kPi * t / 0.8);
        return 0.15 + 0.6 * s * s;
      });
  // A squelch cut off by the end of the buffer makes no click, as the cross-fade has brought the
  // tail down to nothing there.
  for (double t = 0.05; t < len + xf - 0.1; t += r.range(0.08, 0.3)) {
    Tone sq;
    sq.f0 = r.range(150, 300), sq.f1 = sq.f0 * 1.3, sq.glide = 0.04, sq.amp = 0.25, sq.attack = 0.004, sq.tau = 0.03;
    addTone(b, t, sq);
  }
  return loopSeamless(b, samples(xf));
}

Buffer rolling(Random& r) {
  // A wooden pin rolling back and forth over dough; seamless loop.
  const double len = 2.0, xf = 0.2;
  Buffer b = make(len + xf);
  Biquad lp, lp2;
  lp.lowpass(260, 0.7);
  lp2.lowpass(900, 0.7);
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double s = std::fabs(std::sin(2 * kPi * t / 1.0));  // two passes a second
    b[i] = (1.4 * lp(r.noise()) + 0.12 * lp2(r.noise())) * (0.25 + 0.75 * s);
  }
  // Thuds fall where the rolling noise is quietest, between passes. The fifth, at 2.0 s, lies in
  // the tail and supplies the thud at the loop's start, where the cross-fade mutes the one at 0.
  for (double t = 0.0; t < len + xf - 0.1; t += 0.5) {
    Tone thud;
    thud.f0 = thud.f1 = 95, thud.amp = 0.12, thud.attack = 0.01, thud.tau = 0.06;
    addTone(b, t, thud);
  }
  return loopSeamless(b, samples(xf));
}

Buffer cutter(Random& r) {
  Buffer b = make(0.4);
  Tone thunk;
  thunk.f0 = 190, thunk.f1 = 90, thunk.glide = 0.1, thunk.amp = 1, thunk.attack = 0.002, thunk.tau = 0.06, thunk.h2 = 0.2;
  addTone(b, 0, thunk);
  addBurst(b, r, 0, 1600, 1.3, 0.5, 0.0005, 0.005);
  Tone pop;
  pop.f0 = 420, pop.f1 = 260, pop.glide = 0.05, pop.amp = 0.3, pop.attack = 0.002, pop.tau = 0.04;
  addTone(b, 0.025, pop);
  return b;
}

// The centre glides by equal ratios, not equal steps in Hz: from 450 to 2000 it passes about 949
// Hz halfway. Both ends must be above zero.
static Buffer slide(Random& r, double from, double to, double len) {
  Buffer b = make(len);
  sweptNoise(
      b, r, 0, len, 1.4, [=](double t) { return from * std::pow(to / from, t / len); },
      [=](double t) { return std::pow(bell(t, len), 1.5); });
  return b;
}

Buffer itemin(Random& r) { return slide(r, 450, 2000, 0.5); }
Buffer itemout(Random& r) { return slide(r, 2000, 450, 0.5); }

Buffer whoosh(Random& r) {
  const double len = 0.6;
  Buffer b = make(len);
  // Pitch and loudness peak together at 0.3 s, when the centre reaches 1700 Hz.
  sweptNoise(
      b, r, 0, len, 1.2, [=](double t) { return 500 + 1200 * bell(t, len); }, [=](double t) { return std::pow(bell(t, len), 1.3); });
  return b;
}

static void bellTone(Buffer& b, double t, double f, double amp, double tau) {
  Tone p;
  p.f0 = p.f1 = f, p.amp = amp, p.attack = 0.002, p.tau = tau, p.h2 = 0.25;
  addTone(b, t, p);
  // A faint partial off the harmonic series gives the metallic strike and dies in under a third of
  // the time. h2 is cleared because p is reused.
  p.f0 = p.f1 = f * 4.07, p.amp = amp * 0.06, p.tau = tau * 0.3, p.h2 = 0;
  addTone(b, t, p);
}

Buffer ding(Random&) {
  Buffer b = make(2.2);
  // This tone would ring for about 4.8 s, but addTone() stops at the end of the buffer, where the
  // decay is down to about 2.6 percent.
  bellTone(b, 0, 1568, 1.0, 0.6);
  return b;
}

Buffer chime(Random&) {
  Buffer b = make(2.0);
  const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0};
  for (int i = 0; i < 4; ++i) bellTone(b, 0.1 * i, notes[i], 0.6, 0.45);
  return b;
}

Buffer oven(Random& r) {
  // Ten seconds of soft hum and fan with the kitchen timer ticking.
  const double len = 10.0;
  Buffer b = make(len);
  Biquad lp;
  lp.lowpass(500, 0.7);
  double phase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    phase += 2 * kPi * 110 / kRate;
    double hum = std::sin(phase) + 0.3 * std::sin(2 * phase);
    b[i] = ahr(t, 0.4, len - 1.1, 0.7) * (0.12 * hum * (1 + 0.1 * std::sin(2 * kPi * 0.7 * t)) + 0.35 * lp(r.noise()));
  }
  // t * 2 is 0.5, 1.5, 2.5 and so on, so its whole part alternates even and odd: 2800 Hz, then
  // 3400 Hz.
  for (double t = 0.25; t < len - 0.3; t += 0.5)
    addBurst(b, r, t, (static_cast<int>(t * 2) % 2) ? 3400 : 2800, 4, 0.5, 0.0004, 0.003);
  return b;
}

Buffer bite(Random& r) {
  Buffer b = make(0.4);
  double level = 1;
  for (double t = 0; t < 0.2; t += r.range(0.015, 0.035)) {
    addBurst(b, r, t, r.range(1000, 4000), 1.2, level, 0.0005, r.range(0.006, 0.012));
    // Each crunch has 0.8 times the level of the one before; the sixth is at about 0.33.
    level *= 0.8;
  }
  Tone munch;
  munch.f0 = 210, munch.f1 = 150, munch.glide = 0.05, munch.amp = 0.4, munch.attack = 0.003, munch.tau = 0.04;
  addTone(b, 0, munch);
  return b;
}

Buffer undo(Random&) {
  Buffer b = make(0.35);
  Tone p;
  // Setting dur cuts the note at 0.09 s with a 10 ms release, so it is over before the lower one
  // starts at 0.1 s.
  p.f0 = p.f1 = 660, p.amp = 0.8, p.attack = 0.004, p.tau = 0.05, p.dur = 0.09, p.h3 = 0.1;
  addTone(b, 0, p);
  p.f0 = p.f1 = 440, p.tau = 0.07, p.dur = 0.2;
  addTone(b, 0.1, p);
  return b;
}

Buffer pop(Random& r) {
  Buffer b = make(0.15);
  Tone p;
  // Climbs more than two octaves in 25 ms.
  p.f0 = 300, p.f1 = 1400, p.glide = 0.025, p.amp = 1, p.attack = 0.002, p.tau = 0.025;
  addTone(b, 0, p);
  addBurst(b, r, 0, 2500, 1.5, 0.15, 0.0004, 0.002);
  return b;
}

Buffer knob(Random& r) {
  Buffer b = make(0.18);
  for (double t : {0.0, 0.025, 0.05}) addBurst(b, r, t, 3500, 2.5, 0.6, 0.0003, 0.0025);
  // After three light ticks, a lower and longer click marks the knob settling.
  addBurst(b, r, 0.075, 1200, 1.5, 0.9, 0.0005, 0.008);
  return b;
}

Buffer lidopen(Random& r) {
  Buffer b = make(0.45);
  Tone p;
  p.f0 = 120, p.f1 = 210, p.glide = 0.15, p.amp = 0.6, p.attack = 0.01, p.tau = 0.1;
  addTone(b, 0, p);
  // The noise brightens from 500 to 1375 Hz over its 0.35 s, rising along with the tone.
  sweptNoise(b, r, 0, 0.35, 1.3, [](double t) { return 500 + 2500 * t; }, [](double t) { return 0.5 * bell(t, 0.35); });
  addBurst(b, r, 0, 2200, 2, 0.3, 0.0005, 0.004);
  return b;
}

Buffer lidclose(Random& r) {
  Buffer b = make(0.4);
  Tone p;
  // Falls in pitch where lidopen() rises; a weaker burst follows the impact about 60 ms later.
  p.f0 = 200, p.f1 = 90, p.glide = 0.08, p.amp = 0.9, p.attack = 0.003, p.tau = 0.05, p.h2 = 0.2;
  addTone(b, 0.01, p);
  addBurst(b, r, 0.012, 2000, 1.6, 0.5, 0.0005, 0.005);
  addBurst(b, r, 0.07, 2600, 2, 0.2, 0.0005, 0.004);
  return b;
}

}  // namespace sfx
