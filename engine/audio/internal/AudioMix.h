#pragma once
// The software mixer. The device callback, the tests and the benchmark all run this same code.
#include <cstdint>
#include <memory>
#include <span>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/internal/SoftLimiter.h"

namespace engine {

class OggCursor;

struct MixFormat {
  int frequency = 44100;
  int channels = 2;
};

// One sound being played: a source's clip or one of its one-shots.
struct Voice {
  AudioClipPtr clip;
  std::shared_ptr<const AudioMixerGroup> group;  // null: straight to the output
  double position = 0;                           // in clip frames, fractional when resampled
  float gain = 1;                                // source volume × one-shot scale, 0 when muted
  float pitch = 1;
  bool loop = false;
  bool paused = false;
  bool finished = false;  // reached its end; the frame loop removes it
  bool oneShot = false;
  float volumeScale = 1;  // the one-shot's own scale, kept to recompute `gain`
  uint64_t sourceId = 0;
  // A streamed clip's decoder, made at the voice's first buffer: a voice that is never mixed (the
  // null backend's) decodes nothing.
  std::shared_ptr<OggCursor> stream;
};

// Clip frames a voice moves per output frame.
double VoiceStep(const Voice& v, int outputFrequency);

// Mixes every voice into `out` (frames × fmt.channels interleaved floats, overwritten), advancing
// positions as the device would and marking voices that ended. Group faders are read now, so a mixer
// change is heard within one buffer. Paused voices hold still; muted ones move on silently. The sum
// ends in `limiter`, which keeps its state from one buffer to the next, so every sample stays under
// its ceiling.
void MixVoices(std::span<Voice> voices, float* out, int frames, const MixFormat& fmt, SoftLimiter& limiter);

// Moves a voice on by `seconds` without producing sound (the null backend's clock).
void AdvanceVoice(Voice& v, double seconds);

}  // namespace engine
