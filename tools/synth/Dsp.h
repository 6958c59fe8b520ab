#pragma once
// Building blocks of the synthesiser: noise, oscillators, filters, echo and reverb.
// Everything is plain single-threaded arithmetic on float buffers, seeded by hand, so that two builds
// write the same bytes. Inner loops work on raw pointers: the sound set is also rendered in
// unoptimised sanitizer builds, where every operator[] is a call.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <vector>

#include "tools/synth/Format.h"

namespace synth {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;
inline constexpr double kDt = 1.0 / kSampleRate;

inline size_t ToSamples(double seconds) {
  return seconds <= 0 ? 0 : static_cast<size_t>(std::lround(seconds * kSampleRate));
}

// xorshift64* seeded through splitmix64: tiny, fast and identical everywhere.
class Rng {
 public:
  explicit Rng(uint64_t seed) {
    uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    state_ = (z ^ (z >> 31)) | 1u;
  }
  uint32_t Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
  }
  // [0, 1)
  float Uniform() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
  // [-1, 1)
  float Bipolar() { return Uniform() * 2.0f - 1.0f; }
  // [lo, hi)
  float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }

 private:
  uint64_t state_;
};

// A seed for the n-th thing of a piece, so that adding a note does not reshuffle all the others.
inline uint64_t SeedOf(uint64_t base, uint64_t n) { return base * 0x100000001B3ull + n * 0x9E3779B97F4A7C15ull; }

// One cycle of a harmonic spectrum, read with linear interpolation. With 4096 points the error of a
// pure sine is below -120 dB, far under the 16-bit floor, and a lookup is much cheaper than std::sin.
class Wavetable {
 public:
  static constexpr int kSize = 4096;

  explicit Wavetable(std::initializer_list<float> harmonics) {
    int n = 1;
    for (float a : harmonics) {
      for (int i = 0; i < kSize; ++i) { table_[i] += a * static_cast<float>(std::sin(kTwoPi * n * i / kSize)); }
      ++n;
    }
    table_[kSize] = table_[0];
  }

  const float* Data() const { return table_; }

  // phase in cycles, any value
  float At(double phase) const {
    const double x = (phase - std::floor(phase)) * kSize;
    const int i = std::min(static_cast<int>(x), kSize - 1);
    const float f = static_cast<float>(x - i);
    return table_[i] + (table_[i + 1] - table_[i]) * f;
  }

 private:
  float table_[kSize + 1] = {};
};

inline const Wavetable& SineTable() {
  static const Wavetable table{1.0f};
  return table;
}

inline float Sine(double phase) { return SineTable().At(phase); }

// Raised-cosine ramp from 0 at x <= 0 to 1 at x >= 1: no corner at either end, so no click.
inline float Ramp(double x) {
  if (x <= 0) return 0.0f;
  if (x >= 1) return 1.0f;
  return static_cast<float>(0.5 - 0.5 * std::cos(kPi * x));
}

inline double SemitonesToRatio(double st) { return std::pow(2.0, st / 12.0); }

struct OnePoleLowPass {
  float a = 1.0f;
  float y = 0.0f;
  void SetCutoff(double hz) { a = static_cast<float>(1.0 - std::exp(-kTwoPi * std::min(hz, 20000.0) * kDt)); }
  float Tick(float x) {
    y += a * (x - y);
    return y;
  }
};

// RBJ cookbook biquad, transposed direct form II.
struct Biquad {
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  float z1 = 0, z2 = 0;

