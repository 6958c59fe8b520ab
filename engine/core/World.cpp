/*
 * Drives the game one frame at a time and owns the life of its scenes, objects and components.
 * Step advances the clocks, then runs phase hooks, component hooks and routines in a fixed order,
 * and leaves destroys and scene changes to the end. A component is awoken, enabled, then started;
 * starting puts it in the hook lists that RunUpdates walks. Hooks may create, disable or destroy
 * things while a pass runs, so passes work on swapped or copied batches of Refs, and removed list
 * entries stay as null until CompactUpdatables.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

World*& CurrentSlot() {
  static World* current = nullptr;
  return current;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// World lifetime

World::World() : previous_(CurrentSlot()) {
  // The world that was current is kept in previous_ and comes back in the destructor, so nested
  // worlds need to end innermost first.
  CurrentSlot() = this;
  active_ = std::make_unique<Scene>("Untitled");
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
}

// Becomes current again so that hooks and destructors reach this world. The scenes go before the
// services, which leaves the services usable while objects are freed.
World::~World() {
  CurrentSlot() = this;
  if (!shutDown_) Shutdown();
  active_.reset();
  persistent_.reset();
  for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_.erase(*it);
  CurrentSlot() = previous_;
}

World& World::Current() {
  World* w = CurrentSlot();
  assert(w && "no engine::World exists");
  return *w;
}

World* World::CurrentOrNull() { return CurrentSlot(); }

std::vector<Scene*> World::scenes() const { return {active_.get(), persistent_.get()}; }

Scene* World::sceneForNewRoot() { return buildScene_ ? buildScene_ : active_.get(); }

// Runs the teardown hooks but frees no scene; the destructor does that.
void World::Shutdown() {
  if (shutDown_) return;
  for (Scene* s : {active_.get(), persistent_.get()}) {
    std::vector<Ref<GameObject>> roots;
    for (auto& r : s->roots_) roots.emplace_back(r.get());
    for (auto& r : roots)
      if (r) Teardown(r.get());
  }
  for (auto& s : routines_) {
    s->killed = true;
    // A coroutine must not be destroyed while it runs, so a running one is only marked. Emptying
    // root keeps ~RoutineState from destroying the frame a second time.
    if (!s->running && s->root) std::exchange(s->root, {}).destroy();
  }
  routines_.clear();
  destroyQueue_.clear();
  loads_.clear();
  shutDown_ = true;
}

// ---------------------------------------------------------------------------------------------
// The frame

void World::Step(float dt, std::optional<float> realDt) {
  CurrentSlot() = this;
  if (shutDown_) return;
  TimeState& t = time_;
  t.frameCount++;
  t.unscaledDeltaTime = dt;
  t.unscaledTime += dt;
  // With dt 0.02 and timeScale 0.5, game time moves 0.01 and unscaled time 0.02.
  t.deltaTime = dt * t.timeScale;
  t.time += t.deltaTime;
  t.realtime += realDt.value_or(dt);

  RunPhase(FramePhase::Input);
  RunFixedSteps();
  RunStarts();
  RunUpdates(Component::kUpdate, &Component::Update);
  ResumeRoutines(false);
  RunPhase(FramePhase::Tweens);
  RunPhase(FramePhase::Animation);
  RunUpdates(Component::kLateUpdate, &Component::LateUpdate);
  RunPhase(FramePhase::Layout);
  RunUpdates(Component::kOnGUI, &Component::OnGUI);
  RunPhase(FramePhase::Draw);
  ResumeRoutines(true);
  ProcessDestroys();
  ProcessLoads();
  // Comes after destroys and loads so that the entries they emptied are closed up in the same
  // frame.
  CompactUpdatables();
}

void World::StepSeconds(float seconds, float dt) {
  // Counts scaled time: one second at dt 0.25 takes four steps, or eight at timeScale 0.5. The
  // small slack keeps rounding from adding a step.
  const double end = time_.time + seconds - 1e-6;
  while (time_.time < end) Step(dt);
}

void World::RunFixedSteps() {
  TimeState& t = time_;
  // Past a long stall only a third of a second of steps is caught up, so a hitch never snowballs.
  t.fixedAccumulator += std::min(t.deltaTime, Time::maximumDeltaTime);
  // What is left over carries to the next frame: 0.05 s with a 0.02 step runs two steps and keeps
  // 0.01. A step of 0 would never use up the accumulator, hence the second test.
  while (t.fixedAccumulator >= t.fixedDeltaTime && t.fixedDeltaTime > 0) {
    t.fixedAccumulator -= t.fixedDeltaTime;
    t.fixedTime += t.fixedDeltaTime;
    t.inFixedStep = true;
    RunUpdates(Component::kFixedUpdate, &Component::FixedUpdate);
    t.inFixedStep = false;
  }
}

void World::RunStarts() {
  std::vector<Ref<Component>> batch;
  // Swapped out first, so a component queued by another's Start waits for the next frame.
  batch.swap(pendingStart_);
  for (auto& ref : batch) {
    Component* c = ref.get();
    if (!c || c->started_) continue;
    c->startQueued_ = false;
    // A component disabled before its first frame starts when it is next enabled.
    if (!c->IsActiveAndEnabled()) continue;
    c->started_ = true;
    // Listed before Start and ahead of this frame's Update pass, so the first Update follows in
    // the same frame. The index kept in slots_ lets Unlist find the entry without a search.
    for (int k = 0; k < Component::kHookLists; ++k) {
      if (!(c->hooks_ & (1u << k))) continue;
      c->slots_[k] = static_cast<int>(hookLists_[k].size());
      hookLists_[k].push_back(c);
    }
    CallHook(c, &Component::Start);
  }
}

void World::RunUpdates(int list, void (Component::*hook)()) {
  auto& v = hookLists_[list];
  // The count is fixed up front, so entries added during the pass wait for the next one. Indexing,
  // unlike iterators, survives growth of the list.
  const std::size_t n = v.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = v[i];
    if (c && c->enabled_ && c->gameObject_->activeInHierarchy_) CallHook(c, hook);
  }
}

void World::CallHook(Component* c, void (Component::*hook)()) {
  Guarded([c]() -> const std::string& { return c->gameObject_->name; }, [&] { (c->*hook)(); }, c);
}

void World::Unlist(Component* c) {
  for (int k = 0; k < Component::kHookLists; ++k) {
    if (c->slots_[k] < 0) continue;
    // Nulled, not erased: erasing would shift entries under a running pass and make other
    // components' slots_ wrong.
    hookLists_[k][c->slots_[k]] = nullptr;
    c->slots_[k] = -1;
    updatablesDirty_ = true;
  }
}

void World::CompactUpdatables() {
  if (!updatablesDirty_) return;
  updatablesDirty_ = false;
  for (int k = 0; k < Component::kHookLists; ++k) {
    auto& v = hookLists_[k];
    std::size_t w = 0;
    for (std::size_t r = 0; r < v.size(); ++r) {
      if (!v[r]) continue;
      // An entry that moves needs its slot rewritten: in [A, null, B], B goes from slot 2 to slot
      // 1.
      v[r]->slots_[k] = static_cast<int>(w);
      v[w++] = v[r];
    }
    v.resize(w);
  }
  std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->done || s->killed; });
}

int World::AddPhaseHook(FramePhase phase, std::function<void()> fn, int order) {
  auto& list = hooks_[static_cast<int>(phase)];
  const int id = nextHookId_++;
  // Hooks of equal order run in the order they were added: a new 0 among 0 and 10 goes between
  // them.
  auto at = std::upper_bound(list.begin(), list.end(), order, [](int o, const Hook& h) { return o < h.order; });
  list.insert(at, Hook{id, order, std::move(fn)});
  return id;
}

void World::RemovePhaseHook(int id) {
  for (auto& list : hooks_) std::erase_if(list, [id](const Hook& h) { return h.id == id; });
}

void World::RunPhase(FramePhase p) {
  auto& list = hooks_[static_cast<int>(p)];
  if (list.empty()) return;
  // Copy: a hook may add or remove hooks.
  std::vector<std::function<void()>> fns;
  fns.reserve(list.size());
  for (auto& h : list) fns.push_back(h.fn);
  // Since these are copies, a hook removed by an earlier one still runs this once, and a new one
  // waits for the next run of the phase.
  for (auto& f : fns) Guarded("engine phase", f);
}

// ---------------------------------------------------------------------------------------------
// Components and activity

void World::BeginBuild() { ++buildDepth_; }

// Only the outermost build wakes the components, so their Awake finds all the objects built. Those
// on inactive objects are skipped and awoken by NotifyActivated later.
void World::EndBuild() {
  if (--buildDepth_ > 0) return;
  std::vector<Ref<Component>> batch;
  batch.swap(pendingAwake_);
  for (auto& ref : batch) {
    Component* c = ref.get();
    if (c && !c->awoken_ && c->gameObject_->activeInHierarchy_) AwakeComponent(c);
  }
}

void World::OnComponentAttached(Component* c) {
  if (buildDepth_ > 0) {
    pendingAwake_.emplace_back(c);
    return;
  }
  if (c->gameObject_->activeInHierarchy_) AwakeComponent(c);
}

void World::AwakeComponent(Component* c) {
  if (c->awoken_) return;
  // Set before the call, so that Awake cannot be entered twice.
  c->awoken_ = true;
  Ref<Component> ref(c);
  CallHook(c, &Component::Awake);
  // Awake may have destroyed or disabled the component, or deactivated its object.
  if (ref && c->enabled_ && c->gameObject_->activeInHierarchy_) EnableComponent(c);
}

void World::EnableComponent(Component* c) {
  // enabledNotified_ pairs the hooks: no second OnEnable without an OnDisable between them.
  if (c->enabledNotified_) return;
  c->enabledNotified_ = true;
  CallHook(c, &Component::OnEnable);
  if (!c->started_ && !c->startQueued_) {
    c->startQueued_ = true;
    pendingStart_.emplace_back(c);
  }
}

void World::DisableComponent(Component* c) {
  if (!c->enabledNotified_) return;
  c->enabledNotified_ = false;
  CallHook(c, &Component::OnDisable);
}

void World::NotifyActivated(GameObject* go) {
  std::vector<Ref<Component>> comps;
  for (auto& c : go->components_) comps.emplace_back(c.get());
  for (auto& ref : comps) {
    Component* c = ref.get();
    // Checked for each component, because an earlier one's hook may switch the object off again.
    if (!c || !go->activeInHierarchy_) continue;
    if (!c->awoken_) {
      if (buildDepth_ == 0) AwakeComponent(c);
    } else if (c->enabled_) {
      EnableComponent(c);
    }
  }
}

void World::NotifyDeactivated(GameObject* go) {
  std::vector<Ref<Component>> comps;
  for (auto& c : go->components_) comps.emplace_back(c.get());
  for (auto& ref : comps) {
    if (!ref) continue;
    StopRoutinesOf(ref.get());
    DisableComponent(ref.get());
  }
}

// ---------------------------------------------------------------------------------------------
// Destruction

void World::QueueDestroy(Object* o) {
  o->destroyPending_ = true;
  // A Ref, not the pointer: the object may be freed with an earlier entry or a scene change first.
  destroyQueue_.emplace_back(o);
}

void World::ProcessDestroys() {
  inDestroyPhase_ = true;
  // Destroys queued by OnDestroy hooks are handled in the same frame, in a further round. The swap
  // keeps the batch steady while the queue grows.
  while (!destroyQueue_.empty()) {
    std::vector<Ref<Object>> batch;
    batch.swap(destroyQueue_);
    for (auto& ref : batch) {
      Object* o = ref.get();
      if (!o) continue;
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        Teardown(go);
        EraseObject(go);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        DestroyComponentNow(c);
      }
    }
  }
  inDestroyPhase_ = false;
}

// Retires children before their parent, and frees nothing itself: all hooks of the tree run while
// its objects still exist.
void World::Teardown(GameObject* go) {
  Ref<GameObject> self(go);
  std::vector<Ref<GameObject>> kids;
  for (auto& ch : go->children_) kids.emplace_back(ch.get());
  for (auto& k : kids)
    if (k) Teardown(k.get());
  // A child's hooks may have freed this object.
  if (!self) return;
  std::vector<Ref<Component>> comps;
  for (auto& c : go->components_) comps.emplace_back(c.get());
  for (auto& ref : comps)
    if (ref) RetireComponent(ref.get());
  go->life_->alive = false;
}

void World::RetireComponent(Component* c) {
  StopRoutinesOf(c);
  // A component that never had Awake gets neither OnDisable nor OnDestroy.
  if (c->awoken_) {
    DisableComponent(c);
    CallHook(c, &Component::OnDestroy);
  }
  // OnDestroy may have started routines of its own; they go with the component.
  StopRoutinesOf(c);
  Unlist(c);
  c->life_->alive = false;
}

void World::EraseObject(GameObject* go) {
  auto owned = go->Detach();
  owned.reset();
}

void World::DestroyComponentNow(Component* c) {
  GameObject* go = c->gameObject_;
  if (c == go->transform_) {
    Log::Warning("A Transform cannot be destroyed; destroy its GameObject instead: " + go->name);
    // The request is refused, so the mark set by QueueDestroy is taken back.
    c->destroyPending_ = false;
    return;
  }
  RetireComponent(c);
  // Searched only after the hooks have run, since they may have changed the list.
  auto& list = go->components_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == c) {
      list.erase(it);
      break;
    }
}

// ---------------------------------------------------------------------------------------------
// Scene flow

void World::RequestLoad(const std::string& name, std::shared_ptr<AsyncOperation> op) {
  loads_.push_back(PendingLoad{name, std::move(op)});
}

void World::MoveToPersistent(GameObject* root) {
  if (!root) return;
  if (root->parent_) {
    Log::Warning("Only a root object can be kept across scene changes: " + root->name);
    return;
  }
  if (root->scene_ == persistent_.get()) return;
  auto owned = root->Detach();
  if (!owned) return;
  persistent_->roots_.push_back(std::move(owned));
  root->SetSceneRecursive(persistent_.get());
}

void World::ProcessLoads() {
  if (loads_.empty()) return;
  // Only the front request is looked at, so loads happen in order and a held activation keeps
  // later ones waiting.
  PendingLoad& front = loads_.front();
  if (front.op) {
    AsyncOperation& op = *front.op;
    // Even a scene that costs nothing to build reports its progress over a few frames.
    if (op.progress_ < 0.9f) {
      // Reads 0.3, 0.6 and 0.9 over three frames; the scene can activate on the fourth.
      op.progress_ = std::min(0.9f, op.progress_ + 0.3f);
      return;
    }
    if (!op.allowSceneActivation) return;
  }
  // Taken out of the queue first: a builder or hook may request another load, which could move the
  // entries and leave front dangling.
  PendingLoad load = std::move(front);
  loads_.erase(loads_.begin());
  ActivateScene(load.name);
  if (load.op) {
    load.op->progress_ = 1.0f;
    load.op->done_ = true;
  }
}

// Swaps at once, without waiting for the frame's end, so the caller must not be an object of the
// active scene.
bool World::LoadSceneNow(const std::string& name) {
  if (!SceneManager::Require(name)) return false;
  ActivateScene(name);
  return true;
}

void World::ActivateScene(const std::string& name) {
  const SceneBuilder* builder = SceneManager::Builder(name);
  // Leaves before the teardown, so the active scene stays when there is no builder.
  if (!builder) return;
  {
    std::vector<Ref<GameObject>> roots;
    for (auto& r : active_->roots_) roots.emplace_back(r.get());
    for (auto& r : roots)
      if (r) Teardown(r.get());
    // Everything torn down goes now; persistent objects were moved out of this scene earlier.
    auto old = std::move(active_);
    // The new scene is in place before the old one is freed, so destructors that ask for the
    // active scene get a live one.
    active_ = std::make_unique<Scene>(name);
    old.reset();
  }
  buildScene_ = active_.get();
  BeginBuild();
  Guarded([&] { return "scene " + name; }, *builder);
  buildScene_ = nullptr;
  EndBuild();
  // Clears what the teardown and the new scene's Awake hooks queued, without waiting for another
  // frame.
  ProcessDestroys();
}

}  // namespace engine
