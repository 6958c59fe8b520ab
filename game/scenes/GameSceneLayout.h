#pragma once
// The objects of "GameScene", built in code: the HUD, the grid, the settlement panel and the back
// button on one portrait canvas of 1080 × 1920 design pixels, wired to the scene's controller
// (gameplay/GameScene) and its game process.
#include "engine/core/Resources.h"

namespace scenes {

// Builds the objects of "GameScene" into the scene being loaded.
void BuildGameSceneLayout();
// One tile of the grid: a white image with a button and a Grid component.
engine::Template GridTileTemplate();

}  // namespace scenes
