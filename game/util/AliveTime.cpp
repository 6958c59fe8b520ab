#include "game/util/AliveTime.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

void AliveTime::FixedUpDate() {
  if (!On) return;
  const float s = engine::Time::fixedDeltaTime();
  AliveSecond += s;
  if (OverFun && AliveSecond >= Duration) {
    On = false;
    // A copy, because the action may restart this timer and replace OverFun while it runs.
    auto over = OverFun;
    over();
  }
  if (IntervalFun) StepInterval(s);
}

void AliveTime::StepInterval(float s) {
  LastAlive += s;
  if (LastAlive < LastInterval) return;
  // Only the gap comes off: when gaps are shorter than a step the excess is kept, not dropped.
  LastAlive -= LastInterval;
  auto fun = IntervalFun;
  fun(AliveSecond, LastAlive);
  LastInterval = 设定随机区间();
}

void AliveTime::Start() {
  AliveSecond = 0;
  LastAlive = 0;
  On = true;
}

void AliveTime::StartTime(float time, std::function<void()> endFun) {
  OverFun = std::move(endFun);
  Duration = time;
  AliveSecond = 0;
  LastAlive = 0;
  On = true;
}

void AliveTime::Stop() { On = false; }

void AliveTime::SetInterval(std::function<void()> intervalFun, float second, float change) {
  std::function<void(float, float)> wrapped;
  if (intervalFun) wrapped = [f = std::move(intervalFun)](float, float) { f(); };
  SetInterval(std::move(wrapped), second, change);
}

void AliveTime::SetInterval(std::function<void(float, float)> intervalFun, float second, float change) {
  IntervalFun = std::move(intervalFun);
  Interval = second;
  Change = change;
  LastInterval = 设定随机区间();
}

float AliveTime::设定随机区间() const {
  if (Change == 0) return Interval;
  // A negative gap is left as drawn: it only means a call on every step.
  return Interval + engine::Random::Range(-Change, Change);
}

void AliveTime::SetLastInterval(float delay) {
  engine::Log::Info(fmt::format("设置初次触发延迟{}秒", delay));
  LastAlive = -delay;
}

void AliveTime::RefreshTime() { AliveSecond = 0; }

void AliveTime::ExtendTime(float time) { Duration += time; }

float AliveTime::SurplusTime() const {
  const float left = Duration - AliveSecond;
  return left > 0 ? left : 0;
}
