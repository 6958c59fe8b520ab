/*
 * Fills the three record rows from the saved best records and the kept run logs. Start first sets
 * the marks and watch buttons, then writes the record lines. Watch passes a log to the game scene
 * through the static GameProcess::replayLog.
 */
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

std::string Rank_Self::RecordText(const GameRecord& r) {
  // 30 tiles in 12.5 seconds with 7 points read "30块 12.50秒 7分".
  return fmt::format("{}块 {:.2f}秒 {}分", r.块数, r.时间, r.分数);
}

bool Rank_Self::IsVerified(const GameRecord& record) {
  const RunLogParse best = RunLogStore::Best(record.mode);
  // The log is dereferenced only after the first test finds one. A log that verifies must still
  // give this record's numbers.
  return best.log && Verify(*best.log).ok && RunLogGivesRecord(*best.log, record);
}

void Rank_Self::Watch(游戏mode mode) {
  RunLogParse best = RunLogStore::Best(mode);
  if (!best.log) {
    engine::Log::Warning("The best run of " + engine::EnumName(mode) + " cannot be played back: " + best.error);
    Global::提示("这一局的记录读不出了");
    return;
  }
  // No energy is paid: a replay is not a run.
  GameProcess::replayLog = std::move(best.log);
  // The log is stored before the load is asked for, so it is in place however soon the scene
  // starts.
  if (Global::加载游戏场景) Global::加载游戏场景();
}

void Rank_Self::MarkRow(RecordItem* row, 游戏mode mode) {
  if (!row) return;
  const std::optional<GameRecord> record = GameProcess::BestRecord(mode);
  // A log without a record does not count, so the watch button stays hidden then.
  const bool logged = record && RunLogStore::Best(mode).log.has_value();
  if (row->verified) {
    row->verified->gameObject()->SetActive(record.has_value());
    row->verified->text = record && IsVerified(*record) ? "验" : "未验";
  }
  if (row->watch) {
    row->watch->gameObject()->SetActive(logged);
    // Clearing first keeps a single listener however often the row is marked; it also drops
    // listeners added elsewhere.
    row->watch->onClick.RemoveAllListeners();
    row->watch->onClick.AddListener([mode] { Watch(mode); });
  }
}

void Rank_Self::Start() {
  const ::PlayersSaveData* data = PlayersSaveData();
  if (!data) return;
  // Marking does not depend on the loop below, so a mode without a record still gets its mark and
  // watch button hidden.
  MarkRow(道记录.get(), 游戏mode::道);
  MarkRow(空记录.get(), 游戏mode::空);
  MarkRow(悟记录.get(), 游戏mode::悟);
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
