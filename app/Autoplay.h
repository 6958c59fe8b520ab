#pragma once
#include "app/Options.h"
#include "engine/input/Input.h"

namespace app {

// A player bot: taps the bottom row's black tile `rate` times per second through real pointer
// events at the tile's screen position; with miss=K its K-th tap lands on a white tile instead.
class AutoplayBot {
 public:
  explicit AutoplayBot(Autoplay settings) : settings_(settings) {}
  // Called before each frame with the game time that frame will have.
  void BeforeFrame(double frameTime, engine::Input& input);

 private:
  Autoplay settings_;
  double nextTap_ = -1;
  int taps_ = 0;
};

}  // namespace app
