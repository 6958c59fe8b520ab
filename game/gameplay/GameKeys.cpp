#include "game/gameplay/GameKeys.h"

#include <array>
#include <vector>

#include "engine/ui/UI.h"
#include "game/gameplay/Grid.h"
#include "game/gameplay/GridController.h"
#include "game/ui/PopTip.h"
#include "game/ui/PopTipSystem.h"

namespace ui = engine::ui;

int GameKeys::LaneOf(engine::KeyCode key) {
  // Left to right in each row: the home keys of two hands, the arrows as a dance pad lays them
  // out, and the numbers.
  static const std::array<std::array<engine::KeyCode, 4>, 4> kLanes{{
      {engine::KeyFromName("D"), engine::KeyFromName("F"), engine::KeyFromName("J"), engine::KeyFromName("K")},
      {engine::KeyFromName("Left"), engine::KeyFromName("Down"), engine::KeyFromName("Up"),
       engine::KeyFromName("Right")},
      {engine::KeyFromName("1"), engine::KeyFromName("2"), engine::KeyFromName("3"), engine::KeyFromName("4")},
      {engine::KeyFromName("Keypad 1"), engine::KeyFromName("Keypad 2"), engine::KeyFromName("Keypad 3"),
       engine::KeyFromName("Keypad 4")},
  }};
  if (key == 0) return -1;
  for (const auto& row : kLanes)
    for (std::size_t lane = 0; lane < row.size(); ++lane)
      if (row[lane] == key) return static_cast<int>(lane);
  return -1;
}

void GameKeys::Update() {
  ui::EventSystem* events = ui::EventSystem::CurrentOrNull();
  if (!events) return;
  static const engine::KeyCode kEscape = engine::KeyFromName("Escape");
  static const engine::KeyCode kR = engine::KeyFromName("R");
  static const engine::KeyCode kSpace = engine::KeyFromName("Space");
  // A copy: a tap may end the run, and what it sets off must not pull the list from under us.
  const std::vector<engine::KeyCode> pressed = engine::Input::Current().frameKeysDown();
  for (const engine::KeyCode key : pressed) {
    if (const int lane = LaneOf(key); lane >= 0) {
      // Each tap finds the bottom row as the tap before left it.
      if (GridController* g = grid.get())
        if (Grid* tile = g->cell(g->rows - 1, lane)) events->ClickCentreOf(tile->gameObject());
    } else if (key == kEscape) {
      // An open popup is the first step back; one without a close button waits for its answer.
      if (PopTip* pop = PopTipSystem::Topmost()) {
        if (pop->Button_Close) events->ClickCentreOf(pop->Button_Close->gameObject());
      } else if (返回按钮) {
        events->ClickCentreOf(返回按钮->gameObject());
      }
    } else if (key == kR || key == kSpace) {
      if (againButton) events->ClickCentreOf(againButton->gameObject());
    }
  }
}
