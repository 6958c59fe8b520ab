#include "game/gameplay/DailyBook.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "game/data/AtomicFile.h"

namespace fs = std::filesystem;

namespace {

// A run longer than a day is no run of this game.
constexpr float kLongestRun = 86400.0f;

// The file's form: plain fields the record reader knows, so a missing one keeps its default.
struct DayEntry {
  std::string date;
  int32_t runs = 0;
  bool won = false;
  int32_t tiles = 0;
  float time = 0;
  std::string log;  // "Daily/<date>.json", or empty
  template <class V>
  void Fields(V& v) {
    v("date", date);
    v("runs", runs);
    v("won", won);
    v("tiles", tiles);
    v("time", time);
    v("log", log);
  }
};

struct BookFile {
  int32_t version = DailyBook::kVersion;
  std::vector<DayEntry> days;
  template <class V>
  void Fields(V& v) {
    v("version", version);
    v("days", days);
  }
};

std::string LogName(const DailyDate& date) {
  return std::string(DailyBook::kLogFolder) + "/" + date.ToString() + ".json";
}

// A sound result: tiles the daily run can reach, a time a run can take, won exactly at the target.
bool SaneResult(const DailyResult& r) {
  return r.tiles >= 0 && r.tiles <= kDailyTiles && std::isfinite(r.time) && r.time >= 0 && r.time <= kLongestRun &&
         r.won == (r.tiles == kDailyTiles);
}

// One count for every book, so a book made afresh never repeats a revision an older one had.
int gRevision = 0;
int NextRevision() { return ++gRevision; }

int32_t SaturatingAdd(int32_t a, int32_t b) {
  const int64_t sum = int64_t{a} + b;
  return static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
}

}  // namespace

DailyBook::DailyBook(std::string folder) : folder_(std::move(folder)) {}

std::string DailyBook::Path() const { return (fs::path(folder_) / kFileName).string(); }

std::string DailyBook::LogPath(const DailyDate& date) const { return (fs::path(folder_) / LogName(date)).string(); }

const DailyDay* DailyBook::Find(const DailyDate& date) const {
  const auto it = std::lower_bound(days_.begin(), days_.end(), date,
                                   [](const DailyDay& d, const DailyDate& x) { return d.date < x; });
  return it != days_.end() && it->date == date ? &*it : nullptr;
}

bool DailyBook::Better(const DailyResult& run, const DailyResult& best) {
  if (run.won != best.won) return run.won;
  if (run.won) return run.time < best.time;
  if (run.tiles != best.tiles) return run.tiles > best.tiles;
  return run.time < best.time;
}

void DailyBook::Load() {
  revision_ = NextRevision();
  days_.clear();
  writable_ = true;
  const std::string path = Path();
  std::string text;
  std::string error;
  switch (AtomicFile::Read(path, text, kMaxBytes, &error)) {
    case AtomicFile::ReadStatus::Ok: break;
    case AtomicFile::ReadStatus::Missing: return;
    case AtomicFile::ReadStatus::TooLarge:
    case AtomicFile::ReadStatus::Failed: {
      // Kept, in case it is the player's only copy; the next finished run writes a fresh book.
      const auto copy = AtomicFile::KeepCopy(path, path + std::string(AtomicFile::kDamagedSuffix));
      engine::Log::Warning(fmt::format("The daily book {} cannot be read ({}); it starts afresh{}", path, error,
                                       copy ? ", the old one kept as " + *copy : ""));
      return;
    }
    default:
      // A link or a folder in its place is nothing of ours to copy; the next write replaces a link.
      engine::Log::Warning(fmt::format("The daily book {} is not a file ({}); it starts afresh", path, error));
      return;
  }

  BookFile file;
  const engine::json::ReadResult read = engine::json::ReadRecordText(text, file);
  if (!read.IsOk()) {
    const auto copy = AtomicFile::KeepCopy(path, path + std::string(AtomicFile::kDamagedSuffix));
    engine::Log::Warning(fmt::format("The daily book {} is damaged ({}); it starts afresh{}", path,
                                     read.IsNoRecord() ? "empty" : read.message,
                                     copy ? ", the old one kept as " + *copy : ""));
    return;
  }
  if (file.version > kVersion) {
    // A later game may know more than we do: its book is read for what we understand and left as it is.
    writable_ = false;
    engine::Log::Warning(
        fmt::format("The daily book {} comes from a later version of the game ({}); it is read but not written", path,
                    file.version));
  }

  int dropped = 0, mended = 0, merged = 0;
  for (const DayEntry& e : file.days) {
    const std::optional<DailyDate> date = DailyDate::Parse(e.date);
    DailyDay day;
    day.best = {e.won, e.tiles, e.time};
    if (!date || !SaneResult(day.best)) {
      ++dropped;
      continue;
    }
    day.date = *date;
    day.runs = e.runs;
    if (day.runs < 1) {  // a day is listed because a run of it was finished
      day.runs = 1;
      ++mended;
    }
    day.hasLog = !e.log.empty();
    if (day.hasLog && e.log != LogName(day.date)) {
      // Only the day's own log is ever read: a name elsewhere could lead out of the data folder.
      day.hasLog = false;
      ++mended;
    }
    days_.push_back(day);
  }
  std::stable_sort(days_.begin(), days_.end(), [](const DailyDay& a, const DailyDay& b) { return a.date < b.date; });
  std::vector<DailyDay> unique;
  for (const DailyDay& d : days_) {
    if (!unique.empty() && unique.back().date == d.date) {
      DailyDay& kept = unique.back();
      kept.runs = SaturatingAdd(kept.runs, d.runs);
      if (Better(d.best, kept.best)) kept.best = d.best;
      kept.hasLog = kept.hasLog || d.hasLog;
      ++merged;
      continue;
    }
    unique.push_back(d);
  }
  days_ = std::move(unique);

  if (dropped + mended + merged > 0) {
    const auto copy = AtomicFile::KeepCopy(path, path + std::string(AtomicFile::kDamagedSuffix));
    engine::Log::Warning(fmt::format(
        "The daily book {} needed mending: {} unreadable day(s) left out, {} mended, {} listed twice merged{}", path,
        dropped, mended, merged, copy ? "; the file as it was is kept as " + *copy : ""));
  }
  const DailyDate today = TodayUtc();
  if (!days_.empty() && days_.back().date > today)
    engine::Log::Warning(fmt::format(
        "The daily book {} holds days after today ({} is later than {}): the clock may have been set back. They are "
        "kept and count again once their day comes",
        path, days_.back().date.ToString(), today.ToString()));
}

