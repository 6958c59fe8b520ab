/*
 * Reads and sets the clocks of whichever World is current, so a World must exist before any call
 * here. World::Step advances these values once a frame, and they hold still between steps apart
 * from the fixed-step clock.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

float Time::time() { return static_cast<float>(World::Current().time().time); }
double Time::timeAsDouble() { return World::Current().time().time; }
// Inside FixedUpdate this is the fixed step, so movement code written with deltaTime() works in
// both places.
float Time::deltaTime() {
  auto& t = World::Current().time();
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledTime() { return static_cast<float>(World::Current().time().unscaledTime); }
double Time::unscaledTimeAsDouble() { return World::Current().time().unscaledTime; }
float Time::unscaledDeltaTime() { return World::Current().time().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return World::Current().time().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float step) { World::Current().time().fixedDeltaTime = step; }
float Time::fixedTime() { return World::Current().time().fixedTime; }
float Time::timeScale() { return World::Current().time().timeScale; }
// Negative scales become 0, which stops game time while the unscaled clocks run on.
void Time::SetTimeScale(float s) { World::Current().time().timeScale = std::max(0.f, s); }
int64_t Time::frameCount() { return World::Current().time().frameCount; }
float Time::realtimeSinceStartup() { return static_cast<float>(World::Current().time().realtime); }
double Time::realtimeAsDouble() { return World::Current().time().realtime; }
bool Time::IsInFixedTimeStep() { return World::Current().time().inFixedStep; }

}  // namespace engine
