#pragma once
// The last stage of the mix. The voices are summed in float with all the headroom they need; this
// brings the sum under the ceiling before it reaches the device, so a fast run of taps over the music
// is turned down as a whole instead of being squared off at full scale.
//
// Below the knee a signal passes bit for bit: a single sound at rest is as loud as it was made. Above
// it, a peak is bent smoothly towards the ceiling, which it never passes. The gain drops at the very
// sample that needs it (so nothing overshoots) and recovers over the release time.
namespace engine {

class SoftLimiter {
 public:
  static constexpr float kKnee = 0.708f;     // −3 dBFS
  static constexpr float kCeiling = 0.891f;  // −1 dBFS: room left for the device's own resampling
  static constexpr float kReleaseSeconds = 0.2f;

  // The level a peak of `level` (≥ 0) is brought to: itself up to the knee, then a curve that rises
  // ever more slowly towards the ceiling (which float rounding reaches only far past full scale).
  static float Curve(float level);

  // Limits `frames` interleaved frames in place; the channels of a frame share one gain, so the
  // stereo picture holds. Samples that are not finite become silence.
  void Process(float* samples, int frames, int channels, int frequency);

  // The gain now applied (1 at rest).
  float gain() const { return static_cast<float>(gain_); }

 private:
  // In double: a release step is far below a float's resolution near 1, so a float gain would stall
  // short of rest and keep turning quiet sound down.
  double gain_ = 1.0;
  int frequency_ = 0;
  double release_ = 0.0;  // share of the way back to the target gain per frame
};

}  // namespace engine
