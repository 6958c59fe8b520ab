#include "game/gameplay/Grid.h"

#include "engine/ui/Selectable.h"
#include "game/audio/AudioFile.h"
#include "game/gameplay/GameProcess.h"
#include "game/gameplay/GridController.h"

void Grid::Setup(GridController* controller, int row, int col) {
  _controller = engine::Ref<GridController>(controller);
  _row = row;
  _col = col;
  if (!Button) return;
  Button->onClick.RemoveAllListeners();
  Button->onClick.AddListener([self = engine::Ref<Grid>(this)] {
    if (self) self->OnClick();
  });
}

void Grid::OnClick() {
  GridController* c = _controller.get();
  if (!c) return;
  // The run's log learns where the tap landed before the tap changes anything.
  if (GameProcess* p = GameProcess::Instance(); p && _row == c->rows - 1) p->NoteTap(_col);
  // The sound comes first, whatever the run is doing.
  if (c->IsWrongBottomRowClick(_row, _col)) {
    AudioSFX::点击白块音效();
    c->OnWrongGridClick();
    // The wrong tap's place is known here only: the controller's answer takes none.
    if (c->onWhiteTapped) c->onWhiteTapped(_row, _col);
  } else {
    AudioSFX::点击黑块音效();
    c->OnGridClicked(_row, _col);
  }
}
