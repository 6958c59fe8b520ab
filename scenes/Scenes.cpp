/*
 * Registers, on the first call only, a builder that puts a single object into "StartScene", and
 * names that scene as the first.
 */
#include "scenes/Scenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace scenes {

void RegisterAll() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::SceneManager::Register("StartScene", [] { engine::GameObject::Create("Start"); });
}

std::string FirstScene() { return "StartScene"; }

void OnStartedDirectly(const std::string&) {}

}  // namespace scenes
