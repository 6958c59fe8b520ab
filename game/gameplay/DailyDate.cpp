/*
 * Converts a UTC day between its text, its day number and its grid seed, leaving the calendar
 * arithmetic to DateTime, which also lets Parse reject impossible days.
 */
#include "game/gameplay/DailyDate.h"

#include <fmt/format.h>

#include "game/data/SaveClock.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Reads without a bounds check, so the caller must have checked the length; `out` is left alone
// when a character is not a digit.
bool Digits(std::string_view s, std::size_t from, std::size_t count, int32_t& out) {
  int32_t v = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  out = v;
  return true;
}

}  // namespace

std::optional<DailyDate> DailyDate::Parse(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  DailyDate d;
  if (!Digits(text, 0, 4, d.year) || !Digits(text, 5, 2, d.month) || !Digits(text, 8, 2, d.day)) return std::nullopt;
  if (d.year < 1970 || d.month < 1 || d.month > 12 || d.day < 1) return std::nullopt;
  // A day that does not exist (30 February) comes back as another one.
  if (FromDayNumber(d.DayNumber()) != d) return std::nullopt;
  return d;
}

std::string DailyDate::ToString() const { return fmt::format("{:04}-{:02}-{:02}", year, month, day); }

int64_t DailyDate::DayNumber() const {
  DateTime t;
  t.Year = year;
  t.Month = month;
  t.Day = day;
  return t.ToEpochSeconds() / kSecondsPerDay;
}

DailyDate DailyDate::FromDayNumber(int64_t days) {
  const DateTime t = DateTime::FromEpochSeconds(days * kSecondsPerDay);
  return {t.Year, t.Month, t.Day};
}

// One reading of the clock gives all three fields, so midnight cannot split them between two days.
DailyDate TodayUtc() {
  const DateTime now = SaveClock::UtcNow();
  return {now.Year, now.Month, now.Day};
}

// The zero padding of ToString is part of the hash: "2025-3-1" would deal another grid than
// "2025-03-01".
uint32_t DailySeed(const DailyDate& date) {
  uint32_t h = 2166136261u;
  for (const char c : date.ToString()) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return h;
}
