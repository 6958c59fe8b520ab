#pragma once
#include "app/Options.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"

class GridController;

namespace app {

// A player bot: taps the bottom row's black tile `rate` times per second through real pointer
// events at the tile's screen position; with miss=K its K-th tap lands on a white tile instead.
// It starts with the run, once the grid has its tiles, and stops when the run is over. Each tap
// carries its exact due time as its event time: the run's start and every 1/RATE after it.
class AutoplayBot {
 public:
  explicit AutoplayBot(Autoplay settings) : settings_(settings) {}
  // Called before each frame with the game time that frame will have.
  void BeforeFrame(double frameTime, engine::Input& input);

  int taps() const { return taps_; }

 private:
  GridController* FindGrid();
  static constexpr double kFirstTapStep = 0.25;

  Autoplay settings_;
  double nextTap_ = -1;
  int taps_ = 0;
  engine::Ref<GridController> grid_;
};

}  // namespace app
