#pragma once
// The game scene's parts for the run's kind and rhythm, beside the scene's own layout: the stamps
// of a daily or practice run, the rhythm figures and the histogram beside the result card's plot,
// and practice's pace and restart in place.
namespace engine {
class GameObject;
}
namespace engine::ui {
class Text;
}
class GameSettlement;
class GridController;
class TapFeedback;
class TapsPlot;

namespace scenes {

struct RunKindParts {
  engine::GameObject* canvas = nullptr;
  engine::GameObject* card = nullptr;  // the result card
  engine::ui::Text* plotCaption = nullptr;
  engine::ui::Text* plotPeak = nullptr;
  TapsPlot* plot = nullptr;
  GridController* grid = nullptr;
  GameSettlement* settlement = nullptr;
  TapFeedback* feedback = nullptr;
  engine::GameObject* controller = nullptr;  // the scene controller's object
};

void BuildRunKindParts(const RunKindParts& parts);

}  // namespace scenes
