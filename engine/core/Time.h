#pragma once
#include <cstdint>

namespace engine {

// The clocks of the current World. Game time is scaled by timeScale; "unscaled" and "realtime" are not.
class Time {
 public:
  static float time();
  static double timeAsDouble();
  static float deltaTime();
  static float unscaledTime();
  static double unscaledTimeAsDouble();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float step);
  static float fixedTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static int64_t frameCount();
  static float realtimeSinceStartup();
  static double realtimeAsDouble();
  static bool IsInFixedTimeStep();
  // The cap on fixed-step time run in one frame.
  static constexpr float maximumDeltaTime = 1.0f / 3.0f;
};

}  // namespace engine
