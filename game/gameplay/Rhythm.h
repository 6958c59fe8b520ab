#pragma once
// How a run was played rather than what it scored: for a tapping game evenness is the skill. The
// figures come from the correct taps' times alone, in whole milliseconds (ties to the even
// neighbour, as every rounding of the game): the mean interval between taps, its spread (the
// standard deviation of the intervals), the longest hesitation (the longest interval), the taps of
// each lane when keys were used, and a histogram of the intervals.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

struct RhythmTap {
  double time = 0;  // seconds on the run's clock
  int column = 0;   // 0 to 3, left to right
  bool byKey = false;
};

struct RhythmFigures {
  // Histogram bins: kBins of kBinMs each from 0, and one more for every longer interval.
  static constexpr int kBinMs = 10;
  static constexpr int kBins = 40;

  int taps = 0;
  // Only with two taps or more is there an interval; the three figures are 0 without one.
  bool hasIntervals = false;
  int64_t meanMs = 0;
  int64_t spreadMs = 0;
  int64_t longestMs = 0;
  // Taps of each lane, left to right; only when a key made one of the taps.
  bool byKeys = false;
  std::array<int, 4> lanes{};
  // kBins + 1 counts: bin i holds intervals of [i × kBinMs, (i + 1) × kBinMs) ms, the last the rest.
  std::vector<int> histogram;
};

// Taps in the order they were made. A time that is not finite, or earlier than the tap before it,
// is no time of a real tap: such a tap adds no interval (it still counts for its lane).
RhythmFigures ComputeRhythm(std::span<const RhythmTap> taps);
