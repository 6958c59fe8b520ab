/*
 * Wires the back button to the lobby and updates the page's layout once at start.
 */
#include "game/lobby/Plan_DU.h"

#include "game/lobby/MainScene.h"
#include "game/util/LayoutExtensions.h"

void Plan_DU::Start() {
  if (返回) 返回->ClickFun = MainScene::BackToLobby;
  if (LayoutGroup) LayoutExtensions::Update(LayoutGroup.get());
}
