#pragma once
// The playing field: a rows × columns array of tiles filling the grid's rectangle, one black tile
// per row. Only the bottom row takes taps. Moving the rows means recolouring the tiles from the
// array of black columns; the tiles themselves stay where they are.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"

class Grid;

class GridController : public engine::Component {
 public:
  engine::Template Grid_Template;  // one tile; its copies carry a Grid
  int32_t columns = 4;
  int32_t rows = 5;
  float horizontalSpacing = 10;
  float verticalSpacing = 10;
  // The seed the rows are dealt from; unset, the game process's run seed, or without one a draw
  // from the engine's random source. Every row's column comes from that one stream in turn.
  std::optional<uint32_t> seed;

  // The scene's answers to a tap, run after the grid has done its own part: onBlackTapped once a tap on
  // the bottom row's black tile has moved the rows, onWhiteTapped once a wrong tap has ended the run.
  // Both get the tapped tile's place.
  std::function<void(int row, int col)> onBlackTapped;
  std::function<void(int row, int col)> onWhiteTapped;

  bool IsWrongBottomRowClick(int row, int col) const;
  void OnWrongGridClick();
  void OnGridClicked(int row, int col);

  void Start() override;

  // A fresh deal on the tiles already built, for a run that starts again in place: the rows are
  // dealt from `dealSeed` as when the grid was built from its run's seed.
  void Redeal(uint32_t dealSeed);

  // Read access for the HUD, the autoplay bot and tests.
  bool built() const { return !_cells.empty(); }
  Grid* cell(int row, int col) const;
  const std::vector<int32_t>& blackColumnPerRow() const { return _blackColumnPerRow; }
  float cellWidth() const { return _cellWidth; }
  float cellHeight() const { return _cellHeight; }
  float startX() const { return _startX; }
  float startY() const { return _startY; }

 private:
  void BuildGrid();
  void RefreshAllCells();

  std::vector<std::vector<engine::Ref<Grid>>> _cells;  // [row][column]
  std::vector<int32_t> _blackColumnPerRow;
  engine::RandomStream deal_;
  float _cellWidth = 0;
  float _cellHeight = 0;
  float _startX = 0;
  float _startY = 0;

  friend struct GridControllerTestAccess;
};
