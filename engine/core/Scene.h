#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();
  const std::string& name() const { return name_; }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  std::size_t rootCount() const { return roots_.size(); }
  GameObject* FindRoot(std::string_view name) const;

 private:
  friend class GameObject;
  friend class World;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

// Progress of an asynchronous scene load: 0 → 1; the new scene is active once it reads 1.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool IsDone() const { return done_; }
  bool allowSceneActivation = true;
  const std::string& sceneName() const { return scene_; }

 private:
  friend class World;
  friend class SceneManager;
  std::string scene_;
  float progress_ = 0;
  bool done_ = false;
};

using SceneBuilder = std::function<void()>;

// Scene builders are registered by name, process-wide; a builder creates the scene's objects.
class SceneManager {
 public:
  static void Register(const std::string& name, SceneBuilder builder);
  static bool IsRegistered(const std::string& name);
  static std::vector<std::string> RegisteredNames();

  // Replaces the active scene at the end of this frame.
  static void LoadScene(const std::string& name);
  // Loads over several frames; returns nullptr (and logs an error) for an unknown name.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static Scene* GetActiveScene();
  static Scene* persistentScene();
  // Moves a root object (its whole tree) into the scene that survives loads.
  static void DontDestroyOnLoad(GameObject* obj);

 private:
  friend class World;
  static const SceneBuilder* Builder(const std::string& name);
  // True for a registered name; otherwise logs why the scene cannot be loaded.
  static bool Require(const std::string& name);
};

}  // namespace engine
