#include "game/gameplay/RunEnd.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/gameplay/DailyBook.h"
#include "game/gameplay/GameProcess.h"
#include "game/gameplay/GameSettlement.h"
#include "game/gameplay/RhythmCard.h"
#include "game/gameplay/RunKind.h"

namespace {

std::string DailyBestText(const DailyDay* day) {
  if (!day) return "今日尚无最佳";
  if (day->best.won) return fmt::format("今日最佳 {:.2f}秒", day->best.time);
  return fmt::format("今日最佳 {}块", day->best.tiles);
}

}  // namespace

void KeepRunEnd(GameProcess& process) {
  GameSettlement* card = process.GameSettlement.get();
  if (NextRun::IsDaily()) {
    DailyBook& book = DailyBook::Shared();
    const DailyResult run{process._correctBlackClicks >= kDailyTiles, process._correctBlackClicks, process._liveTime};
    const bool best = book.Record(NextRun::date, run);
    if (card && card->bestRecordText) card->bestRecordText->text = DailyBestText(book.Find(NextRun::date));
    if (card && card->newRecordMark) card->newRecordMark->SetActive(best);
  } else if (NextRun::IsPractice()) {
    if (card && card->bestRecordText) card->bestRecordText->text = "练习 · 不计纪录";
    if (card && card->newRecordMark) card->newRecordMark->SetActive(false);
  }
  if (card)
    if (auto* rhythm = card->gameObject()->GetComponentInChildren<RhythmCard>(true))
      rhythm->Show(ComputeRhythm(process.rhythmTaps));
}