bool DailyBook::Record(const DailyDate& date, const DailyResult& given, std::string_view logText) {
  DailyResult run = given;
  if (!std::isfinite(run.time) || run.time < 0) run.time = 0;
  run.time = std::min(run.time, kLongestRun);
  run.tiles = std::clamp(run.tiles, 0, kDailyTiles);
  // The target tap ends the run as won: the tiles say how it ended.
  run.won = run.tiles == kDailyTiles;

  auto it = std::lower_bound(days_.begin(), days_.end(), date,
                             [](const DailyDay& d, const DailyDate& x) { return d.date < x; });
  const bool fresh = it == days_.end() || it->date != date;
  if (fresh) {
    DailyDay day;
    day.date = date;
    it = days_.insert(it, day);
  }
  DailyDay& day = *it;
  revision_ = NextRevision();
  const bool best = fresh || Better(run, day.best);
  day.runs = SaturatingAdd(day.runs, 1);
  if (best) {
    day.best = run;
    // The old log no longer goes with the best; the new one does, once it is on the disk.
    day.hasLog = false;
    if (!logText.empty() && writable_) day.hasLog = WriteLog(date, logText);
  }
  Save();
  return best;
}

bool DailyBook::WriteLog(const DailyDate& date, std::string_view text) {
  const fs::path folder = fs::path(folder_) / kLogFolder;
  std::error_code ec;
  // A link in the folder's place would carry the log somewhere else.
  if (fs::is_symlink(fs::symlink_status(folder, ec))) {
    engine::Log::Error(
        fmt::format("The daily logs' folder {} is a link; the day's best run log is not kept", folder.string()));
    return false;
  }
  fs::create_directories(folder, ec);
  std::string error;
  if (ec || !AtomicFile::Write(LogPath(date), text, &error)) {
    engine::Log::Error(
        fmt::format("The day's best run log cannot be written to {}: {}", LogPath(date), ec ? ec.message() : error));
    return false;
  }
  return true;
}

bool DailyBook::Save() {
  if (!writable_) {
    engine::Log::Warning("The daily book of a later version is left as it is; this run counts for this session only");
    return false;
  }
  BookFile file;
  for (const DailyDay& d : days_) {
    DayEntry e;
    e.date = d.date.ToString();
    e.runs = d.runs;
    e.won = d.best.won;
    e.tiles = d.best.tiles;
    e.time = d.best.time;
    if (d.hasLog) e.log = LogName(d.date);
    file.days.push_back(std::move(e));
  }
  std::string error;
  if (!AtomicFile::Write(Path(), engine::json::ToRecordText(file), &error)) {
    engine::Log::Error(fmt::format("The daily book cannot be written to {}: {}", Path(), error));
    return false;
  }
  return true;
}

int DailyBook::Streak(const DailyDate& today) const {
  DailyDate day = today;
  // While today has no finished run yet, yesterday's streak still stands.
  if (!Find(day)) day = day.Plus(-1);
  int streak = 0;
  for (const DailyDay* d = Find(day); d && d->runs > 0; d = Find(day)) {
    ++streak;
    day = day.Plus(-1);
  }
  return streak;
}

std::array<DayMark, DailyBook::kStripDays> DailyBook::Strip(const DailyDate& today) const {
  std::array<DayMark, kStripDays> marks{};
  for (int i = 0; i < kStripDays; ++i) {
    const DailyDay* d = Find(today.Plus(i - (kStripDays - 1)));
    marks[static_cast<std::size_t>(i)] = !d ? DayMark::None : d->best.won ? DayMark::Won : DayMark::Played;
  }
  return marks;
}

int DailyBook::LatestRevision() { return gRevision; }

DailyBook& DailyBook::Shared() {
  static std::unique_ptr<DailyBook> book;
  const std::string folder = engine::Application::persistentDataPath();
  if (!book || book->folder_ != folder) {
    book = std::make_unique<DailyBook>(folder);
    book->Load();
  }
  return *book;
}
