#pragma once
// The game scene's keys. Each stands in for a tap and goes the tap's way (a click at the centre
// of what it taps, taken only when nothing covers it), so every rule of the grid and the panels
// holds for keys as for fingers:
//   D F J K (or the player's own)  the four tiles of the bottom row, left to right
//   ← ↓ ↑ →, 1 2 3 4, keypad 1-4  the same four tiles for a second hand position
//   Escape                      an open popup's close button, else the back button: to the lobby
//   Enter                       an open popup's confirm button
//   R, Space                    the settlement's "再来一局"
// Keys are read in the order they went down within a frame, each one tap; a key held down taps
// once (repeats are no new presses). Other keys do nothing here.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

namespace engine::ui {
class Button;
}
class GridController;

class GameKeys : public engine::Component {
 public:
  engine::Ref<GridController> grid;
  engine::Ref<engine::ui::Button> 返回按钮;
  engine::Ref<engine::ui::Button> againButton;
  // The lanes' key names over the bottom row, hidden until a lane key is first used in the run.
  std::vector<engine::Ref<engine::ui::Text>> laneLetters;

  // The column a key taps (0 to 3, left to right), or −1 for a key that taps none.
  static int LaneOf(engine::KeyCode key);

  void Update() override;

 private:
  void ShowLaneLetters();
  bool lettersShown_ = false;
};
