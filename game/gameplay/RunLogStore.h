#pragma once
// Where run logs are kept: `Replays/` in the data folder, beside the records and apart from them.
// Every finished run leaves `run-<n>.json` (n counts up); the newest kRecentRuns stay, older ones
// go. The run behind each mode's best record is also kept as `best-dao.json`, `best-kong.json` or
// `best-wu.json`, which nothing removes but a better run. Nothing else in the folder, or outside
// it, is ever touched: a name that is not one of these is left alone, and a link on the way that
// leads out of the data folder is not followed (the data's files are reached as every record is).
#include <optional>
#include <string>
#include <vector>

#include "game/common/GameTypes.h"
#include "game/gameplay/RunLog.h"

class RunLogStore {
 public:
  static constexpr const char* kFolder = "Replays";
  static constexpr std::size_t kRecentRuns = 20;

  static std::string Folder();
  static std::string BestPath(游戏mode mode);
  // Writes the log of a finished run (atomically, like the records), as the mode's best when
  // `best`, and removes the run logs beyond the newest kRecentRuns. False, with one error line in
  // the game's log, when it could not be written; the run itself is unaffected.
  static bool Keep(const RunLog& log, bool best);
  // The kept best run of `mode`, read as any run log is read.
  static RunLogParse Best(游戏mode mode);
  // The run logs kept, oldest first (not the best copies).
  static std::vector<std::string> RecentRuns();
};
