/*
 * Replaces whatever stands in the grid with copies of the button template. A click logs the
 * button's index and asks the lobby for a run, or logs a warning when there is no lobby.
 */
#include "game/lobby/SelectGameLevel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/lobby/MainScene.h"
#include "game/ui/EffectManager.h"
#include "game/util/ObjectExtensions.h"
#include "game/util/TransformExtensions.h"

void SelectGameLevel::Start() {
  if (!GridLayoutGroup) return;
  engine::Transform* grid = GridLayoutGroup->transform();
  TransformExtensions::DestroyChildren(grid);
  ObjectExtensions::批量创建<UI_Button>(模板, grid, kLevels, [](UI_Button* button, int i) {
    if (!button) return;
    // Index 0 is labelled 1 and index 19 is labelled 20.
    button->SetTextStr(std::to_string(i + 1));
    button->ClickFun = [i] { StartLevel(i); };
  });
}

void SelectGameLevel::StartLevel(int i) {
  engine::Log::Info(std::to_string(i));
  if (MainScene* lobby = MainScene::Instance()) lobby->开始游戏();
  else engine::Log::Warning("没有大厅，无法开始关卡 " + std::to_string(i + 1));
}
