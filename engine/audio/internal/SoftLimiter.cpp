#include "engine/audio/internal/SoftLimiter.h"

#include <cmath>
#include <cstddef>

namespace engine {

float SoftLimiter::Curve(float level) {
  if (level <= kKnee) return level;
  constexpr float span = kCeiling - kKnee;
  return kKnee + span * std::tanh((level - kKnee) / span);
}

void SoftLimiter::Process(float* samples, int frames, int channels, int frequency) {
  if (frames <= 0 || channels <= 0) return;
  if (frequency != frequency_ && frequency > 0) {
    frequency_ = frequency;
    release_ = 1.0 - std::exp(-1.0 / (kReleaseSeconds * static_cast<double>(frequency)));
  }
  // One pass the compiler can vectorise finds the buffer's peak; a buffer that is all quiet, with no
  // gain left to recover, is done after it, and that is nearly every buffer.
  const std::size_t count = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
  float loudest = 0.f;
  for (std::size_t i = 0; i < count; ++i) {
    const float a = std::fabs(samples[i]);
    // Anything past this is no sound but a fault upstream (NaN, infinity): it must not reach a speaker.
    const bool sound = a <= 1e6f;
    samples[i] = sound ? samples[i] : 0.f;
    loudest = sound && a > loudest ? a : loudest;
  }
  if (loudest <= kKnee && gain_ == 1.0) return;
  for (int i = 0; i < frames; ++i) {
    float* f = samples + static_cast<std::ptrdiff_t>(i) * channels;
    float peak = 0.f;
    for (int c = 0; c < channels; ++c) peak = std::fabs(f[c]) > peak ? std::fabs(f[c]) : peak;
    if (peak <= kKnee && gain_ == 1.0) continue;
    const double target = peak > kKnee ? static_cast<double>(Curve(peak)) / peak : 1.0;
    if (target < gain_) {
      gain_ = target;
    } else {
      gain_ += (target - gain_) * release_;
      // Close enough to rest: snap back, so quiet sound passes unchanged again.
      if (gain_ > 0.99999 && target == 1.0) gain_ = 1.0;
    }
    const float g = static_cast<float>(gain_);
    for (int c = 0; c < channels; ++c) f[c] *= g;
  }
}

}  // namespace engine
