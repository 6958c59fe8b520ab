#pragma once
// One tile of the grid: its face, its button and its place. The tiles never move; the controller
// recolours them when the rows shift.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Image;
class Button;
}  // namespace engine::ui
class GridController;

class Grid : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> Image;
  engine::Ref<engine::ui::Button> Button;

  // Binds the tile to its place; the tile's click becomes the button's only listener.
  void Setup(GridController* controller, int row, int col);

  // The tile's tap as a click on it gives it; a replay plays its taps through it.
  void Tap() { OnClick(); }

  GridController* controller() const { return _controller.get(); }
  int row() const { return _row; }
  int col() const { return _col; }

 private:
  void OnClick();

  engine::Ref<GridController> _controller;
  int32_t _row = 0;
  int32_t _col = 0;
};
