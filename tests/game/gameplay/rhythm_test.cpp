// The rhythm of a run from its taps' times: mean interval, spread, longest hesitation, lanes and
// the histogram of the intervals.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "game/gameplay/Rhythm.h"

namespace {

// Taps one after another with the gaps given in milliseconds, from t = 0.5 s.
std::vector<RhythmTap> Gaps(const std::vector<double>& gapsMs, bool byKey = false) {
  std::vector<RhythmTap> taps{{0.5, 0, byKey}};
  for (std::size_t i = 0; i < gapsMs.size(); ++i)
    taps.push_back({taps.back().time + gapsMs[i] / 1000.0, static_cast<int>((i + 1) % 4), byKey});
  return taps;
}

int Peaks(const std::vector<int>& h) {
  int peaks = 0;
  for (std::size_t i = 0; i < h.size(); ++i) {
    if (h[i] == 0) continue;
    const int left = i == 0 ? 0 : h[i - 1];
    std::size_t j = i;
    while (j + 1 < h.size() && h[j + 1] == h[i]) ++j;  // a plateau is one peak
    const int right = j + 1 < h.size() ? h[j + 1] : 0;
    if (h[i] > left && h[i] > right) ++peaks;
    i = j;
  }
  return peaks;
}

TEST(Rhythm, AlternateGapsOf80And120GiveMean100Spread20AndTwoPeaks) {
  std::vector<double> gaps;
  for (int i = 0; i < 29; ++i) gaps.push_back(i % 2 == 0 ? 80 : 120);
  const RhythmFigures f = ComputeRhythm(Gaps(gaps));
  EXPECT_EQ(f.taps, 30);
  ASSERT_TRUE(f.hasIntervals);
  EXPECT_EQ(f.meanMs, 99);  // 15 × 80 + 14 × 120 over 29: 99.3
  EXPECT_EQ(f.spreadMs, 20);
  EXPECT_EQ(f.longestMs, 120);
  EXPECT_EQ(Peaks(f.histogram), 2);
  EXPECT_EQ(f.histogram[8], 15);
  EXPECT_EQ(f.histogram[12], 14);
  // An even count of gaps is exactly 100.
  gaps.push_back(120);
  EXPECT_EQ(ComputeRhythm(Gaps(gaps)).meanMs, 100);
}

TEST(Rhythm, FiguresAreWholeMillisecondsOfTheTapsTimes) {
  struct Case {
    std::vector<double> gaps;
    int64_t mean, spread, longest;
  };
  const Case cases[] = {
      {{100, 100, 100}, 100, 0, 100},
      {{50, 150}, 100, 50, 150},
      {{100.4, 100.4}, 100, 0, 100},  // each interval is whole milliseconds first
      {{1000, 100, 100, 100}, 325, 390, 1000},
  };
  for (const Case& c : cases) {
    const RhythmFigures f = ComputeRhythm(Gaps(c.gaps));
    EXPECT_EQ(f.meanMs, c.mean) << c.gaps.size();
    EXPECT_EQ(f.longestMs, c.longest) << c.gaps.size();
    EXPECT_EQ(f.spreadMs, c.spread) << c.gaps.size();
  }
}

TEST(Rhythm, TooFewTapsHaveNoIntervals) {
  for (const auto& taps : {std::vector<RhythmTap>{}, std::vector<RhythmTap>{{1.0, 2, false}}}) {
    const RhythmFigures f = ComputeRhythm(taps);
    EXPECT_FALSE(f.hasIntervals);
    EXPECT_EQ(f.meanMs, 0);
    EXPECT_EQ(f.histogram.size(), static_cast<std::size_t>(RhythmFigures::kBins + 1));
  }
}

TEST(Rhythm, LanesAreCountedOnlyWhenKeysWereUsed) {
  std::vector<RhythmTap> taps = Gaps({100, 100, 100, 100, 100});  // columns 0 1 2 3 0 1
  EXPECT_FALSE(ComputeRhythm(taps).byKeys);
  EXPECT_EQ(ComputeRhythm(taps).lanes, (std::array<int, 4>{}));
  taps[2].byKey = true;
  const RhythmFigures f = ComputeRhythm(taps);
  EXPECT_TRUE(f.byKeys);
  EXPECT_EQ(f.lanes, (std::array<int, 4>{2, 2, 1, 1}));
}

TEST(Rhythm, LongHesitationsGoToTheLastBinAndOddTimesAddNoInterval) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<RhythmTap> taps{{0.0, 0, false}, {5.0, 1, false}, {nan, 2, false},  {5.1, 3, false},
                                    {4.0, 0, false}, {5.2, 1, false}, {1e300, 2, false}};
  const RhythmFigures f = ComputeRhythm(taps);
  EXPECT_EQ(f.taps, 7);
  // 0 -> 5.0, 5.0 -> 5.1, 5.1 -> 5.2 and 5.2 -> 1e300 (held at a day); the NaN and the tap back in
  // time add none.
  EXPECT_EQ(f.histogram[RhythmFigures::kBins], 2);
  EXPECT_EQ(f.histogram[10], 2);
  EXPECT_EQ(f.longestMs, 86400 * 1000);
}

}  // namespace
