#pragma once
// The game scene's controller: starts the run when the loading panel closes and takes the player
// back to the lobby from the back button.
#include "engine/core/Object.h"
#include "game/shell/SceneSystem.h"

class BtnEffectManager;

class GameScene : public SceneSystem<GameScene> {
 public:
  // The back button, an effect button: it grows under the mouse, punches and clicks. Its click
  // action becomes 返回大厅 before the first frame.
  engine::Ref<BtnEffectManager> 返回按钮;

  // The loading panel's completion action: starts the run.
  void 进入游戏界面();
  // Leaves for the lobby; an unfinished run is abandoned without record or sound.
  void 返回大厅();

  // Leaves 进入游戏界面 with the loading panel. It neither registers the controller as the
  // scene singleton nor looks up a canvas: the one assigned in the scene stays.
  void Awake() override;
  void Start() override;
};
