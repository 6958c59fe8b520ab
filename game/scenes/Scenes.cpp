#include "game/scenes/Scenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/gameplay/GameScene.h"
#include "game/scenes/GameSceneLayout.h"
#include "game/scenes/MainSceneLayout.h"
#include "game/scenes/StartSceneLayout.h"
#include "game/scenes/ToolkitSceneLayout.h"
#include "game/scenes/ToolkitTemplates.h"
#include "game/scenes/UiTemplates.h"
#include "game/shell/LoadPlane.h"

namespace scenes {

void RegisterAll() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterUiTemplates();
  engine::SceneManager::Register("StartScene", BuildStartSceneLayout);
  engine::SceneManager::Register("GameScene", BuildGameSceneLayout);
  engine::SceneManager::Register("MainScene", BuildMainSceneLayout);
  RegisterToolkitTemplates();
  engine::SceneManager::Register(kToolkitSceneName, [] { BuildToolkitSceneLayout(); });
}

namespace {
bool gPhoneBuild = false;
}  // namespace

void UsePhoneBuild(bool phone) { gPhoneBuild = phone; }
bool PhoneBuild() { return gPhoneBuild; }

std::string FirstScene() { return "StartScene"; }

void OnStartedDirectly(const std::string& name) {
  // As if the loading panel had just closed over the game scene: its start action runs once.
  if (name != "GameScene") return;
  if (LoadPlane* plane = LoadPlane::Instance()) {
    plane->加载完成();
    return;
  }
  // Without the global object there was no panel to leave the action with: run it directly.
  if (engine::Scene* scene = engine::SceneManager::GetActiveScene())
    for (auto& root : scene->roots())
      if (auto* controller = root->GetComponentInChildren<GameScene>()) {
        controller->进入游戏界面();
        return;
      }
}

}  // namespace scenes
