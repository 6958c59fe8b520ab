#include "game/util/TimeExtensions.h"

#include <cstdlib>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace TimeExtensions {
namespace {

// At least two digits, the sign before them: -5 → "-05".
std::string TwoDigits(int64_t v) { return fmt::format("{}{:02}", v < 0 ? "-" : "", v < 0 ? -v : v); }

}  // namespace

bool FixedOverTime(float& time, float duration, std::function<void()> fun) {
  time += engine::Time::fixedDeltaTime();
  engine::Log::Info(fmt::format("{}", time));
  if (time >= duration) {
    time = 0;
    if (fun) fun();
    return true;
  }
  return false;
}

void FixedInterval(float& time, float interval, std::function<void()> fun) {
  time += engine::Time::fixedDeltaTime();
  if (time >= interval) {
    time = 0;
    if (fun) fun();
  }
}

std::string SecondsToTimeString(int32_t seconds) {
  // Truncating division; a negative count (callers never pass one) puts the sign on both parts.
  const int64_t s = seconds;
  return TwoDigits(s / 60) + ":" + TwoDigits(s % 60);
}

}  // namespace TimeExtensions
