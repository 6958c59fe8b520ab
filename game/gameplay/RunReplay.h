#pragma once
// A replay in the game scene: the run of a log plays again as it was played, each tap at its own
// time through the tile it hit, so the tiles, the flashes, the miss mark and the end come as they
// came. The scene shows "回放" with the speed, the player's taps do not reach the grid, and there
// is no next run from its result card. Space pauses, ← and → halve and double the speed (1/8 to
// 8 times), Escape leaves as the back button does. Outside a replay it hides its marks and rests.
#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Text;
}
class GridController;

class RunReplay : public engine::Component {
 public:
  static constexpr float kSlowest = 0.125f;
  static constexpr float kFastest = 8.0f;

  engine::Ref<GridController> grid;
  // The "回放" mark, the speed it shows, the cover that keeps the player's taps off the grid, and
  // the result card's button to a next run: shown, shown, shown and hidden in a replay.
  engine::Ref<engine::GameObject> mark;
  engine::Ref<engine::ui::Text> speedText;
  engine::Ref<engine::GameObject> cover;
  engine::Ref<engine::GameObject> againButton;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void TogglePause();  // pauses, or goes on
  void Slower();
  void Faster();
  float speed() const { return speed_; }
  bool IsPaused() const { return paused_; }
  // Taps of the log played so far.
  std::size_t played() const { return next_; }

 private:
  void Apply();

  bool active_ = false;
  bool ended_ = false;
  bool arrived_ = false;
  bool paused_ = false;
  float speed_ = 1;
  std::size_t next_ = 0;
};
