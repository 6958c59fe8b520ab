#include "game/lobby/Rank_Self.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/data/PlayersDataController.h"

::PlayersSaveData* Rank_Self::PlayersSaveData() const {
  auto* c = PlayersDataController::Instance();
  return c ? c->PlayersSaveData.get() : nullptr;
}

std::string Rank_Self::RecordText(const GameRecord& r) {
  return fmt::format("{}块 {:.2f}秒 {}分", r.块数, r.时间, r.分数);
}

void Rank_Self::Start() {
  const ::PlayersSaveData* data = PlayersSaveData();
  if (!data) return;
  for (const GameRecord& r : data->最佳游戏记录) {
    RecordItem* row = r.mode == 游戏mode::道   ? 道记录.get()
                      : r.mode == 游戏mode::空 ? 空记录.get()
                      : r.mode == 游戏mode::悟 ? 悟记录.get()
                                               : nullptr;
    if (r.mode != 游戏mode::道 && r.mode != 游戏mode::空 && r.mode != 游戏mode::悟) {
      // Only a hand-edited save holds one: what was filled stays, the rest keeps the scene's text.
      engine::Log::Error(fmt::format("最佳游戏记录中有未知的游戏模式: {}", static_cast<int32_t>(r.mode)), this);
      return;
    }
    if (row) row->Set(RecordText(r));
  }
}
