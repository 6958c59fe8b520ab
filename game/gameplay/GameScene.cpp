#include "game/gameplay/GameScene.h"

#include "engine/core/Time.h"
#include "engine/ui/Selectable.h"
#include "game/gameplay/GameProcess.h"
#include "game/shell/Global.h"
#include "game/shell/LoadPlane.h"

void GameScene::Awake() {
  if (LoadPlane* plane = LoadPlane::Instance()) {
    // Owned by the scene, so a panel that outlives it no longer holds an action to run.
    plane->加载完成Fun = LoadPlane::LoadedAction(this, [this] { 进入游戏界面(); });
  }
}

void GameScene::Start() {
  SceneSystem<GameScene>::Start();
  if (返回按钮) {
    返回按钮->onClick.RemoveAllListeners();
    返回按钮->onClick.AddListener([self = engine::Ref<GameScene>(this)] {
      if (self) self->返回大厅();
    });
  }
}

void GameScene::进入游戏界面() {
  if (GameProcess* p = GameProcess::Instance()) p->游戏开始();
}

void GameScene::返回大厅() {
  // A paused or hurried replay must not take its speed along: the loading panel runs on game time.
  engine::Time::SetTimeScale(1);
  if (Global::加载主场景) Global::加载主场景();
}
