#include "game/lobby/Rank_Self.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/data/PlayersDataController.h"
#include "game/gameplay/GameProcess.h"
#include "game/gameplay/RunLogStore.h"
#include "game/shell/Global.h"

::PlayersSaveData* Rank_Self::PlayersSaveData() const {
  auto* c = PlayersDataController::Instance();
  return c ? c->PlayersSaveData.get() : nullptr;
}

std::string Rank_Self::记录文本(const GameRecord& r) {
  return fmt::format("{}块 {:.2f}秒 {}分", r.块数, r.时间, r.分数);
}

bool Rank_Self::已验(const GameRecord& record) {
  const RunLogParse best = RunLogStore::Best(record.mode);
  return best.log && Verify(*best.log).ok && RunLogGivesRecord(*best.log, record);
}

void Rank_Self::观看(游戏mode mode) {
  RunLogParse best = RunLogStore::Best(mode);
  if (!best.log) {
    engine::Log::Warning("The best run of " + engine::EnumName(mode) + " cannot be played back: " + best.error);
    Global::提示("这一局的记录读不出了");
    return;
  }
  // No energy is paid: a replay is not a run.
  GameProcess::回放记录 = std::move(best.log);
  if (Global::加载游戏场景) Global::加载游戏场景();
}

void Rank_Self::标记(RecordItem* row, 游戏mode mode) {
  if (!row) return;
  const std::optional<GameRecord> record = GameProcess::最佳记录(mode);
  const bool logged = record && RunLogStore::Best(mode).log.has_value();
  if (row->验) {
    row->验->gameObject()->SetActive(record.has_value());
    row->验->text = record && 已验(*record) ? "验" : "未验";
  }
  if (row->观看) {
    row->观看->gameObject()->SetActive(logged);
    row->观看->onClick.RemoveAllListeners();
    row->观看->onClick.AddListener([mode] { 观看(mode); });
  }
}

void Rank_Self::Start() {
  const ::PlayersSaveData* data = PlayersSaveData();
  if (!data) return;
  标记(道记录.get(), 游戏mode::道);
  标记(空记录.get(), 游戏mode::空);
  标记(悟记录.get(), 游戏mode::悟);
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
    if (row) row->Set(记录文本(r));
  }
}
