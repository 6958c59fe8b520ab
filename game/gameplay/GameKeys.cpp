#include "game/gameplay/GameKeys.h"

#include <array>
#include <string>
#include <vector>

#include "engine/ads/AdSdk.h"
#include "engine/ui/UI.h"
#include "game/data/DesktopSettings.h"
#include "game/gameplay/GameProcess.h"
#include "game/gameplay/Grid.h"
#include "game/gameplay/GridController.h"
#include "game/ui/PopTip.h"
#include "game/ui/PopTipSystem.h"

namespace ui = engine::ui;

int GameKeys::LaneOf(engine::KeyCode key) {
  if (key == 0) return -1;
  // The player's own keys first (D F J K unless chosen otherwise): one of them wins over the
  // second hand position below.
  const auto& own = DesktopSettings::Current().lanes;
  for (std::size_t lane = 0; lane < own.size(); ++lane)
    if (engine::KeyFromName(own[lane]) == key) return static_cast<int>(lane);
  // Left to right in each row: the arrows as a dance pad lays them out, and the numbers.
  static const std::array<std::array<engine::KeyCode, 4>, 3> kLanes{{
      {engine::KeyFromName("Left"), engine::KeyFromName("Down"), engine::KeyFromName("Up"),
       engine::KeyFromName("Right")},
      {engine::KeyFromName("1"), engine::KeyFromName("2"), engine::KeyFromName("3"), engine::KeyFromName("4")},
      {engine::KeyFromName("Keypad 1"), engine::KeyFromName("Keypad 2"), engine::KeyFromName("Keypad 3"),
       engine::KeyFromName("Keypad 4")},
  }};
  for (const auto& row : kLanes)
    for (std::size_t lane = 0; lane < row.size(); ++lane)
      if (row[lane] == key) return static_cast<int>(lane);
  return -1;
}

void GameKeys::ShowLaneLetters() {
  if (lettersShown_) return;
  lettersShown_ = true;
  const auto& own = DesktopSettings::Current().lanes;
  for (std::size_t lane = 0; lane < laneLetters.size() && lane < own.size(); ++lane) {
    ui::Text* t = laneLetters[lane].get();
    if (!t) continue;
    std::string name = engine::KeyName(engine::KeyFromName(own[lane]));
    t->text = name;
    t->gameObject()->SetActive(true);
  }
}

void GameKeys::Update() {
  ui::EventSystem* events = ui::EventSystem::CurrentOrNull();
  if (!events) return;
  // The lanes' names serve the run; under the veil of its end they would only be noise.
  if (lettersShown_ && GameProcess::游戏结束了()) {
    for (const auto& t : laneLetters)
      if (t && t->gameObject()->activeSelf()) t->gameObject()->SetActive(false);
  }
  // The video stand-in's keys are its own.
  if (engine::ads::AdSdk::TakesKeys()) return;
  static const engine::KeyCode kEnter[] = {engine::KeyFromName("Return"), engine::KeyFromName("Keypad Enter")};
  static const engine::KeyCode kEscape = engine::KeyFromName("Escape");
  static const engine::KeyCode kR = engine::KeyFromName("R");
  static const engine::KeyCode kSpace = engine::KeyFromName("Space");
  engine::Input& input = engine::Input::Current();
  // A copy: a tap may end the run, and what it sets off must not pull the list from under us.
  const std::vector<engine::KeyCode> pressed = input.frameKeysDown();
  const std::vector<double> times = input.frameKeyDownTimes();
  // A replay plays its own taps: the keys only take the player out of it.
  const bool replay = GameProcess::IsReplaying();
  for (std::size_t i = 0; i < pressed.size(); ++i) {
    const engine::KeyCode key = pressed[i];
    // The tap it stands in for happened when the key went down.
    const engine::Input::HandlingEvent handling(input, i < times.size() ? times[i] : input.eventTime(),
                                                engine::InputDevice::Key);
    if (replay && key != kEscape) continue;
    PopTip* pop = PopTipSystem::Topmost();
    if (pop && (key == kEnter[0] || key == kEnter[1])) {
      // A popup's Enter is its confirm button.
      if (pop->Button_Success) events->ClickCentreOf(pop->Button_Success->gameObject());
    } else if (const int lane = LaneOf(key); lane >= 0) {
      ShowLaneLetters();
      // Each tap finds the bottom row as the tap before left it.
      if (GridController* g = grid.get())
        if (Grid* tile = g->cell(g->rows - 1, lane)) events->ClickCentreOf(tile->gameObject());
    } else if (key == kEscape) {
      // An open popup is the first step back; one without a close button waits for its answer.
      if (pop) {
        if (pop->Button_Close) events->ClickCentreOf(pop->Button_Close->gameObject());
      } else if (返回按钮) {
        events->ClickCentreOf(返回按钮->gameObject());
      }
    } else if (key == kR || key == kSpace) {
      if (againButton) events->ClickCentreOf(againButton->gameObject());
    }
  }
}
