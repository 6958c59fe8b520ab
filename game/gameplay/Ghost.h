#pragma once
// The ghost of the mode's best run: in 道 and 悟, a quiet mark beside the tile count shows how many
// tiles the best run had at the same run time, read from its kept log. Nothing shows in 空, in a
// replay, without a best run, or with the 对影 switch of the desktop settings off.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/gameplay/RunLog.h"

namespace engine::ui {
class Text;
}

class Ghost : public engine::Component {
 public:
  // The count (its object is named Ghost) and the mark it stands in, hidden without a ghost.
  engine::Ref<engine::ui::Text> count;
  engine::Ref<engine::GameObject> mark;

  void Start() override;
  void LateUpdate() override;

  // Follows this run instead of the kept best (tests, and a caller with the log at hand).
  void Follow(const RunLog& best);
  bool IsShown() const { return on_; }
  // The best run's counted taps before `ms` of run time.
  static int32_t TapsBefore(const std::vector<int64_t>& taps, int64_t ms);

 private:
  std::vector<int64_t> taps_;
  int32_t shown_ = -1;
  bool on_ = false;
};