  static Biquad Make(double b0, double b1, double b2, double a0, double a1, double a2) {
    Biquad q;
    q.b0 = static_cast<float>(b0 / a0);
    q.b1 = static_cast<float>(b1 / a0);
    q.b2 = static_cast<float>(b2 / a0);
    q.a1 = static_cast<float>(a1 / a0);
    q.a2 = static_cast<float>(a2 / a0);
    return q;
  }
  static Biquad LowPass(double hz, double q) {
    const double w = kTwoPi * hz * kDt, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    return Make((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
  }
  static Biquad HighPass(double hz, double q) {
    const double w = kTwoPi * hz * kDt, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    return Make((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
  }
  // Unity gain at the centre.
  static Biquad BandPass(double hz, double q) {
    const double w = kTwoPi * hz * kDt, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    return Make(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
  }
  float Tick(float x) {
    const float y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

struct Stereo {
  std::vector<float> l, r;
  Stereo() = default;
  explicit Stereo(size_t n) : l(n, 0.0f), r(n, 0.0f) {}
  size_t size() const { return l.size(); }
};

// Ping-pong echo: each repeat crosses to the other side and comes back a little darker, like ink
// spreading on wet paper.
class PingPongEcho {
 public:
  PingPongEcho(double seconds, float feedback, double darkenHz)
      : d_(std::max<size_t>(1, ToSamples(seconds))), fb_(feedback) {
    size_t n = 1;
    while (n < d_ + 4) n <<= 1;
    buf_.assign(2 * n, 0.0f);
    stride_ = n;
    a_ = static_cast<float>(1.0 - std::exp(-kTwoPi * darkenHz * kDt));
  }
  void Run(const float* in, float* outL, float* outR, size_t n) {
    float* const l = buf_.data();
    float* const r = l + stride_;
    const size_t mask = stride_ - 1, d = d_;
    const float fb = fb_, a = a_;
    float yl = yl_, yr = yr_;
    size_t w = w_;
    for (size_t i = 0; i < n; ++i) {
      yl += a * (l[(w - d) & mask] - yl);
      yr += a * (r[(w - d) & mask] - yr);
      l[w] = in[i] + fb * yr;
      r[w] = fb * yl;
      outL[i] = yl;
      outR[i] = yr;
      w = (w + 1) & mask;
    }
    yl_ = yl;
    yr_ = yr;
    w_ = w;
  }

 private:
  std::vector<float> buf_;
  size_t stride_ = 1, d_, w_ = 0;
  float fb_, a_ = 1.0f, yl_ = 0.0f, yr_ = 0.0f;
};

// A small feedback delay network: eight lines mixed through a Householder matrix, each damped so that
// highs die first. The mono send goes through two different pairs of diffusers, one for the even and
// one for the odd lines, which smear attacks so plucks don't flutter in the tail and let the two
// sides decorrelate. The lines share one buffer and one write position so the inner loop is plain
// arithmetic.
class Reverb {
 public:
  // `rate` is the sample rate the reverb runs at; the line lengths are given at 44.1 kHz.
  Reverb(double t60, double dampHz, double preDelay, double size, double rate) {
    static constexpr int kLengths[kLines] = {1427, 1637, 1811, 1999, 2203, 2371, 2539, 2803};
    static constexpr int kDiffuse[4] = {142, 379, 151, 389};
    const double scale = rate / kSampleRate;
    size_t longest = 0;
    for (int i = 0; i < kLines; ++i) {
      len_[i] = static_cast<size_t>(kLengths[i] * size * scale);
      longest = std::max(longest, len_[i]);
      gain_[i] = static_cast<float>(std::pow(10.0, -3.0 * static_cast<double>(len_[i]) / (rate * t60)));
    }
    pre_ = static_cast<size_t>(std::lround(preDelay * rate)) + 1;
    for (int i = 0; i < 4; ++i) diffuse_[i] = static_cast<size_t>(kDiffuse[i] * scale);
    longest = std::max(longest, pre_);
    size_t n = 1;
    while (n < longest + 4) n <<= 1;
    stride_ = n;
    mask_ = n - 1;
    buf_.assign(n * (kLines + 5), 0.0f);
    damp_ = static_cast<float>(1.0 - std::exp(-kTwoPi * dampHz / rate));
  }

  void Run(const float* in, float* outL, float* outR, size_t n) {
    float* const lines = buf_.data();
    float* const preBuf = lines + kLines * stride_;
    float* const ap[4] = {preBuf + stride_, preBuf + 2 * stride_, preBuf + 3 * stride_, preBuf + 4 * stride_};
    const size_t mask = mask_, stride = stride_, pre = pre_;
    const float damp = damp_, apg = 0.6f;
    float v[kLines];
    size_t w = w_;
    for (size_t s = 0; s < n; ++s) {
      const float p = preBuf[(w - pre) & mask];
      float x[2] = {p, p};
      preBuf[w] = in[s];
      for (int k = 0; k < 4; ++k) {
        float* a = ap[k];
        const int ch = k >> 1;
        const float z = a[(w - diffuse_[k]) & mask];
        const float u = x[ch] + apg * z;
        a[w] = u;
        x[ch] = z - apg * u;
      }
      float sum = 0.0f;
      for (int i = 0; i < kLines; ++i) {
        const float tap = lines[i * stride + ((w - len_[i]) & mask)];
        lp_[i] += damp * (tap - lp_[i]);
        v[i] = lp_[i] * gain_[i];
        sum += v[i];
      }
      const float h = sum * (2.0f / kLines);
      for (int i = 0; i < kLines; ++i) lines[i * stride + w] = v[i] - h + x[i & 1];
      outL[s] = 0.5f * (v[0] - v[2] + v[4] - v[6]);
      outR[s] = 0.5f * (v[1] - v[3] + v[5] - v[7]);
      w = (w + 1) & mask;
    }
    w_ = w;
  }

 private:
  static constexpr int kLines = 8;
  std::vector<float> buf_;
  size_t stride_ = 0, mask_ = 0, w_ = 0, pre_ = 1;
  // Plain arrays: std::array's operator[] is a call in unoptimised builds.
  size_t len_[kLines] = {};
  size_t diffuse_[4] = {};
  float gain_[kLines] = {};
  float lp_[kLines] = {};
  float damp_ = 1.0f;
};

// Runs an effect with a mono input and a stereo output over a buffer. With warmup > 0 the buffer is
// one period of a loop: the effect first hears the end of the previous period, so at sample 0 it is
// already in the state it has when the loop comes round, and echoes and reverb from the end carry on
// over the join.
template <class Fx>
Stereo Process(Fx& fx, const std::vector<float>& in, size_t warmup) {
  const size_t n = in.size();
  Stereo out(n);
  const size_t warm = std::min(warmup, n);
  if (warm > 0) {
    Stereo scratch(warm);
    fx.Run(in.data() + (n - warm), scratch.l.data(), scratch.r.data(), warm);
  }
  fx.Run(in.data(), out.l.data(), out.r.data(), n);
  return out;
}

}  // namespace synth
