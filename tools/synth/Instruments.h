#pragma once
// The instruments: a plucked zheng string, a xiao (end-blown bamboo flute), a soft reed pad, a frame
// drum, a wood block, a bright struck string for the tiles, a chime and a low gong. Each renders one
// note into a mono buffer that starts and ends at silence: every note opens with a ramp of at least
// 2 ms and closes with a release to exactly zero.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/synth/Dsp.h"

namespace synth {

inline constexpr double kAttackMin = 0.0025;

enum class Ornament {
  None,
  Vibrato,    // 揉弦: the left hand presses and eases the string behind the bridge
  SlideUp,    // 上滑音: pluck a lower string and press it up to the note
  SlideDown,  // 下滑音: let a pressed string fall back to the note below
};

// Multiplies the first `attack` and the last `release` seconds by raised-cosine ramps.
inline void ShapeEdges(std::vector<float>& x, double attack, double release) {
  const size_t n = x.size();
  const size_t a = std::min(n, ToSamples(std::max(attack, kAttackMin)));
  const size_t r = std::min(n, ToSamples(release));
  float* p = x.data();
  for (size_t i = 0; i < a; ++i) p[i] *= Ramp(static_cast<double>(i) / static_cast<double>(a));
  for (size_t i = 0; i < r; ++i) p[n - 1 - i] *= Ramp(static_cast<double>(i) / static_cast<double>(r));
}

// Pitch offset in semitones over time for a plucked or blown ornament.
inline double OrnamentSemitones(Ornament o, double t, double bend, double noteSeconds) {
  switch (o) {
    case Ornament::None: return 0.0;
    case Ornament::Vibrato: {
      const double depth = 0.3 * Ramp((t - 0.22) / 0.35);
      return depth * (0.5 - 0.5 * Sine(5.3 * (t - 0.22) + 0.75));
    }
    case Ornament::SlideUp: return -bend * (1.0 - Ramp((t - 0.04) / 0.17));
    case Ornament::SlideDown: {
      const double at = std::max(0.25, noteSeconds - 0.3);
      return -bend * Ramp((t - at) / 0.3);
    }
  }
  return 0.0;
}

struct Pluck {
  double freq = 293.66;
  float amp = 1.0f;
  double t60 = 3.0;         // decay of the fundamental, seconds
  float brightness = 0.6f;  // 0: a soft, dark pluck; 1: a bare nail close to the bridge
  float position = 0.14f;   // where the string is plucked, as a fraction of its length
  Ornament ornament = Ornament::None;
  double bend = 0.0;         // semitones down to the neighbouring string, for slides
  double noteSeconds = 1.0;  // written length, for where a downward slide begins
  double maxSeconds = 6.0;
  uint64_t seed = 1;
};

// Karplus-Strong string with a tunable loop filter and a fractional, movable delay.
inline std::vector<float> Zheng(const Pluck& p) {
  const double period = kSampleRate / p.freq;
  const float s = 0.5f - 0.42f * std::clamp(p.brightness, 0.0f, 1.0f);
  const double w0 = kTwoPi * p.freq * kDt;
  const double hmag = std::sqrt((1.0 - s) * (1.0 - s) + s * s + 2.0 * s * (1.0 - s) * std::cos(w0));
  const float g = static_cast<float>(std::min(0.99995, std::exp(std::log(0.001) / (p.t60 * p.freq)) / hmag));
  // Rendered to about -50 dB: under the other strings and the reverb the rest is never heard.
  const size_t n = ToSamples(std::min(p.t60 * 0.85, p.maxSeconds));
  const double lowRatio = SemitonesToRatio(-std::abs(p.bend));

  // The excitation is one period of noise shaped like the pluck: a harder pluck is brighter, and
  // plucking at a point cancels the harmonics that have a node there.
  Rng rng(p.seed);
  const double startRatio = p.ornament == Ornament::SlideUp ? lowRatio : 1.0;
  const size_t m = static_cast<size_t>(std::ceil(period / startRatio)) + 4;
  std::vector<float> ex(m);
  OnePoleLowPass lp1, lp2;
  lp1.SetCutoff(p.freq * (2.0 + 22.0 * p.brightness));
  lp2.a = lp1.a;
  for (float& e : ex) e = lp2.Tick(lp1.Tick(rng.Bipolar()));
  const size_t pos = std::max<size_t>(1, static_cast<size_t>(std::lround(p.position * period)));
  for (size_t k = m; k-- > pos;) ex[k] -= ex[k - pos];
  double mean = 0;
  for (float e : ex) mean += e;
  mean /= static_cast<double>(m);
  float peak = 1e-9f;
  for (float& e : ex) {
    e -= static_cast<float>(mean);
    peak = std::max(peak, std::abs(e));
  }

  // The string: a ring buffer read at a fractional delay (third-order Lagrange), so it stays in tune
  // and can bend. The delay is worked out every kBlock samples and glides in between.
  size_t size = 1;
  while (size < static_cast<size_t>(period / lowRatio) + 8 || size < m) size <<= 1;
  std::vector<float> ring(size, 0.0f);
  float* rb = ring.data();
  const size_t mask = size - 1;
  size_t w = 0;
  for (float e : ex) {
    rb[w] = e / peak;
    w = (w + 1) & mask;
  }
  std::vector<float> out(n);
  float* o = out.data();
  float prev = 0.0f;
  if (p.ornament == Ornament::None) {
    // A steady string: a whole-sample delay and a first-order allpass for the fraction.
    const double total = period - s;
    const size_t whole = static_cast<size_t>(total - 0.1);
    const double frac = total - static_cast<double>(whole);
    const float c = static_cast<float>((1.0 - frac) / (1.0 + frac));
    float apIn = 0.0f, apOut = 0.0f;
    for (size_t i = 0; i < n; ++i) {
      const float v = rb[(w - whole) & mask];
      apOut = c * (v - apOut) + apIn;
      apIn = v;
      const float y = g * ((1.0f - s) * apOut + s * prev);
      prev = apOut;
      rb[w] = y;
      w = (w + 1) & mask;
      o[i] = y * p.amp;
    }
  } else {
    auto delayAt = [&](size_t i) {
      const double st = OrnamentSemitones(p.ornament, static_cast<double>(i) * kDt, p.bend, p.noteSeconds);
      return period / SemitonesToRatio(st) - s;
    };
    constexpr size_t kBlock = 32;
    for (size_t i0 = 0; i0 < n; i0 += kBlock) {
      const size_t i1 = std::min(n, i0 + kBlock);
      double d = delayAt(i0);
      const double dd = (delayAt(i0 + kBlock) - d) / kBlock;
      for (size_t i = i0; i < i1; ++i, d += dd) {
        const size_t k = static_cast<size_t>(d);
        const float x = static_cast<float>(d - static_cast<double>(k)) + 1.0f;  // in [1, 2)
        const float y0 = rb[(w - k + 1) & mask], y1 = rb[(w - k) & mask];
        const float y2 = rb[(w - k - 1) & mask], y3 = rb[(w - k - 2) & mask];
        const float xm1 = x - 1.0f, xm2 = x - 2.0f, xm3 = x - 3.0f;
        const float v = -y0 * xm1 * xm2 * xm3 * (1.0f / 6.0f) + y1 * x * xm2 * xm3 * 0.5f - y2 * x * xm1 * xm3 * 0.5f +
                        y3 * x * xm1 * xm2 * (1.0f / 6.0f);
        const float y = g * ((1.0f - s) * v + s * prev);
        prev = v;
        rb[w] = y;
        w = (w + 1) & mask;
        o[i] = y * p.amp;
      }
    }
  }
  ShapeEdges(out, 0.003, 0.05);
  return out;
}

struct Breath {
  double freq = 440.0;
  double seconds = 1.0;  // written length; the release follows it
  float amp = 1.0f;
  Ornament ornament = Ornament::None;
  double bend = 0.0;
  uint64_t seed = 1;
};

inline const Wavetable& XiaoTable() {
  static const Wavetable table{0.8f, 0.13f, 0.04f};
  return table;
}

// A xiao: a nearly pure tone that swells in, settles with a slow vibrato, and carries breath noise
// tuned to its own pitch (the hollow sound of a bamboo tube) plus a little air on top. Pitch and
// loudness move slowly, so they are worked out every kBlock samples.
inline std::vector<float> Xiao(const Breath& b) {
  const double attack = 0.09, release = 0.25;
  const size_t n = ToSamples(b.seconds + release);
  std::vector<float> out(n);
  Rng rng(b.seed);
  Biquad tube = Biquad::BandPass(b.freq, 6.0);
  Biquad air = Biquad::BandPass(5000.0, 0.8);
  const double vibStart = std::min(0.35, b.seconds * 0.5);
  const double swell = rng.Uniform();
  const float* table = XiaoTable().Data();
  double phase = rng.Uniform();
  auto pitchAt = [&](double t) {
    double st = -0.25 * (1.0 - Ramp(t / 0.08));  // a breath settles into pitch from slightly flat
    st += 0.09 * Ramp((t - vibStart) / 0.4) * Sine(4.8 * t);
    if (b.ornament == Ornament::SlideUp) st -= b.bend * (1.0 - Ramp((t - 0.05) / 0.22));
    if (b.ornament == Ornament::SlideDown) st -= b.bend * Ramp((t - std::max(0.2, b.seconds - 0.4)) / 0.35);
    if (b.ornament == Ornament::Vibrato) st += 0.1 * Ramp((t - vibStart) / 0.4) * Sine(5.2 * t);
    return b.freq * SemitonesToRatio(st);
  };
  auto envAt = [&](double t) {
    return Ramp(t / attack) * (1.0 - 0.18 * std::min(t / b.seconds, 1.0)) * (1.0 - Ramp((t - b.seconds) / release)) *
           (1.0 + 0.05 * Sine(0.7 * t + swell));
  };
  float* o = out.data();
  constexpr size_t kBlock = 32;
  for (size_t i0 = 0; i0 < n; i0 += kBlock) {
    const size_t i1 = std::min(n, i0 + kBlock);
    const double t0 = static_cast<double>(i0) * kDt;
    const double inc = pitchAt(t0) * kDt;
    float env = static_cast<float>(envAt(t0));
    const float dEnv = (static_cast<float>(envAt(static_cast<double>(i1) * kDt)) - env) / static_cast<float>(i1 - i0);
    const float chiff = 0.012f + 0.1f * static_cast<float>(1.0 - Ramp(t0 / 0.07));
    for (size_t i = i0; i < i1; ++i, env += dEnv) {
      phase += inc;
      if (phase >= 1.0) phase -= 1.0;
      const double x = phase * Wavetable::kSize;
      const int j = static_cast<int>(x);
      const float tone = table[j] + (table[j + 1] - table[j]) * static_cast<float>(x - j);
      const float noise = rng.Bipolar();
      const float breath = 2.2f * tube.Tick(noise) + chiff * air.Tick(noise);
      o[i] = env * b.amp * (tone + breath);
    }
  }
  return out;
}

inline const Wavetable& ReedTable() {
  static const Wavetable table{1.0f, 0.5f, 0.3f, 0.2f, 0.11f, 0.07f, 0.04f, 0.025f};
  return table;
}

// A soft sustained reed tone, like a sheng held under the melody, breathing slowly.
inline std::vector<float> PadTone(double freq, double seconds, double attack, double release, double cents,
                                  uint64_t seed) {
  const size_t n = ToSamples(seconds);
  std::vector<float> out(n);
  Rng rng(seed);
  const float* table = ReedTable().Data();
  double phase = rng.Uniform();
  const double inc = freq * SemitonesToRatio(cents / 100.0) * kDt;
  const double tremRate = rng.Range(0.09f, 0.16f), tremPhase = rng.Uniform();
  auto envAt = [&](double t) {
    return Ramp(t / attack) * (1.0 - Ramp((t - (seconds - release)) / release)) *
           (1.0 - 0.2 * (0.5 + 0.5 * Sine(tremRate * t + tremPhase)));
  };
  OnePoleLowPass lp;
  lp.SetCutoff(1300.0);
  const float a = lp.a;
  float y = 0.0f;
  float* o = out.data();
  constexpr size_t kBlock = 64;
  for (size_t i0 = 0; i0 < n; i0 += kBlock) {
    const size_t i1 = std::min(n, i0 + kBlock);
    float env = static_cast<float>(envAt(static_cast<double>(i0) * kDt));
    const float dEnv = (static_cast<float>(envAt(static_cast<double>(i1) * kDt)) - env) / static_cast<float>(i1 - i0);
    for (size_t i = i0; i < i1; ++i, env += dEnv) {
      phase += inc;
      if (phase >= 1.0) phase -= 1.0;
      const double x = phase * Wavetable::kSize;
      const int j = static_cast<int>(x);
      const float v = table[j] + (table[j + 1] - table[j]) * static_cast<float>(x - j);
      y += a * (v - y);
      o[i] = y * env;
    }
  }
  return out;
}

// A soft frame drum: a low sine whose pitch falls as the skin settles, with a puff of dark noise.
inline std::vector<float> Drum(double pitch, double seconds, float amp, uint64_t seed) {
  const size_t n = ToSamples(seconds);
  std::vector<float> out(n);
  Rng rng(seed);
  Biquad dark = Biquad::LowPass(500.0, 0.7);
  double phase = 0.0, body = 1.0, puff = 1.0;
  const double kBody = std::exp(-kDt / 0.13), kPuff = std::exp(-kDt / 0.018);
  float* o = out.data();
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) * kDt;
    phase += pitch * (1.0 + 0.7 * std::exp(-t / 0.035)) * kDt;
    o[i] = amp * static_cast<float>(body * Sine(phase) + 0.35 * puff * dark.Tick(rng.Bipolar()));
    body *= kBody;
    puff *= kPuff;
  }
  ShapeEdges(out, 0.003, std::min(0.08, seconds * 0.4));
  return out;
}

