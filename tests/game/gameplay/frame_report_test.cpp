// The frame report at the end of a run: median, 99th percentile and long frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameplay/FrameReport.h"

TEST(FrameReport, MedianPercentileAndLongFramesOfARun) {
  struct Case {
    const char* what;
    std::vector<double> frames;
    double median, p99;  // seconds, to the histogram's hundredth of a millisecond
    int64_t longFrames;
  };
  std::vector<double> mostlySmooth(990, 1.0 / 60);
  mostlySmooth.insert(mostlySmooth.end(), 10, 0.050);  // ten hitches of 50 ms in a thousand frames
  std::vector<double> hitchy(980, 1.0 / 60);
  hitchy.insert(hitchy.end(), 20, 0.050);
  const std::vector<Case> cases = {
      {"no frames", {}, 0, 0, 0},
      {"steady 60", std::vector<double>(600, 1.0 / 60), 1.0 / 60, 1.0 / 60, 0},
      {"ten hitches in a thousand", mostlySmooth, 1.0 / 60, 1.0 / 60, 10},
      {"twenty hitches in a thousand", hitchy, 1.0 / 60, 0.050, 20},
      // Exactly 1.5 intervals is not longer than 1.5 intervals; a stall beyond ten seconds still counts.
      {"the edges", {0.025, 0.0251, 12.0}, 0.0251, 12.0, 2},
  };
  for (const Case& c : cases) {
    FrameReport r;
    r.Begin(1.0 / 60);
    for (double f : c.frames) r.Add(f);
    EXPECT_EQ(r.frames(), static_cast<int64_t>(c.frames.size())) << c.what;
    EXPECT_EQ(r.longFrames(), c.longFrames) << c.what;
    // The last bin holds everything from ten seconds on; it reports its own middle.
    const double slack = c.p99 > 10 ? 2.1 : 1e-5;
    EXPECT_NEAR(r.Percentile(0.5), c.median, c.median > 10 ? 2.1 : 1e-5) << c.what;
    EXPECT_NEAR(r.Percentile(0.99), c.p99, slack) << c.what;
  }
  FrameReport line;
  line.Begin(1.0 / 60);
  for (int i = 0; i < 250; ++i) line.Add(1.0 / 60);
  line.Add(0.040);
  EXPECT_EQ(line.Line(), "本局帧时：中位 16.7 ms，99% 16.7 ms，长于 1.5 个刷新间隔（25.0 ms）的 1 帧，共 251 帧");
}
