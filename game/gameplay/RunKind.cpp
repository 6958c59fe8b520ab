#include "game/gameplay/RunKind.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/gameplay/GameProcess.h"

void NextRun::Regular() {
  kind = RunKindOf::Regular;
  pace = 0;
  // A daily start the energy could not pay for must not leave its grid to the next run.
  GameProcess::nextSeed.reset();
}

void NextRun::Daily(const DailyDate& day) {
  kind = RunKindOf::Daily;
  date = day;
  pace = 0;
  GameProcess::游戏mode = 游戏mode::道;
  GameProcess::目标块数 = kDailyTiles;
  GameProcess::nextSeed = DailySeed(day);
}

void NextRun::Practice(int beats) {
  kind = RunKindOf::Practice;
  pace = CheckedPace(beats);
  GameProcess::nextSeed.reset();
}

int NextRun::CheckedPace(int beats) {
  if (std::find(kPaces.begin(), kPaces.end(), beats) != kPaces.end()) return beats;
  engine::Log::Warning(fmt::format(
      "The practice pace {} is not one of 6, 8, 10 or 12 taps a second; practice goes without a beat", beats));
  return 0;
}