// A hollow wood block (muyu): three inharmonic modes that die within tens of milliseconds.
inline std::vector<float> Wood(double pitch, double seconds, float amp, uint64_t seed) {
  static constexpr double kRatio[] = {1.0, 2.57, 4.13};
  static constexpr double kAmp[] = {1.0, 0.3, 0.1};
  static constexpr double kTau[] = {0.014, 0.006, 0.0035};
  const size_t n = ToSamples(seconds);
  std::vector<float> out(n);
  float* o = out.data();
  for (int m = 0; m < 3; ++m) {
    double phase = 0.0, e = kAmp[m];
    const double k = std::exp(-kDt / kTau[m]), inc = pitch * kRatio[m] * kDt;
    for (size_t i = 0; i < n; ++i) {
      o[i] += static_cast<float>(e * Sine(phase));
      phase += inc;
      e *= k;
    }
  }
  Rng rng(seed);
  Biquad knock = Biquad::BandPass(pitch * 3.1, 1.2);
  double e = 0.5;
  const double k = std::exp(-kDt / 0.0025);
  for (size_t i = 0; i < n; ++i) {
    o[i] = amp * (o[i] + static_cast<float>(e) * knock.Tick(rng.Bipolar()));
    e *= k;
  }
  ShapeEdges(out, 0.002, std::min(0.015, seconds * 0.3));
  return out;
}

