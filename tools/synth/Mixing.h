#pragma once
// Putting notes together: a mix with a dry bus and echo and reverb sends, the way loops are closed
// into seamless circles, and the final 16-bit clip.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/synth/Score.h"

namespace synth {

struct Send {
  float gain = 1.0f;
  float pan = 0.0f;  // -1 left .. 1 right
  float echo = 0.0f;
  float verb = 0.0f;
};

class Mix {
 public:
  // loop > 0: the piece repeats every `loop` frames and the buffer carries `frames - loop` frames of
  // tail that are later folded back onto the start.
  Mix(size_t frames, size_t loop) : dry(frames), echo(frames), verb(frames), loop_(loop) {}

  void Add(const std::vector<float>& note, double at, const Send& s) {
    if (loop_ > 0) {
      // A note that starts just before the loop begins (a pad fading in) is heard at the end instead.
      while (at < 0) at += static_cast<double>(loop_) / kSampleRate;
    }
    const size_t start = ToSamples(std::max(0.0, at));
    if (start >= dry.size()) return;
    const size_t n = std::min(note.size(), dry.size() - start);
    const double angle = (std::clamp(s.pan, -1.0f, 1.0f) + 1.0) * kPi / 4.0;
    const float gl = s.gain * static_cast<float>(std::sqrt(2.0) * std::cos(angle));
    const float gr = s.gain * static_cast<float>(std::sqrt(2.0) * std::sin(angle));
    const float* x = note.data();
    float* l = dry.l.data() + start;
    float* r = dry.r.data() + start;
    for (size_t i = 0; i < n; ++i) {
      l[i] += x[i] * gl;
      r[i] += x[i] * gr;
    }
    if (s.echo > 0) AddTo(echo, x, n, start, s.gain * s.echo);
    if (s.verb > 0) AddTo(verb, x, n, start, s.gain * s.verb);
  }

  Stereo dry;
  // The echo and the reverb take a mono send: both spread it across the sides themselves.
  std::vector<float> echo, verb;

