/*
 * Deals one black column to each row, lays the tiles out to fill the rectangle, and answers a
 * right tap by shifting the column array and repainting. BuildGrid runs after the delay in Start;
 * until then there are no cells and the tap checks find no rows. A tile's click asks
 * IsWrongBottomRowClick first, and the answer picks OnWrongGridClick or OnGridClicked. All columns
 * are drawn from deal_ in a fixed order, so an extra draw would change the rows that follow.
 */
#include "game/gameplay/GridController.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/gameplay/GameProcess.h"
#include "game/gameplay/Grid.h"
#include "game/util/ComponentExtensions.h"
#include "game/util/ObjectExtensions.h"

namespace {
constexpr engine::Color kBlack{0, 0, 0, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};
}  // namespace

void GridController::Start() {
  if (!Grid_Template) {
    engine::Log::Error("Grid_Template 未设置。", this);
    return;
  }
  // Built a moment after the first frame, so the rectangle has its final size from the layout.
  ComponentExtensions::Transition(engine::Ref<engine::Component>(this), 0.1f, [this] { BuildGrid(); });
}

// Null for a place off the grid, before the build, and for a slot whose copy carried no Grid.
Grid* GridController::cell(int row, int col) const {
  if (row < 0 || col < 0 || row >= static_cast<int>(_cells.size())) return nullptr;
  const auto& r = _cells[static_cast<std::size_t>(row)];
  if (col >= static_cast<int>(r.size())) return nullptr;
  return r[static_cast<std::size_t>(col)].get();
}

void GridController::BuildGrid() {
  auto* rect = dynamic_cast<engine::ui::RectTransform*>(transform());
  if (!rect) {
    engine::Log::Error("GridController 必须挂在 RectTransform 上，格子才能铺满整个区域。", this);
    return;
  }
  const int c = columns, r = rows;
  const float sx = horizontalSpacing, sy = verticalSpacing;
  const engine::Rect area = rect->rect();
  const float W = area.width, H = area.height;

  // The gaps, one fewer than the tiles, come off before the division. With 4 columns, a gap of 10
  // and a width of 430, a tile is (430 - 30) / 4 = 100 wide, _startX is 50 - 215 = -165, and the
  // columns follow 110 apart.
  _cellWidth = (W - sx * static_cast<float>(c - 1)) / static_cast<float>(c);
  _cellHeight = (H - sy * static_cast<float>(r - 1)) / static_cast<float>(r);
  _startX = _cellWidth * 0.5f - W * 0.5f;
  _startY = H * 0.5f - _cellHeight * 0.5f;

  // The rows come from the run's own seed alone, so that the seed and the taps are the whole run.
  const GameProcess* process = GameProcess::Instance();
  deal_.Seed(seed ? *seed : process ? process->seed : engine::Random::NextUInt());
  _blackColumnPerRow.assign(static_cast<std::size_t>(r > 0 ? r : 0), 0);
  // Drawn from the top row down; Redeal keeps this order, so one seed gives the same field either
  // way.
  for (int row = 0; row < r; ++row) _blackColumnPerRow[static_cast<std::size_t>(row)] = deal_.Range(0, c);

  _cells.assign(static_cast<std::size_t>(r > 0 ? r : 0),
                std::vector<engine::Ref<Grid>>(static_cast<std::size_t>(c > 0 ? c : 0)));
  for (int i = 0; i < c * r; ++i) {
    const int col = i % c, row = i / c;
    Grid* tile = ObjectExtensions::创建<Grid>(Grid_Template, transform());
    if (!tile) continue;  // a copy without a Grid cannot take part
    tile->Setup(this, row, col);
    _cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = engine::Ref<Grid>(tile);
    if (tile->Image && tile->Button) {
      tile->Button->SetEnabled(true);
      tile->Button->targetGraphic = engine::Ref<engine::ui::Graphic>(tile->Image.get());
    }
    if (auto* t = dynamic_cast<engine::ui::RectTransform*>(tile->transform())) {
      t->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Horizontal, _cellWidth);
      t->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Vertical, _cellHeight);
      t->SetAnchoredPosition({_startX + (_cellWidth + sx) * static_cast<float>(col),
                              _startY - (_cellHeight + sy) * static_cast<float>(row)});
    } else {
      tile->transform()->localPosition = engine::Vec3(static_cast<float>(col), static_cast<float>(-row), 0);
    }
  }
  RefreshAllCells();
}

void GridController::RefreshAllCells() {
  for (std::size_t row = 0; row < _cells.size(); ++row) {
    for (std::size_t col = 0; col < _cells[row].size(); ++col) {
      Grid* tile = _cells[row][col].get();
      if (!tile || !tile->Image || !tile->Button) continue;
      const bool black = row < _blackColumnPerRow.size() && static_cast<int32_t>(col) == _blackColumnPerRow[row];
      tile->Image->color = black ? kBlack : kWhite;
      // White tiles of the bottom row stay clickable too, or a wrong tap could never end the run.
      tile->Button->SetInteractable(static_cast<int>(row) == rows - 1);
    }
  }
}

// Does nothing before the build, and the seed given is not kept for it.
void GridController::Redeal(uint32_t dealSeed) {
  if (!built()) return;
  deal_.Seed(dealSeed);
  for (auto& column : _blackColumnPerRow) column = deal_.Range(0, columns);
  RefreshAllCells();
}

// False means only "not a miss": it also covers the upper rows and a grid not yet built, so
// OnGridClicked checks the place again.
bool GridController::IsWrongBottomRowClick(int row, int col) const {
  if (row != rows - 1 || row < 0 || row >= static_cast<int>(_blackColumnPerRow.size())) return false;
  return col != _blackColumnPerRow[static_cast<std::size_t>(row)];
}

void GridController::OnWrongGridClick() {
  if (GameProcess* p = GameProcess::Instance()) p->EndOnMiss();
  RefreshAllCells();
}

void GridController::OnGridClicked(int row, int col) {
  if (row != rows - 1 || row < 0 || row >= static_cast<int>(_blackColumnPerRow.size())) return;
  if (col != _blackColumnPerRow[static_cast<std::size_t>(row)]) return;
  // Runs from the bottom up so that each row is read before it is overwritten. A tap on column 0
  // turns 2,0,3,1,0 into new,2,0,3,1; from the top down, the 2 would fill every row.
  for (int k = row; k >= 1; --k)
    _blackColumnPerRow[static_cast<std::size_t>(k)] = _blackColumnPerRow[static_cast<std::size_t>(k - 1)];
  // Drawn on its own: the new top row may repeat the column below it.
  _blackColumnPerRow[0] = deal_.Range(0, columns);
  // The array has already moved on when the process hears of the tap, while the tiles keep their
  // old colours until the repaint below.
  if (GameProcess* p = GameProcess::Instance()) p->点击黑块();
  RefreshAllCells();
  if (onBlackTapped) onBlackTapped(row, col);
}
