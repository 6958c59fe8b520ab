#include "game/gameplay/Rhythm.h"

#include <algorithm>
#include <cmath>

namespace {

// Ties go to the even neighbour (the default rounding mode).
int64_t WholeMs(double ms) { return static_cast<int64_t>(std::nearbyint(ms)); }

}  // namespace

RhythmFigures ComputeRhythm(std::span<const RhythmTap> taps) {
  RhythmFigures f;
  f.taps = static_cast<int>(taps.size());
  f.histogram.assign(RhythmFigures::kBins + 1, 0);
  // A day of milliseconds: no interval of a run is longer, and the sums below stay exact.
  constexpr double kLongestMs = 86400.0 * 1000.0;

  std::vector<double> intervals;
  intervals.reserve(taps.size());
  const RhythmTap* last = nullptr;
  for (const RhythmTap& tap : taps) {
    if (tap.column >= 0 && tap.column < static_cast<int>(f.lanes.size()))
      ++f.lanes[static_cast<std::size_t>(tap.column)];
    f.byKeys = f.byKeys || tap.byKey;
    if (!std::isfinite(tap.time)) continue;
    if (last && tap.time >= last->time) {
      // Whole milliseconds first: taps logged to the millisecond give the same figures as the run.
      // Held to a day before any conversion, so a wild time cannot overflow it.
      intervals.push_back(std::nearbyint(std::min(kLongestMs, (tap.time - last->time) * 1000.0)));
    }
    if (!last || tap.time >= last->time) last = &tap;
  }
  if (!f.byKeys) f.lanes = {};
  if (intervals.empty()) return f;

  f.hasIntervals = true;
  double sum = 0, longest = 0;
  for (const double ms : intervals) {
    sum += ms;
    longest = std::max(longest, ms);
    const auto bin = static_cast<std::size_t>(std::min<double>(RhythmFigures::kBins, ms / RhythmFigures::kBinMs));
    ++f.histogram[bin];
  }
  const double mean = sum / static_cast<double>(intervals.size());
  double squares = 0;
  for (const double ms : intervals) squares += (ms - mean) * (ms - mean);
  f.meanMs = WholeMs(mean);
  f.spreadMs = WholeMs(std::sqrt(squares / static_cast<double>(intervals.size())));
  f.longestMs = WholeMs(longest);
  return f;
}
