#pragma once
// A critically damped step towards a target: the value eases in without overshooting, as a
// spring that is just stiff enough to settle. `velocity` carries the motion from step to step.
#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

// One step of `deltaTime` seconds. `smoothTime` is roughly the time to reach the target; it is
// taken as at least 0.0001 s, so a time of 0 jumps (almost) at once instead of dividing by zero.
// `maxSpeed` limits the speed (infinity: no limit). A step of no time (or a negative one)
// changes nothing.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float maxSpeed = std::numeric_limits<float>::infinity(), float deltaTime = 1.f / 60.f) {
  if (!(deltaTime > 0)) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.f / smoothTime;
  const float x = omega * deltaTime;
  // A close fit of exp(-x) that stays stable for large steps.
  const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float originalTarget = target;
  float change = current - target;
  const float maxChange = maxSpeed * smoothTime;
  change = std::clamp(change, -maxChange, maxChange);
  target = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never past the target: arriving is where the motion stops.
  if ((originalTarget - current > 0) == (output > originalTarget)) {
    output = originalTarget;
    velocity = (output - originalTarget) / deltaTime;
  }
  return output;
}

}  // namespace engine
