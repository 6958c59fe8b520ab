#pragma once
// How smoothly a run was drawn: its frame times, reported once at the end of the run as the
// median, the 99th percentile and the count of frames longer than 1.5 refresh intervals (a frame
// the display had to show twice). Kept as a histogram of fixed size, so a run of hours costs what
// a run of seconds does, and adding a frame is a few operations.
#include <cstdint>
#include <string>
#include <vector>

class FrameReport {
 public:
  // `refreshSeconds`: the display's refresh interval.
  void Begin(double refreshSeconds);
  void Add(double frameSeconds);

  int64_t frames() const { return frames_; }
  int64_t longFrames() const { return long_; }
  // The frame time below which `fraction` of the frames lie (0.5: the median), in seconds, to
  // a hundredth of a millisecond below 100 ms and a millisecond above; 0 without frames.
  double Percentile(double fraction) const;
  // The line for the game's log.
  std::string Line() const;

 private:
  std::vector<uint32_t> bins_;
  int64_t frames_ = 0;
  int64_t long_ = 0;
  double refresh_ = 1.0 / 60.0;
};
