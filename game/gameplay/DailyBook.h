#pragma once
// The daily grid's own file, `daily.json` in the data folder: for every UTC day with a finished
// daily run, how many were finished and the best of them, whose run log is kept beside it as
// `Daily/<date>.json`. The game's records know nothing of it, and it of them.
//
// A file that cannot be trusted never costs the player a record and never stops the game: it is
// kept as it was under `daily.json.damaged` and what could be read of it is used (nothing, when
// nothing could). Days listed twice are merged into one; days after today (a clock set back) are
// kept as they are and count again once their day has come; a file of a later version of the
// game is read but never overwritten. Each of these says so once in the log.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/gameplay/DailyDate.h"

// One finished daily run.
struct DailyResult {
  bool won = false;
  int32_t tiles = 0;
  float time = 0;  // seconds

  bool operator==(const DailyResult&) const = default;
};

struct DailyDay {
  DailyDate date;
  int32_t runs = 0;  // finished daily runs of that day's grid
  DailyResult best;
  bool hasLog = false;  // the best run's log is kept in Daily/<date>.json

  bool operator==(const DailyDay&) const = default;
};

// How a day of the strip is marked.
enum class DayMark { None, Played, Won };

class DailyBook {
 public:
  static constexpr const char* kFileName = "daily.json";
  static constexpr const char* kLogFolder = "Daily";
  static constexpr int kStripDays = 14;
  // Far beyond a lifetime of days; a file any larger is not one of ours.
  static constexpr std::size_t kMaxBytes = 1024 * 1024;
  static constexpr int32_t kVersion = 1;

  // The book of the data folder `folder`, empty until Load.
  explicit DailyBook(std::string folder);

  // Reads the file (see above for what a doubtful one gives).
  void Load();

  // One entry per day, oldest first.
  const std::vector<DailyDay>& days() const { return days_; }
  const DailyDay* Find(const DailyDate& date) const;

  // Counts a finished run of `date`'s grid and writes the file; true when the run is the day's
  // new best. The best run's log, when given, is written before the book, so the book never names
  // a log that is not there. A file that cannot be written leaves the run counted for this
  // session and one error line.
  bool Record(const DailyDate& date, const DailyResult& run, std::string_view logText = {});

  // Consecutive days with a finished run, up to today, or up to yesterday while today has none yet.
  int Streak(const DailyDate& today) const;
  // The last kStripDays days, oldest first, today last.
  std::array<DayMark, kStripDays> Strip(const DailyDate& today) const;

  // A run beats a day's best: a win beats a loss, a faster win a slower one, more tiles fewer.
  static bool Better(const DailyResult& run, const DailyResult& best);

  std::string Path() const;
  std::string LogPath(const DailyDate& date) const;
  // False for a file written by a later version of the game: it is left as it is.
  bool writable() const { return writable_; }
  // Grows with every change of the days: a view redraws only when it has moved.
  int revision() const { return revision_; }
  // The latest revision of any book: a view that saw it needs to look at no book at all (finding
  // the shared book asks the file system for the data folder).
  static int LatestRevision();

  // The book of the current data folder, loaded on first use and again whenever the data folder
  // has changed since.
  static DailyBook& Shared();

 private:
  bool Save();
  bool WriteLog(const DailyDate& date, std::string_view text);

  std::string folder_;
  std::vector<DailyDay> days_;
  bool writable_ = true;
  int revision_ = 0;
};
