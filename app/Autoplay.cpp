#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/GameProcess.h"
#include "game/gameplay/Grid.h"
#include "game/gameplay/GridController.h"

namespace app {

GridController* AutoplayBot::FindGrid() {
  if (grid_) return grid_.get();
  if (engine::Scene* scene = engine::SceneManager::GetActiveScene())
    for (auto& root : scene->roots())
      if (auto* g = root->GetComponentInChildren<GridController>()) {
        grid_ = engine::Ref<GridController>(g);
        // A new grid comes with a new visit of the game scene, so with a new run: that run gets
        // its own schedule and count, and never catches up in bursts on the taps the bot skipped
        // while no run was going.
        nextTap_ = -1;
        taps_ = 0;
        return g;
      }
  return nullptr;
}

void AutoplayBot::BeforeFrame(double frameTime, engine::Input& input) {
  if (settings_.rate <= 0) return;
  GridController* grid = FindGrid();
  if (!grid || !grid->built() || !GameProcess::游戏进行中()) return;
  const GameProcess* process = GameProcess::Instance();
  if (nextTap_ < 0) {
    // The bot keeps time with the run's clock, not with the frames: its taps fall on the run's
    // start and every 1/RATE after it, whatever the frame rate. A run whose grid is dealt after
    // it starts (one started directly) begins on the first quarter second by which the grid was
    // there, a moment every common frame rate reaches at once.
    const double start = process ? process->StartTime() : frameTime;
    const double since = std::max(0.0, engine::Time::timeAsDouble() - start);
    nextTap_ = start + kFirstTapStep * std::ceil(since / kFirstTapStep - 1e-9);
  }

  const int bottom = grid->rows - 1;
  // The black columns as they will be after each tap of this frame: a tap moves every row down
  // one, so the k-th tap of the frame meets the column that is k rows up now. Taps beyond the
  // rows we can see wait for the next frame, when the new top rows are known.
  std::vector<int32_t> columns = grid->blackColumnPerRow();
  // A 道 run ends with its target tap; taps after it in the same frame would land on the panel.
  int left = bottom + 1;
  if (process && GameProcess::游戏mode == 游戏mode::道)
    left = std::min(left, std::max(0, GameProcess::目标块数 - process->_correctBlackClicks));
  int shifted = 0;
  while (nextTap_ <= frameTime + 1e-9 && shifted < left) {
    const int tapNumber = taps_ + 1;
    const int black = columns[static_cast<std::size_t>(bottom - shifted)];
    const bool miss = settings_.missAt == tapNumber && grid->columns > 1;
    const int col = miss ? (black + 1) % grid->columns : black;
    Grid* tile = grid->cell(bottom, col);
    auto* rect = tile ? dynamic_cast<engine::ui::RectTransform*>(tile->transform()) : nullptr;
    if (!rect) return;
    const engine::Vec2 at = rect->WorldRect().center();
    // Stamped with its due time, so it counts then, not at the frame that takes it in.
    input.QueueMouseButton(0, true, at, nextTap_);
    input.QueueMouseButton(0, false, at, nextTap_);
    ++taps_;
    nextTap_ += 1.0 / settings_.rate;
    if (miss) {
      nextTap_ = 1e300;  // the run ends with the miss
      return;
    }
    ++shifted;
  }
}

}  // namespace app
