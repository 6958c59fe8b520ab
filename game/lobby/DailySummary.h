#pragma once
// What the lobby says of the daily grid: the card's line below the mode cards and the 今日 page's
// date, best, runs, streak and strip, all from the daily book and today's date.
#include <array>
#include <string>

#include "game/gameplay/DailyBook.h"

struct DailySummary {
  std::string date;    // "2025-03-01 · UTC"
  std::string best;    // the day's best, or that there is none yet
  std::string runs;    // finished runs today
  std::string streak;  // consecutive days
  std::string card;    // the card's one line
  std::array<DayMark, DailyBook::kStripDays> strip{};
  std::array<int, DailyBook::kStripDays> stripDays{};  // day of the month of each mark

  static DailySummary Of(const DailyBook& book, const DailyDate& today);
  bool operator==(const DailySummary&) const = default;
};
