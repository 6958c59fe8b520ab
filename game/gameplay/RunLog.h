#pragma once
// The log of one run: its mode, target and time limit, the seed its grid was dealt from, and
// every tap with the time it happened and the column it hit. The seed and the taps are the whole
// run: Verify deals the grid again from the seed and replays the taps on it, without a window or a
// sound, and a replay plays them in the game scene. Nothing here knows the scene.
//
// The file is one line of JSON, a few hundred bytes:
//   {"version": 1, "mode": "道", "target": 30, "limit": 8.0, "seed": 7, "build": "0.1.0",
//    "taps": [{"t": 0.412, "col": 2, "by": "key"}, …], "result": {"tiles": 30, "time": 4.143, "won": true}}
// Times are seconds to the millisecond. Inside, every time is a whole number of milliseconds, so
// that the run, its log, its record and its verification all compare exactly.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Random.h"
#include "game/common/GameTypes.h"
#include "game/data/GameRecord.h"

// Every run is played on a grid of this size; a log does not repeat it.
inline constexpr int32_t kRunColumns = 4;
inline constexpr int32_t kRunRows = 5;
// A run log is a few hundred bytes, a long endless run some tens of kilobytes.
inline constexpr std::size_t kMaxRunLogBytes = 1024 * 1024;
// No time in a log lies beyond this (about 31 years): every time stays exact in a double.
inline constexpr int64_t kMaxRunMs = 1'000'000'000'000;

enum class TapBy { Mouse, Touch, Key };

struct RunTap {
  int64_t ms = 0;  // run time of the tap
  int32_t col = 0;
  TapBy by = TapBy::Mouse;
  bool operator==(const RunTap&) const = default;
};

struct RunResult {
  int32_t tiles = 0;
  int64_t ms = 0;  // the target tap (道), the miss, or the limit (悟)
  bool won = false;
  bool operator==(const RunResult&) const = default;
};

struct RunLog {
  static constexpr int32_t kVersion = 1;
  int32_t version = kVersion;
  游戏mode mode = 游戏mode::道;
  int32_t target = 0;
  int64_t limitMs = 0;
  uint32_t seed = 0;
  std::string build;
  // A daily run's date ("YYYY-MM-DD", UTC): its grid is that day's. Empty for any other run, and
  // then not in the file.
  std::string daily;
  std::vector<RunTap> taps;  // in the order they happened
  RunResult result;
  bool operator==(const RunLog&) const = default;
};

// Seconds to whole milliseconds, held to ±kMaxRunMs (a NaN is 0).
int64_t ToRunMs(double seconds);
// "4.143", "8.0", "-0.5": seconds to the millisecond, without trailing zeros after the first decimal.
std::string RunSeconds(int64_t ms);
// How a tap's device is written ("mouse", "touch", "key").
std::string_view TapByName(TapBy by);

// The file's text.
std::string RunLogText(const RunLog& log);

// A log read from text or a file; `error` is one line saying what is wrong when there is none.
struct RunLogParse {
  std::optional<RunLog> log;
  std::string error;
};
// Strict: every field must be there with its type and within its range; taps in order. Fields it
// does not know are passed over, so a later version can add some.
RunLogParse ParseRunLog(std::string_view text);
// Reads a regular file of at most kMaxRunLogBytes; never follows a link at the path, never opens a
// device, a pipe or a folder.
RunLogParse ReadRunLog(const std::string& path);

// The black column of each row, dealt from a run's seed: five rows top to bottom at the start,
// then one new top row for every correct tap. The game scene's grid deals the same way.
class TileDeal {
 public:
  explicit TileDeal(uint32_t seed, int32_t rows = kRunRows, int32_t columns = kRunColumns);
  int32_t bottom() const { return rows_.empty() ? 0 : rows_.back(); }
  const std::vector<int32_t>& rows() const { return rows_; }
  // The rows move down one after a correct tap; a new top row is drawn.
  void Advance();

 private:
  engine::RandomStream stream_;
  int32_t columns_;
  std::vector<int32_t> rows_;
};

struct Verdict {
  bool ok = false;
  std::string line;    // "verified: 道 30 tiles in 4.143 s", or "does not verify: …"
  RunResult replayed;  // what the taps gave
  int badTap = 0;      // 1-based number of the tap that does not hold; 0 for none
};
// Replays the log's taps on a grid dealt from its seed under the rules of its mode, and compares
// the outcome with the log's result.
Verdict Verify(const RunLog& log);

// Whether a verified log gives a best record's numbers: the time in 道, the tiles and the time in
// 空, the tiles in 悟 (what each mode keeps of a better run), to the millisecond.
bool RunLogGivesRecord(const RunLog& log, const GameRecord& record);
