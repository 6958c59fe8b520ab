#include "game/gameplay/Ghost.h"

#include <algorithm>
#include <string>

#include "engine/ui/Text.h"
#include "game/data/DesktopSettings.h"
#include "game/gameplay/GameProcess.h"
#include "game/gameplay/RunLogStore.h"

int32_t Ghost::TapsBefore(const std::vector<int64_t>& taps, int64_t ms) {
  return static_cast<int32_t>(std::lower_bound(taps.begin(), taps.end(), ms) - taps.begin());
}

void Ghost::Start() {
  on_ = false;
  if (mark) mark->SetActive(false);
  const bool raced = GameProcess::游戏mode == 游戏mode::道 || GameProcess::游戏mode == 游戏mode::悟;
  if (!raced || GameProcess::IsReplaying() || !DesktopSettings::Current().ghost) return;
  // Read once, before the run: a few kilobytes at most.
  if (const RunLogParse best = RunLogStore::Best(GameProcess::游戏mode); best.log) Follow(*best.log);
}

void Ghost::Follow(const RunLog& best) {
  // The taps that counted: the run's tiles are its first taps, a miss (if any) comes after them.
  const std::size_t counted = std::min(best.taps.size(), static_cast<std::size_t>(std::max(best.result.tiles, 0)));
  taps_.clear();
  for (std::size_t i = 0; i < counted; ++i) taps_.push_back(best.taps[i].ms);
  std::sort(taps_.begin(), taps_.end());
  on_ = true;
  shown_ = -1;
  if (mark) mark->SetActive(true);
}

void Ghost::LateUpdate() {
  if (!on_) return;
  const GameProcess* p = GameProcess::Instance();
  const int64_t ms = !p ? 0 : GameProcess::游戏进行中() ? p->FrameMs() : p->RunMs();
  const int32_t n = TapsBefore(taps_, ms);
  if (n == shown_) return;
  shown_ = n;
  if (count) count->text = std::to_string(n);
}
