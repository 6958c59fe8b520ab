#include "engine/audio/internal/AudioMix.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/internal/OggStream.h"

namespace engine {
namespace {

// Wraps or ends a voice whose position ran past the clip. True when it may go on sounding.
bool KeepWithinClip(Voice& v, double length) {
  if (v.position < length) return true;
  if (v.loop) {
    v.position = std::fmod(v.position, length);
    return true;
  }
  v.position = length;
  v.finished = true;
  return false;
}

// A sample as the mix adds it: 16-bit samples scale exactly as their float decoding would.
inline float ToFloat(float s) { return s; }
inline float ToFloat(int16_t s) { return static_cast<float>(s) * (1.f / 32768.f); }

// One output frame: clip frame `a` leading into `b` by `frac`, at `gain`, added into `o`.
template <int ClipChannels, class Sample>
inline void MixFrame(const Sample* a, const Sample* b, float frac, float gain, int ch, float* o, int outChannels) {
  if (ch == 1) {
    const float a0 = ToFloat(a[0]);
    const float s = (a0 + (ToFloat(b[0]) - a0) * frac) * gain;
    for (int c = 0; c < outChannels; ++c) o[c] += s;
  } else if (outChannels == 1) {
    float sum = 0;
    for (int c = 0; c < ch; ++c) sum += ToFloat(a[c]) + (ToFloat(b[c]) - ToFloat(a[c])) * frac;
    o[0] += sum / static_cast<float>(ch) * gain;
  } else {
    for (int c = 0; c < outChannels; ++c) {
      const int sc = c % ch;
      o[c] += (ToFloat(a[sc]) + (ToFloat(b[sc]) - ToFloat(a[sc])) * frac) * gain;
    }
  }
}

template <int ClipChannels, class Sample>
void MixInto(Voice& v, const Sample* data, float gain, double step, float* out, int frames, int outChannels) {
  const AudioClip& clip = *v.clip;
  const int ch = ClipChannels > 0 ? ClipChannels : clip.channels();
  const int64_t length = clip.frames();
  const double len = static_cast<double>(length);
  double pos = v.position;
  for (int i = 0; i < frames; ++i) {
    if (pos >= len) {
      v.position = pos;
      if (!KeepWithinClip(v, len)) return;
      pos = v.position;
    }
    const int64_t at = static_cast<int64_t>(pos);
    const float frac = static_cast<float>(pos - static_cast<double>(at));
    // The last frame leads back into the first on a loop; a one-time sound holds its last value.
    const int64_t next = at + 1 < length ? at + 1 : (v.loop ? 0 : at);
    MixFrame<ClipChannels>(data + at * ch, data + next * ch, frac, gain, ch,
                           out + static_cast<std::ptrdiff_t>(i) * outChannels, outChannels);
    pos += step;
  }
  v.position = pos;
  KeepWithinClip(v, len);
}

// As MixInto, with the frames from the voice's decoder. Once the stream fails the voice goes on in
// silence, keeping its place in time as a muted one does.
template <int ClipChannels>
void MixStreamInto(Voice& v, OggCursor& stream, float gain, double step, float* out, int frames, int outChannels) {
  const AudioClip& clip = *v.clip;
  const int ch = ClipChannels > 0 ? ClipChannels : clip.channels();
  const int64_t length = clip.frames();
  const double len = static_cast<double>(length);
  double pos = v.position;
  float a[8];
  for (int i = 0; i < frames; ++i) {
    if (pos >= len) {
      v.position = pos;
      if (!KeepWithinClip(v, len)) return;
      pos = v.position;
    }
    const int64_t at = static_cast<int64_t>(pos);
    const float frac = static_cast<float>(pos - static_cast<double>(at));
    const float* fa = stream.Frame(at);
    // Kept aside: reading the next frame may move the decoder's window past this one.
    if (fa) std::copy(fa, fa + ch, a);
    const float* fb = !fa ? nullptr : at + 1 < length ? stream.Frame(at + 1) : v.loop ? stream.FirstFrame() : a;
    if (!fb) {
      v.position = pos + step * (frames - i);
      KeepWithinClip(v, len);
      return;
    }
    MixFrame<ClipChannels>(a, fb, frac, gain, ch, out + static_cast<std::ptrdiff_t>(i) * outChannels, outChannels);
    pos += step;
  }
  v.position = pos;
  KeepWithinClip(v, len);
}

void MixStream(Voice& v, float gain, double step, float* out, int frames, int outChannels) {
  if (!v.stream) v.stream = std::make_shared<OggCursor>(v.clip->stream());
  switch (v.clip->channels()) {
    case 1: MixStreamInto<1>(v, *v.stream, gain, step, out, frames, outChannels); break;
    case 2: MixStreamInto<2>(v, *v.stream, gain, step, out, frames, outChannels); break;
    default: MixStreamInto<0>(v, *v.stream, gain, step, out, frames, outChannels); break;
  }
}

template <class Sample>
void MixClip(Voice& v, const Sample* data, float gain, double step, float* out, int frames, int outChannels) {
  switch (v.clip->channels()) {
    case 1: MixInto<1>(v, data, gain, step, out, frames, outChannels); break;
    case 2: MixInto<2>(v, data, gain, step, out, frames, outChannels); break;
    default: MixInto<0>(v, data, gain, step, out, frames, outChannels); break;
  }
}

}  // namespace

double VoiceStep(const Voice& v, int outputFrequency) {
  if (!v.clip || outputFrequency <= 0) return 0;
  return static_cast<double>(v.clip->frequency()) * v.pitch / outputFrequency;
}

void MixVoices(std::span<Voice> voices, float* out, int frames, const MixFormat& fmt, SoftLimiter& limiter) {
  if (frames <= 0 || fmt.channels <= 0) return;
  const std::size_t count = static_cast<std::size_t>(frames) * static_cast<std::size_t>(fmt.channels);
  std::fill(out, out + count, 0.f);
  for (Voice& v : voices) {
    if (v.finished || v.paused || !v.clip) continue;
    const double len = static_cast<double>(v.clip->frames());
    if (len <= 0) {
      v.finished = true;
      continue;
    }
    const double step = VoiceStep(v, fmt.frequency);
    if (!(step > 0)) continue;  // a pitch of 0 holds the sound still, and silent
    const float gain = v.gain * (v.group ? v.group->gain() : 1.f);
    if (gain == 0.f) {
      // Muted and faded-out sounds keep their place in time, so they end when they would have.
      v.position += step * frames;
      KeepWithinClip(v, len);
      continue;
    }
    if (v.clip->IsStreamed()) {
      MixStream(v, gain, step, out, frames, fmt.channels);
    } else if (const int16_t* pcm = v.clip->int16Samples()) {
      MixClip(v, pcm, gain, step, out, frames, fmt.channels);
    } else {
      MixClip(v, v.clip->floatSamples(), gain, step, out, frames, fmt.channels);
    }
  }
  limiter.Process(out, frames, fmt.channels, fmt.frequency);
}

void AdvanceVoice(Voice& v, double seconds) {
  if (v.finished || v.paused || !v.clip) return;
  const double len = static_cast<double>(v.clip->frames());
  if (len <= 0) {
    v.finished = true;
    return;
  }
  const double rate = static_cast<double>(v.clip->frequency()) * v.pitch;
  if (!(rate > 0) || !(seconds > 0)) return;
  v.position += seconds * rate;
  KeepWithinClip(v, len);
}

}  // namespace engine
