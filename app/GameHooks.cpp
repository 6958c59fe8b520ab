#include "app/GameHooks.h"

#include <algorithm>
#include <limits>

#include "engine/audio/AudioEngine.h"
#include "game/data/SaveClock.h"
#include "game/gameplay/DailyDate.h"
#include "game/gameplay/GameProcess.h"
#include "game/gameplay/RunKind.h"

namespace app {

void ApplyRunSetup(const Options& options) {
  // First: everything after reads the wall clock as the flag set it, the records and the day alike.
  if (options.clock)
    if (const auto at = ParseClock(*options.clock)) {
      SaveClock::ShiftBy(0);
      SaveClock::ShiftBy(*at - SaveClock::UtcNow().ToEpochSeconds());
    }
  if (options.daily) {
    // The day's run as the lobby's 今日 page starts it; no energy is paid, as for any run the
    // command line starts.
    NextRun::Daily(TodayUtc());
    return;
  }
  if (options.practice) NextRun::Practice(options.pace.value_or(0));
  else NextRun::Regular();
  // The lobby writes these before it loads the game scene; a run started from the command line
  // gets them the same way. A mode number outside the list is passed on as it is.
  if (options.mode) GameProcess::游戏mode = static_cast<::游戏mode>(*options.mode);
  // --seed names the first run's grid, so a run log's seed and a script replay its run.
  if (options.seed) GameProcess::nextSeed = *options.seed;
  if (options.target) GameProcess::目标块数 = *options.target;
  // The limit is a float: a larger number of seconds is held at the largest float, never overflowed.
  if (options.timeLimit) {
    constexpr double kMax = std::numeric_limits<float>::max();
    GameProcess::目标时间 = static_cast<float>(std::clamp(*options.timeLimit, -kMax, kMax));
  }
}
void StartAudio(bool device) {
  // Without a sound card the recording backend keeps the game running silently. Looking for one
  // must not hold up the first frame: the game's sounds move over to it once it is open.
  if (device) engine::AudioEngine::UseDeviceInBackground();
  else engine::AudioEngine::UseNull();
}
void StopAudio() { engine::AudioEngine::UseNull(); }

}  // namespace app
