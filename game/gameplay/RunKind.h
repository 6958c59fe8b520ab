#pragma once
// What kind of run the next game scene plays, beside GameProcess's mode and target: an ordinary
// run, the daily grid of one date, or practice. Written by whoever starts a run (the lobby, the
// runner's flags, the result card) before the game scene loads, and kept for the life of the
// application like the mode and target.
//
//  - An ordinary run pays its energy point and keeps its mode's best record.
//  - A daily run (今日) is a 道 run to kDailyTiles on its date's grid; it pays like any run and
//    keeps its result in the daily book, not in the mode's record: its grid can be learnt by heart.
//  - A practice run (练习) costs nothing and keeps nothing: no record, no daily best, no run log.
//    It may click a pace (beats a second) to tap along to.
#include <array>

#include "game/gameplay/DailyDate.h"

enum class RunKindOf { Regular, Daily, Practice };

struct NextRun {
  static inline RunKindOf kind = RunKindOf::Regular;
  static inline DailyDate date;  // the daily run's date
  static inline int pace = 0;    // practice: beats a second, 0 for none

  // The paces offered; 0 is none.
  static constexpr std::array<int, 5> kPaces{0, 6, 8, 10, 12};

  static void Regular();
  // The daily run of `date`: a 道 run to kDailyTiles, its grid dealt from the date's seed.
  static void Daily(const DailyDate& date);
  // A pace that is not offered is no pace, with one warning line.
  static void Practice(int pace);

  static bool IsDaily() { return kind == RunKindOf::Daily; }
  static bool IsPractice() { return kind == RunKindOf::Practice; }
  // Whether the run's end keeps anything: the mode's record (ordinary runs only).
  static bool KeepsRecord() { return kind == RunKindOf::Regular; }

  // `pace` when it is offered, else 0 and one warning line naming it.
  static int CheckedPace(int pace);
};
