/*
 * Starts an asynchronous scene load, polls it each frame and, once it is done, runs the waiting
 * action.
 */
#include "shell/LoadPlane.h"

void LoadPlane::加载场景(const std::string& sceneName) {
  目标场景 = sceneName;
  Op = engine::SceneManager::LoadSceneAsync(sceneName);
  开始加载 = Op != nullptr;
}

void LoadPlane::Update() {
  if (!开始加载 || !Op || !Op->IsDone()) return;
  开始加载 = false;
  Op.reset();
  完成加载();
}

void LoadPlane::完成加载() {
  if (!加载完成Fun) return;
  auto fun = std::move(加载完成Fun);
  // Cleared before the call, so an action that fun() sets for a later load is kept.
  加载完成Fun = nullptr;
  fun();
}
