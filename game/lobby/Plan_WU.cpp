/*
 * Offers time limits from 8s to 20s in steps of two seconds and passes the selected one to the
 * lobby as a float; without a lobby or a selector the click does nothing.
 */
#include "game/lobby/Plan_WU.h"

#include <string>
#include <vector>

#include "game/lobby/MainScene.h"

void Plan_WU::Start() {
  engine::Ref<Plan_WU> self(this);
  if (返回) 返回->ClickFun = MainScene::BackToLobby;
  if (开始游戏)
    开始游戏->ClickFun = [self] {
      if (self) self->开始();
    };
  std::vector<int32_t> values;
  std::vector<std::string> labels;
  for (int32_t v = 8; v <= 20; v += 2) {
    values.push_back(v);
    labels.push_back(std::to_string(v) + "s");
  }
  if (块选择) 块选择->SetOptions(labels, values, true);
}

void Plan_WU::开始() {
  MainScene* lobby = MainScene::Instance();
  if (lobby && 块选择) lobby->开始_悟(static_cast<float>(块选择->SelectedValue()), false);
}
