#pragma once
// The daily grid's calendar: a day in UTC, its text "YYYY-MM-DD" and the seed of its grid. Every
// copy of the game on every machine deals the same grid on the same UTC day, with no server: the
// seed is a hash of the date's text alone.
//
// The seed is FNV-1a in 32 bits over the ten ASCII bytes of "YYYY-MM-DD":
//   h = 2166136261; for each byte b: h = (h XOR b) × 16777619, modulo 2^32.
// So "2025-03-01" gives 3203525244. The hash and its two constants are part of the game: changing
// them would deal every player another grid for every day already played.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct DailyDate {
  int32_t year = 1970;
  int32_t month = 1;
  int32_t day = 1;

  // Exactly "YYYY-MM-DD" of a real calendar day of the years 1970 to 9999; nothing otherwise.
  static std::optional<DailyDate> Parse(std::string_view text);
  std::string ToString() const;

  // Days since 1970-01-01, and back.
  int64_t DayNumber() const;
  static DailyDate FromDayNumber(int64_t days);
  DailyDate Plus(int64_t days) const { return FromDayNumber(DayNumber() + days); }

  auto operator<=>(const DailyDate&) const = default;
};

// Today in UTC, read from the records' clock: the system clock, unless a test pinned it or the
// runner was told to shift it (SaveClock).
DailyDate TodayUtc();

uint32_t DailySeed(const DailyDate& date);

// The daily run: a 道 run to this many tiles.
inline constexpr int32_t kDailyTiles = 30;
