#include "game/gameplay/RunEnd.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/gameplay/DailyBook.h"
#include "game/gameplay/GameProcess.h"
#include "game/gameplay/GameSettlement.h"
#include "game/gameplay/RhythmCard.h"
#include "game/gameplay/RunKind.h"
#include "game/gameplay/RunLog.h"

namespace {

std::string DailyBestText(const DailyDay* day) {
  if (!day) return "今日尚无最佳";
  if (day->best.won) return fmt::format("今日最佳 {:.2f}秒", day->best.time);
  return fmt::format("今日最佳 {}块", day->best.tiles);
}

std::vector<RhythmTap> CountedTaps(const RunLog& log) {
  // The log holds every tap that reached the bottom row; the counted ones come first, a miss last.
  std::vector<RhythmTap> taps;
  const std::size_t counted = std::min(log.taps.size(), static_cast<std::size_t>(std::max(0, log.result.tiles)));
  for (std::size_t i = 0; i < counted; ++i) {
    const RunTap& t = log.taps[i];
    taps.push_back({static_cast<double>(t.ms) / 1000.0, t.col, t.by == TapBy::Key});
  }
  return taps;
}

}  // namespace

void KeepRunEnd(GameProcess& process) {
  GameSettlement* card = process.GameSettlement.get();
  const RunLog& log = process.runLog();
  // A replay plays a run already counted; whatever run came before it, it is none of these.
  const bool replay = process.replay().has_value();
  if (NextRun::IsDaily() && !replay) {
    DailyBook& book = DailyBook::Shared();
    const DailyResult run{process._correctBlackClicks >= kDailyTiles, process._correctBlackClicks, process._liveTime};
    // The day is the log's: the grid it was dealt, wherever the clock stands now.
    const DailyDate day = DailyDate::Parse(log.daily).value_or(NextRun::date);
    const bool best = book.Record(day, run, RunLogText(log));
    if (card && card->bestRecordText) card->bestRecordText->text = DailyBestText(book.Find(day));
    if (card && card->newRecordMark) card->newRecordMark->SetActive(best);
  } else if (NextRun::IsPractice() && !replay) {
    if (card && card->bestRecordText) card->bestRecordText->text = "练习 · 不计纪录";
    if (card && card->newRecordMark) card->newRecordMark->SetActive(false);
  }
  if (card)
    if (auto* rhythm = card->gameObject()->GetComponentInChildren<RhythmCard>(true))
      rhythm->Show(ComputeRhythm(CountedTaps(log)));
}
