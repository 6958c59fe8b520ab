#pragma once
// Wall-clock time for the save records: a calendar value with the two text forms the save files
// use, and the one place that reads "now", so that tests can pin it.
//
// Text forms:
//  - invariant: "MM/dd/yyyy HH:mm:ss" (03/07/2024 18:05:09), the form of every time stored in a record;
//  - file stamp: "yyyyMMdd_HHmmss" (20240307_180509), the name of a player record file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct DateTime {
  int32_t Year = 1;
  int32_t Month = 1;
  int32_t Day = 1;
  int32_t Hour = 0;
  int32_t Minute = 0;
  int32_t Second = 0;

  std::string ToInvariantString() const;
  std::string ToFileStamp() const;

  // The invariant form; one-digit fields are accepted too. Nothing for text that is not a valid
  // calendar time (month 13, 30 February, 24:00:00, trailing text, ...).
  static std::optional<DateTime> ParseInvariant(std::string_view text);

  // Seconds since 01/01/1970 00:00:00 of the same calendar (no time zone is involved), and back.
  int64_t ToEpochSeconds() const;
  static DateTime FromEpochSeconds(int64_t seconds);

  bool operator==(const DateTime&) const = default;
};

// "Now" for the records. Reads the system clock unless a test has pinned it.
class SaveClock {
 public:
  static DateTime LocalNow();
  static DateTime UtcNow();

  // Pins the clock: UTC now is `utc`, local time is `localOffsetSeconds` ahead of it.
  static void Set(const DateTime& utc, int32_t localOffsetSeconds = 0);
  // Moves a pinned clock on (negative values turn it back).
  static void Advance(int64_t seconds);
  // Back to the system clock.
  static void Reset();
  // The system clock read `seconds` later (earlier when negative) from now on, as if the machine's
  // clock had been set so: the runner's --clock, for trying the calendar from outside. Reset
  // leaves it; ShiftBy(0) takes it back.
  static void ShiftBy(int64_t seconds);
  static bool pinned();
};

// Pins the clock for the lifetime of the object (tests).
class ScopedSaveClock {
 public:
  explicit ScopedSaveClock(const DateTime& utc, int32_t localOffsetSeconds = 0) {
    SaveClock::Set(utc, localOffsetSeconds);
  }
  ~ScopedSaveClock() { SaveClock::Reset(); }
  ScopedSaveClock(const ScopedSaveClock&) = delete;
  ScopedSaveClock& operator=(const ScopedSaveClock&) = delete;
};
