#pragma once
// The game scene's face of the run's kind (NextRun): the stamp that marks a daily (今日) or
// practice (练习) run in the header and on the result card, the practice pace's soft click on
// every beat while the run goes, and practice's next run started in place: the grid dealt anew,
// the card gone and the clock started again within the frame of the press, with no loading panel
// and no energy.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class GridController;
class GameSettlement;
class TapFeedback;

class RunKindView : public engine::Component {
 public:
  // The stamps, hidden for an ordinary run; each shows its word in the text it holds.
  std::vector<engine::Ref<engine::GameObject>> stamps;
  engine::Ref<GridController> grid;
  engine::Ref<GameSettlement> settlement;
  engine::Ref<TapFeedback> feedback;
  // How loud the beat clicks, against the tiles' own sounds.
  float beatVolume = 0.5f;

  // A practice run starts again in place; false (nothing done) for any other run.
  bool StartAgainInPlace();
  // The beats clicked in this run (tests).
  int beats() const { return beats_; }

  void Start() override;
  void Update() override;

 private:
  int beats_ = 0;
  long long nextBeat_ = 0;
};
