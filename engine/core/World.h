#pragma once
// The running engine: scenes, clocks, the frame loop and per-world services.
//
// One frame, in order: input → fixed steps (accumulated, 0.02 s each, at most 1/3 s of them) →
// pending Starts → Update → routines waiting on a frame, on time or on a condition → tweens →
// animation players → LateUpdate → layout + "before canvases render" → OnGUI → draw →
// end-of-frame routines → destroys → scene activation. The draw is the Draw phase: the runner renders the frame there,
// so end-of-frame routines see it drawn, and what is destroyed or replaced this frame is still
// in the picture, as it was all frame long.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace engine {

enum class FramePhase { Input, Tweens, Animation, Layout, Draw, Count };

// Base of per-world services (input, tweens, event system, audio, renderer).
class Service {
 public:
  virtual ~Service() = default;
};

struct TimeState {
  double time = 0;  // scaled game time
  float deltaTime = 0;
  double unscaledTime = 0;
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float fixedTime = 0;
  float fixedAccumulator = 0;
  float timeScale = 1;
  int64_t frameCount = 0;
  double realtime = 0;
  bool inFixedStep = false;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static World* CurrentOrNull();

  // One frame; `dt` is both game and real time unless a real delta is given.
  void Step(float dt, std::optional<float> realDt = std::nullopt);
  // Runs frames of `dt` until `seconds` of game time have passed (tests).
  void StepSeconds(float seconds, float dt = 1.0f / 60.0f);
  // Tears every scene down (OnDisable/OnDestroy for everything), as on closing the window.
  void Shutdown();
  bool IsShutDown() const { return shutDown_; }

  TimeState& time() { return time_; }
  Scene* activeScene() const { return active_.get(); }
  Scene* persistentScene() const { return persistent_.get(); }
  std::vector<Scene*> scenes() const;

  template <class T>
  T& GetService() {
    auto it = services_.find(typeid(T));
    if (it != services_.end()) return static_cast<T&>(*it->second);
    auto s = std::make_unique<T>(*this);
    T& ref = *s;
    services_[typeid(T)] = std::move(s);
    serviceOrder_.push_back(typeid(T));
    return ref;
  }
  template <class T>
  T* FindService() {
    auto it = services_.find(typeid(T));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  // Work of engine subsystems at fixed points of the frame; lower `order` runs first.
  int AddPhaseHook(FramePhase phase, std::function<void()> fn, int order = 0);
  void RemovePhaseHook(int id);

  // While building (scene builders, templates), Awake is held back until the whole tree exists.
  void BeginBuild();
  void EndBuild();
  bool IsBuilding() const { return buildDepth_ > 0; }

  // Builds a registered scene at once, replacing the active one (the runner, before the first frame).
  bool LoadSceneNow(const std::string& name);

  // Scene flow (used by SceneManager).
  void RequestLoad(const std::string& name, std::shared_ptr<AsyncOperation> op);
  void MoveToPersistent(GameObject* root);

  // Internals used by GameObject/Component.
  void OnComponentAttached(Component* c);
  void NotifyActivated(GameObject* go);
  void NotifyDeactivated(GameObject* go);
  void EnableComponent(Component* c);
  void DisableComponent(Component* c);
  void QueueDestroy(Object* o);
  RoutineHandle StartRoutine(Component* owner, Routine r);
  void StopRoutine(const RoutineHandle& h);
  void StopRoutinesOf(Component* owner);
  void SuspendRoutine(RoutineState* root, std::coroutine_handle<> leaf, WaitKind kind, double amount,
                      std::function<bool()> pred);
  Scene* sceneForNewRoot();

 private:
  void RunFixedSteps();
  void RunStarts();
  void RunUpdates(int list, void (Component::*hook)());
  void Unlist(Component* c);
  void RunPhase(FramePhase p);
  void ResumeRoutines(bool endOfFrame);
  void Resume(RoutineState* s);
  void ProcessDestroys();
  void ProcessLoads();
  void ActivateScene(const std::string& name);
  void Teardown(GameObject* go);
  void DestroyComponentNow(Component* c);
  // OnDisable and OnDestroy, routines stopped, out of the frame lists, Refs turned false.
  void RetireComponent(Component* c);
  void EraseObject(GameObject* go);
  void AwakeComponent(Component* c);
  void CallHook(Component* c, void (Component::*hook)());
  void CompactUpdatables();

  World* previous_ = nullptr;
  TimeState time_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  Scene* buildScene_ = nullptr;
  int buildDepth_ = 0;
  std::vector<Ref<Component>> pendingAwake_;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Component*> hookLists_[Component::kHookLists];
  bool updatablesDirty_ = false;
  std::vector<std::shared_ptr<RoutineState>> routines_;
  std::vector<Ref<Object>> destroyQueue_;
  struct PendingLoad {
    std::string name;
    std::shared_ptr<AsyncOperation> op;
  };
  std::vector<PendingLoad> loads_;
  struct Hook {
    int id;
    int order;
    std::function<void()> fn;
  };
  std::vector<Hook> hooks_[static_cast<int>(FramePhase::Count)];
  int nextHookId_ = 1;
  std::map<std::type_index, std::unique_ptr<Service>> services_;
  std::vector<std::type_index> serviceOrder_;
  bool shutDown_ = false;
  bool inDestroyPhase_ = false;
};

}  // namespace engine
