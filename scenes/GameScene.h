#pragma once
// The game scene, built in code: the HUD, the grid, the settlement panel and the back button on
// one portrait canvas of 1080 × 1920 design pixels.
#include "engine/core/Resources.h"

namespace scenes {

// Builds the objects of "GameScene" into the scene being loaded.
void BuildGameScene();
// One tile of the grid: a white image with a button and a Grid component.
engine::Template GridTileTemplate();

}  // namespace scenes
