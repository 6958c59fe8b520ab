#pragma once
// The rhythm of a run on its result card, beside the taps-per-second plot: the mean interval
// between taps, its spread and the longest hesitation in whole milliseconds (RhythmMean,
// RhythmSpread, RhythmLongest), the taps of each lane when keys were used (RhythmLanes), and a
// second view of the plot area with the histogram of the intervals. A tap on the plot area, or
// ← or → while the card shows, turns from one view to the other.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/gameplay/Rhythm.h"

namespace engine::ui {
class Text;
}

class RhythmCard : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> mean;
  engine::Ref<engine::ui::Text> spread;
  engine::Ref<engine::ui::Text> longest;
  engine::Ref<engine::ui::Text> lanes;
  // The two views of the plot area: the parts of the taps-per-second view (its plot and peak line)
  // and the histogram's own, with the bins' rectangle and the line naming the busiest bin. The
  // caption above them is the views' shared one.
  std::vector<engine::Ref<engine::GameObject>> secondsParts;
  engine::Ref<engine::GameObject> histogramView;
  engine::Ref<engine::GameObject> bins;
  engine::Ref<engine::ui::Text> histogramPeak;
  engine::Ref<engine::ui::Text> caption;
  engine::Color barColor{0, 0, 0, 1};
  engine::Color peakColor{1, 0, 0, 1};
  // The lanes' names, left to right, as the card writes them.
  std::vector<std::string> laneNames{"D", "F", "J", "K"};

  // Fills the texts and the histogram from the run's taps; the card opens on the seconds' view.
  void Show(const RhythmFigures& figures);
  void Toggle();
  bool ShowsHistogram() const { return histogram_; }
  const RhythmFigures& figures() const { return figures_; }

  void Update() override;

 private:
  void DrawHistogram();
  void NameBusiestBin();
  void ShowView();

  RhythmFigures figures_;
  bool histogram_ = false;
};
