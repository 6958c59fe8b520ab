/*
 * Holds a process-wide table of scene builders by name and passes scene requests on to the current
 * World. A load checks the name here and is then only queued; World fetches the builder when it
 * swaps scenes. Registering needs no World, loading does.
 */
#include "engine/core/Scene.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

std::map<std::string, SceneBuilder>& Builders() {
  static std::map<std::string, SceneBuilder> builders;
  return builders;
}

}  // namespace

// Frees the roots last to first, an order the vector's own destructor does not promise.
Scene::~Scene() {
  while (!roots_.empty()) roots_.pop_back();
}

GameObject* Scene::FindRoot(std::string_view n) const {
  for (auto& r : roots_)
    if (r->name == n) return r.get();
  return nullptr;
}

// A second registration under the same name replaces the first.
void SceneManager::Register(const std::string& name, SceneBuilder builder) { Builders()[name] = std::move(builder); }
bool SceneManager::IsRegistered(const std::string& name) { return Builders().count(name) > 0; }
std::vector<std::string> SceneManager::RegisteredNames() {
  std::vector<std::string> out;
  for (auto& [k, v] : Builders()) out.push_back(k);
  return out;
}

void SceneManager::LoadScene(const std::string& name) {
  if (!Require(name)) return;
  World::Current().RequestLoad(name, nullptr);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  if (!Require(name)) return nullptr;
  auto op = std::make_shared<AsyncOperation>();
  op->scene_ = name;
  World::Current().RequestLoad(name, op);
  return op;
}

Scene* SceneManager::GetActiveScene() { return World::Current().activeScene(); }
Scene* SceneManager::persistentScene() { return World::Current().persistentScene(); }
void SceneManager::DontDestroyOnLoad(GameObject* obj) { World::Current().MoveToPersistent(obj); }

// The pointer stays good while other scenes are registered, since map entries do not move; World
// runs the builder through it.
const SceneBuilder* SceneManager::Builder(const std::string& name) {
  auto it = Builders().find(name);
  return it == Builders().end() ? nullptr : &it->second;
}

bool SceneManager::Require(const std::string& name) {
  if (IsRegistered(name)) return true;
  Log::Error(fmt::format("Scene '{}' could not be loaded: no scene of that name is registered", name));
  return false;
}

}  // namespace engine
