/*
 * Computes easing progress with one switch over the curve, after the two ends have been answered
 * up front. The power curves share small in, out and in-out helpers, the sine curves share a
 * polynomial, and the bounce curves are all mirrored or halved from a single out-bounce. It holds
 * no state, so results depend on the arguments alone.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// sin(u·π/2) for u in [−1, 1]: a short odd series, within float rounding (2e-7) and several times
// cheaper, which shows when thousands of sine-eased tweens run at once.
float SinQuarter(float u) {
  const float x = u * (kPi / 2), x2 = x * x;
  return x * (1 + x2 * (-1 / 6.f + x2 * (1 / 120.f + x2 * (-1 / 5040.f + x2 * (1 / 362880.f - x2 / 39916800.f)))));
}

float Pow(float t, int k) {
  float r = t;
  for (int i = 1; i < k; ++i) r *= t;
  return r;
}

// The in/out/in-out triple of a power curve.
float InPow(float t, int k) { return Pow(t, k); }
float OutPow(float t, int k) { return 1 - Pow(1 - t, k); }
// Each half is the curve at half size, and they meet at 0.5. With k = 3, t = 0.25 gives 4 ·
// 0.015625 = 0.0625 and t = 0.75 gives 1 − 0.125/2 = 0.9375.
float InOutPow(float t, int k) { return t < 0.5f ? Pow(2, k - 1) * Pow(t, k) : 1 - Pow(-2 * t + 2, k) / 2; }

}  // namespace

float EaseValue(Ease ease, float t, float s) {
  if (!(t > 0)) return 0;  // NaN lands on the start too
  // The formulas below need not hit the ends themselves: InExpo would give 2^−10, about 0.001, at
  // t = 0.
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    // 1 − cos x written as 2 sin²(x/2): no cancellation, so the curves stay exact near their start.
    case Ease::InSine: {
      const float s = SinQuarter(t / 2);
      return 2 * s * s;
    }
    case Ease::OutSine: return SinQuarter(t);
    case Ease::InOutSine: {
      const float s = SinQuarter(t);
      return s * s;
    }
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return InOutPow(t, 2);
    case Ease::InCubic: return InPow(t, 3);
    case Ease::OutCubic: return OutPow(t, 3);
    case Ease::InOutCubic: return InOutPow(t, 3);
    case Ease::InQuart: return InPow(t, 4);
    case Ease::OutQuart: return OutPow(t, 4);
    case Ease::InOutQuart: return InOutPow(t, 4);
    case Ease::InQuint: return InPow(t, 5);
    case Ease::OutQuint: return OutPow(t, 5);
    case Ease::InOutQuint: return InOutPow(t, 5);
    case Ease::InExpo: return std::exp2(10 * t - 10);
    case Ease::OutExpo: return 1 - std::exp2(-10 * t);
    case Ease::InOutExpo: return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    // Negative while (s + 1) · t < s, which for the default overshoot is up to about t = 0.63.
    // Callers must accept progress outside [0, 1].
    case Ease::InBack: return (s + 1) * t * t * t - s * t * t;
    case Ease::OutBack: {
      const float u = t - 1;
      return 1 + (s + 1) * u * u * u + s * u * u;
    }
    case Ease::InOutBack: {
      // Both halves must use the same k; at t = 0.5 it cancels out and each gives 0.5.
      const float k = s * 1.525f;
      if (t < 0.5f) return (4 * t * t * ((k + 1) * 2 * t - k)) / 2;
      const float u = 2 * t - 2;
      return (u * u * ((k + 1) * u + k) + 2) / 2;
    }
    case Ease::InElastic: return -std::exp2(10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
    // A decaying sine around 1 with a period of 0.3; it first reaches 1 at t = 0.075 and then
    // swings past it.
    case Ease::OutElastic: return std::exp2(-10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
    case Ease::InOutElastic: {
      constexpr float c = 2 * kPi / 4.5f;
      return t < 0.5f ? -(std::exp2(20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                      : std::exp2(-20 * t + 10) * std::sin((20 * t - 11.125f) * c) / 2 + 1;
    }
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    // The first half is the in-bounce and the second the out-bounce, each run at double speed and
    // half height.
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached when the value matches no enumerator; it then acts as linear.
  return t;
}

}  // namespace engine
