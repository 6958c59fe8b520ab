#pragma once
// A small bar plot of the correct taps in each second of a run, one bar per second from the left,
// drawn into the object's own rectangle. The busiest second stands out in its own colour.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Text;
}

class TapsPlot : public engine::Component {
 public:
  engine::Color barColor{0, 0, 0, 1};
  engine::Color peakColor{1, 0, 0, 1};
  // Bars are never wider than this, nor closer than the gap, nor thinner than kMinBarWidth.
  float maxBarWidth = 48;
  float gap = 4;
  static constexpr float kMinBarWidth = 2;
  // Shows "最快 N/秒" for the busiest second; may be absent.
  engine::Ref<engine::ui::Text> peakText;

  // Draws `seconds` bars (the run's length rounded up; at least the seconds tapped in), bar i
  // from perSecond[i]. A run longer than the plot can hold at kMinBarWidth shows its last seconds.
  void Show(const std::vector<int32_t>& perSecond, int seconds);

  // The bars as drawn, left to right (tests).
  int bars() const { return bars_; }

 private:
  int bars_ = 0;
};
