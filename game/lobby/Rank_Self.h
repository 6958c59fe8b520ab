#pragma once
// The player's best record of each mode, one row per mode, filled once before the first frame.
// Rows of modes without a record keep the scene's text. A record shows "验" when the kept log of
// its run verifies and gives the record's numbers, "未验" otherwise (an old record from before
// logs, a hand-edited one); one with a log can be watched ("观看").
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/data/GameRecord.h"
#include "game/lobby/RecordItem.h"

class PlayersSaveData;

class Rank_Self : public engine::Component {
 public:
  engine::Ref<RecordItem> 道记录;
  engine::Ref<RecordItem> 悟记录;
  engine::Ref<RecordItem> 空记录;

  ::PlayersSaveData* PlayersSaveData() const;

  void Start() override;

  // "{块数}块 {时间:F2}秒 {分数}分".
  static std::string RecordText(const GameRecord& record);

  // Plays the kept best run of `mode` back in the game scene, costing nothing.
  static void Watch(游戏mode mode);
  // Whether the kept log of `record`'s mode verifies and gives its numbers.
  static bool IsVerified(const GameRecord& record);

 private:
  void MarkRow(RecordItem* row, 游戏mode mode);
};

// A wider ranking; nothing yet.
class Rank_All : public engine::Component {};
