#include "game/gameplay/FrameReport.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace {
// 0.01 ms bins up to 100 ms, then 1 ms bins up to 10 s, then one bin for anything longer.
constexpr int kFineBins = 10'000;
constexpr int kCoarseBins = 9'900;
constexpr int kBins = kFineBins + kCoarseBins + 1;

int BinOf(double seconds) {
  const double ms = std::max(seconds, 0.0) * 1000.0;
  if (ms < 100.0) return std::min(static_cast<int>(ms * 100.0), kFineBins - 1);
  return std::min(kFineBins + static_cast<int>(ms - 100.0), kBins - 1);
}

// The middle of a bin, in seconds.
double Middle(int bin) {
  if (bin < kFineBins) return (bin + 0.5) / 100.0 / 1000.0;
  return (100.0 + (bin - kFineBins) + 0.5) / 1000.0;
}
}  // namespace

void FrameReport::Begin(double refreshSeconds) {
  bins_.assign(kBins, 0);
  frames_ = long_ = 0;
  refresh_ = refreshSeconds > 0 ? refreshSeconds : 1.0 / 60.0;
}

void FrameReport::Add(double frameSeconds) {
  if (bins_.empty()) Begin(refresh_);
  if (!(frameSeconds >= 0)) frameSeconds = 0;
  ++bins_[static_cast<std::size_t>(BinOf(frameSeconds))];
  ++frames_;
  if (frameSeconds > 1.5 * refresh_) ++long_;
}

double FrameReport::Percentile(double fraction) const {
  if (frames_ == 0) return 0;
  // The frame at this rank (1-based) and every frame before it lie at or below the answer.
  const auto rank = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(fraction * static_cast<double>(frames_))));
  int64_t seen = 0;
  for (int b = 0; b < kBins; ++b) {
    seen += bins_[static_cast<std::size_t>(b)];
    if (seen >= rank) return Middle(b);
  }
  return Middle(kBins - 1);
}

std::string FrameReport::Line() const {
  return fmt::format("本局帧时：中位 {:.1f} ms，99% {:.1f} ms，长于 1.5 个刷新间隔（{:.1f} ms）的 {} 帧，共 {} 帧",
                     Percentile(0.5) * 1000.0, Percentile(0.99) * 1000.0, 1.5 * refresh_ * 1000.0, long_, frames_);
}