 private:
  static void AddTo(std::vector<float>& bus, const float* x, size_t n, size_t start, float g) {
    float* b = bus.data() + start;
    for (size_t i = 0; i < n; ++i) b[i] += x[i] * g;
  }
  size_t loop_;
};

struct Space {
  double echoSeconds = 0.75;
  float echoFeedback = 0.3f;
  double echoDarkHz = 3000.0;
  float echoToVerb = 0.5f;
  double t60 = 2.5;
  double dampHz = 5000.0;
  double preDelay = 0.02;
  double size = 1.0;
  float wet = 1.0f;
};

// Wraps everything past the loop point back onto the start, so a note ringing over the end of the
// loop goes on ringing at its beginning.
inline void Fold(std::vector<float>& x, size_t loop) {
  float* p = x.data();
  for (size_t i = loop; i < x.size(); ++i) p[i % loop] += p[i];
  x.resize(loop);
}

inline void Fold(Stereo& s, size_t loop) {
  Fold(s.l, loop);
  Fold(s.r, loop);
}

inline void AddScaled(std::vector<float>& to, const std::vector<float>& from, float k) {
  float* t = to.data();
  const float* f = from.data();
  for (size_t i = 0, n = std::min(to.size(), from.size()); i < n; ++i) t[i] += k * f[i];
}

inline void AddScaled(Stereo& to, const Stereo& from, float k) {
  AddScaled(to.l, from.l, k);
  AddScaled(to.r, from.r, k);
}

// The reverb runs at half the sample rate, where it costs half as much: its tail is damped far below
// the octave that is lost. The send is smoothed before every other sample is kept, and the result is
// interpolated back up. A loop wraps around at both ends.
inline Stereo HalfRateReverb(const Space& sp, const std::vector<float>& send, bool loop, size_t warmup) {
  const size_t n = send.size();
  if (loop && n % 2 != 0) {
    Reverb reverb(sp.t60, sp.dampHz, sp.preDelay, sp.size, kSampleRate);
    return Process(reverb, send, warmup);
  }
  const float* x = send.data();
  const size_t h = (n + 1) / 2;
  std::vector<float> half(h);
  for (size_t k = 0; k < h; ++k) {
    const size_t i = 2 * k;
    const float before = i > 0 ? x[i - 1] : (loop && n > 0 ? x[n - 1] : 0.0f);
    const float after = i + 1 < n ? x[i + 1] : (loop ? x[0] : 0.0f);
    half[k] = 0.25f * before + 0.5f * x[i] + 0.25f * after;
  }
  Reverb reverb(sp.t60, sp.dampHz, sp.preDelay, sp.size, kSampleRate / 2.0);
  const Stereo wetHalf = Process(reverb, half, warmup / 2);
  Stereo wet(n);
  for (size_t k = 0; k < h; ++k) {
    const size_t next = k + 1 < h ? k + 1 : 0;
    const float keep = k + 1 < h || loop ? 1.0f : 0.0f;
    wet.l[2 * k] = wetHalf.l[k];
    wet.r[2 * k] = wetHalf.r[k];
    if (2 * k + 1 < n) {
      wet.l[2 * k + 1] = 0.5f * (wetHalf.l[k] + keep * wetHalf.l[next]);
      wet.r[2 * k + 1] = 0.5f * (wetHalf.r[k] + keep * wetHalf.r[next]);
    }
  }
  return wet;
}

// Runs the echo, then the reverb over the dry mix, its echo and its reverb send.
inline void AddSpace(Mix& mix, const Space& sp, bool loop, size_t echoWarmup, size_t reverbWarmup) {
  PingPongEcho echo(sp.echoSeconds, sp.echoFeedback, sp.echoDarkHz);
  const Stereo echoed = Process(echo, mix.echo, echoWarmup);
  AddScaled(mix.dry, echoed, 1.0f);
  AddScaled(mix.verb, echoed.l, 0.5f * sp.echoToVerb);
  AddScaled(mix.verb, echoed.r, 0.5f * sp.echoToVerb);
  AddScaled(mix.dry, HalfRateReverb(sp, mix.verb, loop, reverbWarmup), sp.wet);
}

// Closes a loop: the dry notes are folded, then echo and reverb run as if the loop had already been
// playing, so the last frame leads into the first as smoothly as any two frames in the middle.
inline Stereo FinishLoop(Mix& mix, size_t loop, const Space& sp) {
  Fold(mix.dry, loop);
  Fold(mix.echo, loop);
  Fold(mix.verb, loop);
  AddSpace(mix, sp, true, std::min(loop, ToSamples(10.0)), std::min(loop, ToSamples(sp.t60 * 2.5)));
  // The mean of one period is the DC of the endless loop; taking it away keeps the join intact.
  for (std::vector<float>* ch : {&mix.dry.l, &mix.dry.r}) {
    float* p = ch->data();
    double mean = 0;
    for (size_t i = 0; i < loop; ++i) mean += p[i];
    mean /= static_cast<double>(loop);
    for (size_t i = 0; i < loop; ++i) p[i] -= static_cast<float>(mean);
  }
  return std::move(mix.dry);
}

// Closes a one-shot effect: echo and reverb ring into the clip, DC is filtered out, the mix is folded
// to mono and the last `fade` seconds fall to exactly zero.
inline std::vector<float> FinishOneShot(Mix& mix, const Space& sp, double fade) {
  const size_t n = mix.dry.size();
  AddSpace(mix, sp, false, 0, 0);
  std::vector<float> mono(n);
  Biquad dc = Biquad::HighPass(25.0, 0.707);
  for (size_t i = 0; i < n; ++i) mono[i] = dc.Tick(0.5f * (mix.dry.l[i] + mix.dry.r[i]));
  ShapeEdges(mono, kAttackMin, fade);
  // A short low knock keeps some DC that no filter removes within a tenth of a second. Taking it
  // away in the shape of a Hann window leaves both ends at zero.
  double mean = 0, windowSum = 0;
  for (size_t i = 0; i < n; ++i) mean += mono[i];
  std::vector<float> hann(n);
  for (size_t i = 0; i < n; ++i) {
    hann[i] = static_cast<float>(0.5 - 0.5 * std::cos(kTwoPi * static_cast<double>(i) / static_cast<double>(n)));
    windowSum += hann[i];
  }
  const float k = windowSum > 0 ? static_cast<float>(mean / windowSum) : 0.0f;
  for (size_t i = 0; i < n; ++i) mono[i] -= k * hann[i];
  return mono;
}

struct Clip {
  int channels = 1;
  std::vector<int16_t> pcm;  // interleaved
  size_t Frames() const { return pcm.size() / static_cast<size_t>(channels); }
};

inline int16_t ToPcm(float x) {
  return static_cast<int16_t>(std::clamp<long>(std::lround(x * 32767.0f), -32767, 32767));
}

// How loud a clip is made: its peak at `peak` of full scale or, when `rms` is set, its RMS level at
// `rms` as long as the peak stays under `peak`. Music is levelled by RMS so that the three pieces
// are about equally loud whatever their instruments; effects by their peak. With `knee` set as well,
// the RMS alone decides, and the few peaks that would pass `knee` are bent smoothly under `peak`
// instead: one chance drum hit then no longer holds a whole piece down.
struct Level {
  float peak = 0.8f;
  float rms = 0.0f;
  float knee = 0.0f;
};

inline float Gain(const float* x, size_t n, Level level) {
  float max = 1e-9f;
  double sq = 0;
  for (size_t i = 0; i < n; ++i) {
    max = std::max(max, std::abs(x[i]));
    sq += static_cast<double>(x[i]) * x[i];
  }
  float k = level.peak / max;
  if (level.rms > 0 && n > 0) {
    const float byRms = level.rms / static_cast<float>(std::sqrt(sq / static_cast<double>(n)) + 1e-12);
    k = level.knee > 0 ? byRms : std::min(k, byRms);
  }
  return k;
}

// x·k, with anything beyond the knee bent under the peak.
inline float Shape(float x, float k, Level level) {
  const float y = x * k;
  if (!(level.knee > 0) || std::abs(y) <= level.knee) return y;
  const float span = level.peak - level.knee;
  return std::copysign(level.knee + span * std::tanh((std::abs(y) - level.knee) / span), y);
}

inline Clip ToClip(const Stereo& s, Level level) {
  const size_t n = s.size();
  std::vector<float> both(2 * n);
  for (size_t i = 0; i < n; ++i) {
    both[2 * i] = s.l[i];
    both[2 * i + 1] = s.r[i];
  }
  const float k = Gain(both.data(), both.size(), level);
  Clip c;
  c.channels = 2;
  c.pcm.resize(both.size());
  for (size_t i = 0; i < both.size(); ++i) c.pcm[i] = ToPcm(Shape(both[i], k, level));
  return c;
}

inline Clip ToClip(const std::vector<float>& m, Level level) {
  const float k = Gain(m.data(), m.size(), level);
  Clip c;
  c.channels = 1;
  c.pcm.resize(m.size());
  for (size_t i = 0; i < m.size(); ++i) c.pcm[i] = ToPcm(Shape(m[i], k, level));
  return c;
}

// ---- Players: a score or a list of hits onto a mix ----

struct ZhengStyle {
  float brightness = 0.55f;
  double t60 = 3.0;  // at 1 = D4; lower strings ring longer, higher ones shorter
  float position = 0.14f;
  double maxSeconds = 7.0;
  double looseness = 0.008;  // a player is never exactly on the grid
  float spread = 0.25f;      // low strings sit left of centre, high ones right, as a zheng lies
};

inline void PlayZheng(Mix& mix, const Score& score, double at, int octave, const ZhengStyle& st, const Send& send,
                      uint64_t seed) {
  Rng rng(seed);
  for (size_t k = 0; k < score.notes.size(); ++k) {
    const ScoreNote& n = score.notes[k];
    const int semis = n.semitone + 12 * octave;
    Pluck p;
    p.freq = PitchHz(semis);
    p.amp = n.touch * rng.Range(0.85f, 1.0f);
    p.t60 = std::clamp(st.t60 * std::pow(kGongHz / p.freq, 0.45), 0.4, 9.0);
    p.brightness = std::clamp(st.brightness + rng.Range(-0.05f, 0.05f) + 0.08f * (n.touch - 1.0f), 0.0f, 1.0f);
    p.position = st.position * rng.Range(0.9f, 1.1f);
    p.ornament = n.ornament;
    p.bend = n.bend;
    p.noteSeconds = n.seconds;
    p.maxSeconds = st.maxSeconds;
    p.seed = SeedOf(seed, k);
    Send s = send;
    s.pan = std::clamp(send.pan + st.spread * static_cast<float>(semis - 12) / 12.0f, -0.85f, 0.85f);
    const double jitter = st.looseness * rng.Bipolar();
    mix.Add(Zheng(p), std::max(0.0, at + n.start + jitter), s);
  }
}

inline void PlayXiao(Mix& mix, const Score& score, double at, int octave, const Send& send, uint64_t seed) {
  for (size_t k = 0; k < score.notes.size(); ++k) {
    const ScoreNote& n = score.notes[k];
    Breath b;
    b.freq = PitchHz(n.semitone + 12 * octave);
    b.seconds = n.seconds;
    b.amp = n.touch;
    b.ornament = n.ornament;
    b.bend = n.bend;
    b.seed = SeedOf(seed, k);
    mix.Add(Xiao(b), at + n.start, send);
  }
}

struct Chord {
  double start;    // seconds
  double seconds;  // until the next chord
  std::vector<int> semitones;
};

// Sustained chords that cross-fade into one another over `overlap` seconds.
inline void PlayPad(Mix& mix, const std::vector<Chord>& chords, double overlap, const Send& send, uint64_t seed) {
  uint64_t k = 0;
  for (const Chord& c : chords) {
    for (int semis : c.semitones) {
      // Two reeds a few cents apart, one each side, beat slowly and widen the sound.
      for (int side = 0; side < 2; ++side) {
        Send s = send;
        s.pan = side == 0 ? -0.55f : 0.55f;
        const double cents = side == 0 ? -4.0 : 4.0;
        mix.Add(PadTone(PitchHz(semis), c.seconds + overlap, overlap, overlap, cents, SeedOf(seed, k++)),
                c.start - overlap / 2, s);
      }
    }
  }
}

}  // namespace synth
