#include "game/gameplay/RunKind.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"

void NextRun::Regular() {
  kind = RunKindOf::Regular;
  pace = 0;
}

void NextRun::Daily(const DailyDate& day) {
  kind = RunKindOf::Daily;
  date = day;
  pace = 0;
}

void NextRun::Practice(int beats) {
  kind = RunKindOf::Practice;
  pace = CheckedPace(beats);
}

int NextRun::CheckedPace(int beats) {
  if (std::find(kPaces.begin(), kPaces.end(), beats) != kPaces.end()) return beats;
  engine::Log::Warning(fmt::format(
      "The practice pace {} is not one of 6, 8, 10 or 12 taps a second; practice goes without a beat", beats));
  return 0;
}
