#pragma once
// What the player sees of a tap beyond the recolouring: the bottom row's tapped black tile answers
// with a brief flash, and the wrong tile that ended the run is marked until the scene is left.
// Both lie over the tiles and take no taps; the tiles' own colours never change for them.
//
// The overlays sit in a rectangle of the grid's own size and place, so the placement of a tile,
// copied onto an overlay, covers that tile exactly.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class GridController;

class TapFeedback : public engine::Component {
 public:
  engine::Ref<GridController> grid;
  // One flash per column, each an object with a canvas group; inactive while it does not show.
  std::vector<engine::Ref<engine::GameObject>> flashes;
  // The mark of the wrong tile; inactive until a wrong tap.
  engine::Ref<engine::GameObject> missMark;
  // How long a flash takes to fade out, in seconds of game time.
  float flashTime = 0.16f;

  // Hooks itself to the grid's answers.
  void Start() override;
  void OnDestroy() override;

  // A correct tap at the tile (row, col): its column's flash starts again from full strength.
  void Flash(int row, int col);
  // A wrong tap at the tile (row, col): the first one is marked; the run has ended with it.
  void MarkMiss(int row, int col);
};
