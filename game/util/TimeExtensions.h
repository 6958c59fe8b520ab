#pragma once
// Fixed-step accumulators over a float the caller owns, and the minutes:seconds formatter of the
// energy countdown.
#include <cstdint>
#include <functional>
#include <string>

namespace TimeExtensions {

// Adds one fixed step to `time` and logs the new value. On reaching `duration` it resets `time`
// to 0, runs `fun` and answers true.
bool FixedOverTime(float& time, float duration, std::function<void()> fun = {});

// Adds one fixed step to `time`; on reaching `interval` it resets `time` to 0 (dropping the
// remainder, unlike AliveTime) and runs `fun`.
void FixedInterval(float& time, float interval, std::function<void()> fun = {});

// "MM:SS" with at least two digits each; the minutes are not wrapped at 60 (6000 → "100:00").
std::string SecondsToTimeString(int32_t seconds);

}  // namespace TimeExtensions
