/*
 * Converts between calendar fields, text and seconds since 1970, and supplies the current time.
 * Calendar arithmetic goes through a day count, with DaysFromCivil and CivilFromDays as inverses.
 * Two function-local statics hold the clock state: a pinned time, which wins whenever it is on,
 * and a shift added to system clock readings. Neither is guarded by a lock.
 */
#include "game/data/SaveClock.h"

#include <chrono>
#include <ctime>

#include <fmt/format.h>

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil algorithms).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Years start in March here, so January and February belong to the year before and the leap day
  // falls at the very end.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Days since 1 March: for 1 May the month term is (153 * 2 + 2) / 5 = 61, the lengths of March
  // and April.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era is 400 years, or 146097 days, and 719468 days separate 0000-03-01 from 1970-01-01,
  // which therefore yields 0.
  return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil: day 0 gives doy 306 and mp 10, hence 1 January, and the final term
// moves the year from 1969 to 1970.
void CivilFromDays(int64_t z, int32_t& y, int32_t& m, int32_t& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int32_t>(yoe + era * 400 + (m <= 2));
}

// m must be 1 to 12, as it indexes the table.
int DaysInMonth(int32_t y, int32_t m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : kDays[m - 1];
}

// Reads 1..maxDigits decimal digits at pos.
bool ReadNumber(std::string_view s, std::size_t& pos, std::size_t minDigits, std::size_t maxDigits, int32_t& out) {
  // v cannot overflow with the four digits at most that ParseInvariant asks for. pos moves even
  // when too few digits are found, so the caller has to give up then.
  std::size_t n = 0;
  int32_t v = 0;
  while (pos < s.size() && n < maxDigits && s[pos] >= '0' && s[pos] <= '9') {
    v = v * 10 + (s[pos] - '0');
    ++pos;
    ++n;
  }
  out = v;
  return n >= minDigits;
}

bool Expect(std::string_view s, std::size_t& pos, char c) {
  if (pos >= s.size() || s[pos] != c) return false;
  ++pos;
  return true;
}

struct PinnedClock {
  bool on = false;
  int64_t utcSeconds = 0;
  int32_t localOffset = 0;
};

PinnedClock& Pinned() {
  static PinnedClock clock;
  return clock;
}

int64_t& Shift() {
  static int64_t seconds = 0;
  return seconds;
}

}  // namespace

std::string DateTime::ToInvariantString() const {
  return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", Month, Day, Year, Hour, Minute, Second);
}

std::string DateTime::ToFileStamp() const {
  return fmt::format("{:04}{:02}{:02}_{:02}{:02}{:02}", Year, Month, Day, Hour, Minute, Second);
}

std::optional<DateTime> DateTime::ParseInvariant(std::string_view text) {
  DateTime t;
  std::size_t pos = 0;
  if (!ReadNumber(text, pos, 1, 2, t.Month) || !Expect(text, pos, '/')) return std::nullopt;
  if (!ReadNumber(text, pos, 1, 2, t.Day) || !Expect(text, pos, '/')) return std::nullopt;
  if (!ReadNumber(text, pos, 4, 4, t.Year) || !Expect(text, pos, ' ')) return std::nullopt;
  if (!ReadNumber(text, pos, 1, 2, t.Hour) || !Expect(text, pos, ':')) return std::nullopt;
  if (!ReadNumber(text, pos, 1, 2, t.Minute) || !Expect(text, pos, ':')) return std::nullopt;
  if (!ReadNumber(text, pos, 1, 2, t.Second) || pos != text.size()) return std::nullopt;
  // The month range is tested before DaysInMonth is called, and short-circuiting keeps a bad month
  // out of its table.
  if (t.Year < 1 || t.Month < 1 || t.Month > 12 || t.Day < 1 || t.Day > DaysInMonth(t.Year, t.Month) || t.Hour > 23 ||
      t.Minute > 59 || t.Second > 59)
    return std::nullopt;
  return t;
}

int64_t DateTime::ToEpochSeconds() const {
  return DaysFromCivil(Year, Month, Day) * 86400 + int64_t{Hour} * 3600 + int64_t{Minute} * 60 + Second;
}

DateTime DateTime::FromEpochSeconds(int64_t seconds) {
  int64_t days = seconds / 86400;
  int64_t rest = seconds % 86400;
  // Division truncates towards zero, so times before 1970 need a step back: -1 becomes day -1 with
  // 86399 seconds, 12/31/1969 23:59:59.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  DateTime t;
  CivilFromDays(days, t.Year, t.Month, t.Day);
  t.Hour = static_cast<int32_t>(rest / 3600);
  t.Minute = static_cast<int32_t>(rest / 60 % 60);
  t.Second = static_cast<int32_t>(rest % 60);
  return t;
}

DateTime SaveClock::UtcNow() {
  // A pinned clock ignores the shift.
  if (Pinned().on) return DateTime::FromEpochSeconds(Pinned().utcSeconds);
  const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  return DateTime::FromEpochSeconds(now.time_since_epoch().count() + Shift());
}

DateTime SaveClock::LocalNow() {
  if (Pinned().on) return DateTime::FromEpochSeconds(Pinned().utcSeconds + Pinned().localOffset);
  const std::time_t now = std::time(nullptr) + static_cast<std::time_t>(Shift());
  std::tm local{};
  // If the conversion to local time fails, UTC stands in for it.
  if (localtime_r(&now, &local) == nullptr) return UtcNow();
  DateTime t;
  t.Year = local.tm_year + 1900;
  t.Month = local.tm_mon + 1;
  t.Day = local.tm_mday;
  t.Hour = local.tm_hour;
  t.Minute = local.tm_min;
  t.Second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second reads as the one before it
  return t;
}

void SaveClock::Set(const DateTime& utc, int32_t localOffsetSeconds) {
  Pinned() = {true, utc.ToEpochSeconds(), localOffsetSeconds};
}

// Without a pin this has no visible effect, since utcSeconds is read only while on is set and Set
// overwrites it.
void SaveClock::Advance(int64_t seconds) { Pinned().utcSeconds += seconds; }

void SaveClock::Reset() { Pinned() = {}; }

bool SaveClock::pinned() { return Pinned().on; }

// Replaces the earlier shift instead of adding to it.
void SaveClock::ShiftBy(int64_t seconds) { Shift() = seconds; }
