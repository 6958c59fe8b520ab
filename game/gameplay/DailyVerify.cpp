/*
 * Holds a daily log to its date, then its seed, then its mode and target, and replaces the verdict
 * with that of Verify only when all of these agree; the first mismatch returns with its reason.
 */
#include "game/gameplay/DailyVerify.h"

#include <fmt/format.h>

#include "game/gameplay/DailyDate.h"

Verdict VerifyRun(const RunLog& log) {
  if (log.daily.empty()) return Verify(log);
  Verdict v;
  const std::optional<DailyDate> date = DailyDate::Parse(log.daily);
  if (!date) {
    v.line = fmt::format("does not verify: the daily date \"{}\" is not a day", log.daily);
    return v;
  }
  const std::string day = date->ToString();
  if (log.seed != DailySeed(*date)) {
    v.line = fmt::format("does not verify: the seed {} is not the daily seed of {} ({})", log.seed, day,
                         DailySeed(*date));
    return v;
  }
  // The right seed alone is not enough: a run to 20 tiles on the day's grid stops here.
  if (log.mode != 游戏mode::道 || log.target != kDailyTiles) {
    v.line = fmt::format("does not verify: the daily run of {} is a 道 run to {} tiles, this log's is not", day,
                         kDailyTiles);
    return v;
  }
  v = Verify(log);
  // "verified: 道 30 tiles in …" becomes "verified: daily 2025-03-01: 道 30 tiles in …".
  constexpr std::string_view kVerified = "verified: ";
  // A passing line with any other opening is returned unchanged.
  if (v.ok && v.line.starts_with(kVerified))
    v.line = fmt::format("verified: daily {}: {}", day, v.line.substr(kVerified.size()));
  else if (!v.ok) v.line += fmt::format(" (the daily run of {})", day);
  return v;
}