// A bright struck string, piano-like: slightly stretched partials (a stiff string), a pair of strings
// a hair apart in tune that beat gently, a fast first decay and a longer after-ring, and a soft felt
// knock at the start.
inline std::vector<float> StruckString(double freq, double seconds, float amp, uint64_t seed) {
  const size_t n = ToSamples(seconds);
  std::vector<float> out(n);
  float* o = out.data();
  const double stiffness = 0.0004;
  for (int h = 1; h <= 9; ++h) {
    const double fh = h * freq * std::sqrt(1.0 + stiffness * h * h);
    if (fh > 16000.0) break;
    const double level = std::pow(h, -1.1) / (1.0 + std::pow(fh / 4500.0, 2.0));
    const double tauFast = 0.08 / (1.0 + 0.35 * (h - 1)), tauSlow = 0.5 / (1.0 + 0.5 * (h - 1));
    const double kf = std::exp(-kDt / tauFast), ks = std::exp(-kDt / tauSlow);
    for (int string = 0; string < 2; ++string) {
      const double detune = string == 0 ? 1.0 : SemitonesToRatio(0.012);
      const double inc = fh * detune * kDt;
      double phase = 0.25 * h, ef = 0.62 * level, es = 0.38 * level;
      for (size_t i = 0; i < n; ++i) {
        o[i] += static_cast<float>((ef + es) * Sine(phase));
        phase += inc;
        ef *= kf;
        es *= ks;
      }
    }
  }
  Rng rng(seed);
  Biquad felt = Biquad::LowPass(2500.0, 0.7);
  double e = 0.6;
  const double k = std::exp(-kDt / 0.004);
  for (size_t i = 0; i < n; ++i) {
    o[i] = amp * (o[i] + static_cast<float>(e) * felt.Tick(rng.Bipolar()));
    e *= k;
  }
  ShapeEdges(out, 0.0025, std::min(0.2, seconds * 0.3));
  return out;
}

