/*
 * Fills the swipe selector with tile counts and hands the selected one to the lobby when the start
 * button is clicked; without a lobby or a selector the click does nothing.
 */
#include "game/lobby/Plan_DAO.h"

#include <string>
#include <vector>

#include "game/lobby/MainScene.h"

void Plan_DAO::Start() {
  engine::Ref<Plan_DAO> self(this);
  if (返回) 返回->ClickFun = MainScene::BackToLobby;
  if (开始游戏)
    开始游戏->ClickFun = [self] {
      if (self) self->开始();
    };
  std::vector<int32_t> values;
  std::vector<std::string> labels;
  // Both ends are included: seven options, 30格 to 90格.
  for (int32_t v = 30; v <= 90; v += 10) {
    values.push_back(v);
    labels.push_back(std::to_string(v) + "格");
  }
  if (块选择) 块选择->SetOptions(labels, values, true);
}

void Plan_DAO::开始() {
  MainScene* lobby = MainScene::Instance();
  if (lobby && 块选择) lobby->开始_道(块选择->SelectedValue(), false);
}
