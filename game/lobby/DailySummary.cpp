#include "game/lobby/DailySummary.h"

#include <fmt/format.h>

DailySummary DailySummary::Of(const DailyBook& book, const DailyDate& today) {
  DailySummary s;
  s.date = today.ToString() + " · UTC";
  const DailyDay* day = book.Find(today);
  if (!day) s.best = "今日尚无最佳";
  else if (day->best.won) s.best = fmt::format("今日最佳 {:.2f}秒", day->best.time);
  else s.best = fmt::format("今日最佳 {}块", day->best.tiles);
  s.runs = fmt::format("今日已行 {} 局", day ? day->runs : 0);
  const int streak = book.Streak(today);
  s.streak = fmt::format("连续 {} 日", streak);
  // The card is small: the best once there is one, else the streak that today's run would carry on.
  if (day)
    s.card = day->best.won ? fmt::format("最佳 {:.2f}秒", day->best.time) : fmt::format("最佳 {}块", day->best.tiles);
  else s.card = streak > 0 ? fmt::format("连续 {} 日", streak) : "每日一局";
  s.strip = book.Strip(today);
  for (int i = 0; i < DailyBook::kStripDays; ++i)
    s.stripDays[static_cast<std::size_t>(i)] = today.Plus(i - (DailyBook::kStripDays - 1)).day;
  return s;
}