// A small chime (a free bar): inharmonic partials, the high ones short.
inline std::vector<float> Chime(double freq, double seconds, float amp) {
  static constexpr double kRatio[] = {1.0, 2.756, 5.404, 8.933};
  static constexpr double kAmp[] = {1.0, 0.4, 0.16, 0.06};
  static constexpr double kTau[] = {0.9, 0.3, 0.12, 0.06};
  const size_t n = ToSamples(seconds);
  std::vector<float> out(n);
  float* o = out.data();
  for (int m = 0; m < 4; ++m) {
    if (freq * kRatio[m] > 16000.0) break;
    double phase = 0.0, e = kAmp[m];
    const double k = std::exp(-kDt / kTau[m]), inc = freq * kRatio[m] * kDt;
    for (size_t i = 0; i < n; ++i) {
      o[i] += amp * static_cast<float>(e * Sine(phase));
      phase += inc;
      e *= k;
    }
  }
  ShapeEdges(out, 0.003, std::min(0.3, seconds * 0.3));
  return out;
}

// A low gong struck softly: inharmonic partials that bloom one after another, the pitch sagging a
// little as it rings, as an opera gong does.
inline std::vector<float> Gong(double freq, double seconds, float amp, uint64_t seed) {
  static constexpr double kRatio[] = {1.0, 1.48, 1.97, 2.44, 2.93, 3.62, 4.21};
  static constexpr double kAmp[] = {1.0, 0.55, 0.45, 0.3, 0.22, 0.13, 0.08};
  static constexpr double kTau[] = {0.9, 0.7, 0.6, 0.45, 0.38, 0.28, 0.22};
  static constexpr double kRise[] = {0.004, 0.01, 0.02, 0.03, 0.04, 0.05, 0.06};
  const size_t n = ToSamples(seconds);
  std::vector<float> out(n);
  float* o = out.data();
  for (int m = 0; m < 7; ++m) {
    double phase = 0.0, e = kAmp[m], rise = 1.0;
    const double k = std::exp(-kDt / kTau[m]), kr = std::exp(-kDt / kRise[m]);
    for (size_t i = 0; i < n; ++i) {
      const double t = static_cast<double>(i) * kDt;
      o[i] += static_cast<float>(e * (1.0 - rise) * Sine(phase));
      phase += freq * kRatio[m] * (1.0 - 0.025 * (1.0 - std::exp(-t / 0.5))) * kDt;
      e *= k;
      rise *= kr;
    }
  }
  Rng rng(seed);
  Biquad mallet = Biquad::LowPass(350.0, 0.7);
  double e = 0.8;
  const double k = std::exp(-kDt / 0.02);
  for (size_t i = 0; i < n; ++i) {
    o[i] = amp * (o[i] + static_cast<float>(e) * mallet.Tick(rng.Bipolar()));
    e *= k;
  }
  ShapeEdges(out, 0.006, std::min(0.4, seconds * 0.3));
  return out;
}

}  // namespace synth
