#pragma once
// A daily run's log verifies as a daily when it is the day's run (a 道 run to kDailyTiles on the
// grid dealt from its date's seed) and its taps verify on that grid. A log whose seed is not its
// date's is refused as a daily before its taps are looked at, with the date and both seeds named.
#include "game/gameplay/RunLog.h"

// Any log: a daily one as above ("verified: daily 2025-03-01: 道 30 tiles in 4.143 s"), any other
// as Verify says.
Verdict VerifyRun(const RunLog& log);
