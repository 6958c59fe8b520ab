/*
 * Runs the engine's life cycle: a World owns an active and a persistent scene, and Step() drives
 * clocks, fixed steps, component hooks, routines and phase hooks in a fixed order. Destruction and
 * scene loads are queued during the frame and carried out at its end, followed by compaction of
 * the hook lists. Building is bracketed by BeginBuild() and EndBuild(), which hold back Awake
 * until the outermost build is complete. Static facades such as Time and SceneManager act on the
 * current World, so one must exist before they are used.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Returns a reference to the slot so that the constructor, destructor and Step() can assign
// through it.
World*& CurrentSlot() {
  static World* current = nullptr;
  return current;
}

struct SceneRegistry {
  std::map<std::string, SceneBuilder> builders;
};
SceneRegistry& Registry() {
  static SceneRegistry r;
  return r;
}

// Keeps an exception from a phase hook, scene builder or template builder inside this call: it is
// logged under where, and the caller carries on with its next step.
template <class Fn>
void Guarded(const std::string& where, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(fmt::format("{}: {}", where, e.what()));
  } catch (...) {
    Log::Error(fmt::format("{}: unknown exception", where));
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// World lifetime

World::World() : previous_(CurrentSlot()) {
  // previous_ took the old value in the initialiser list, so worlds can nest; the destructor puts
  // that value back.
  CurrentSlot() = this;
  active_ = std::make_unique<Scene>("Untitled");
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
}

World::~World() {
  // Teardown runs OnDisable and OnDestroy, and those may call World::Current(), which has to mean
  // the world being destroyed.
  CurrentSlot() = this;
  if (!shutDown_) Shutdown();
  active_.reset();
  persistent_.reset();
  // Services outlive both scenes, so object destructors can run before them. Walking serviceOrder_
  // backwards releases later entries ahead of earlier ones.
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

void World::Shutdown() {
  if (shutDown_) return;
  for (Scene* s : {active_.get(), persistent_.get()}) {
    // Refs are collected first because a teardown hook may change roots_ or end another root.
    // Teardown runs the hooks and marks objects dead; the memory stays with the scenes until they
    // are reset.
    std::vector<Ref<GameObject>> roots;
    for (auto& r : s->roots_) roots.emplace_back(r.get());
    for (auto& r : roots)
      if (r) Teardown(r.get());
  }
  for (auto& s : routines_) {
    s->killed = true;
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
  // The clocks advance before any hook runs, so the whole frame sees the same values. With dt =
  // 0.02 and timeScale = 0.5, deltaTime is 0.01 while unscaledDeltaTime stays 0.02.
  t.frameCount++;
  t.unscaledDeltaTime = dt;
  t.unscaledTime += dt;
  t.deltaTime = dt * t.timeScale;
  t.time += t.deltaTime;
  t.realtime += realDt.value_or(dt);

  RunPhase(FramePhase::Input);
  // Fixed steps come before RunStarts(), which is what enters components into the hook lists. A
  // component started this frame therefore gets its first Update now but its first FixedUpdate in
  // a later frame.
  RunFixedSteps();
  RunStarts();
  RunUpdates(Component::kUpdate, &Component::Update);
  ResumeRoutines(false);
  RunPhase(FramePhase::Tweens);
  RunUpdates(Component::kLateUpdate, &Component::LateUpdate);
  RunPhase(FramePhase::Layout);
  RunUpdates(Component::kOnGUI, &Component::OnGUI);
  RunPhase(FramePhase::Draw);
  ResumeRoutines(true);
  RunPhase(FramePhase::EndOfFrame);
  // Destruction precedes loading, and compaction comes last, when none of this frame's passes is
  // still walking the lists by index.
  ProcessDestroys();
  ProcessLoads();
  CompactUpdatables();
}

void World::StepSeconds(float seconds, float dt) {
  // The small slack absorbs rounding. Fifty steps of 0.02f add up to about 0.99999998, so without
  // it a request for 1 second would run a 51st step. The target is in scaled time, so a timeScale
  // of 0.5 doubles the number of steps.
  const double end = time_.time + seconds - 1e-6;
  while (time_.time < end) Step(dt);
}

void World::RunFixedSteps() {
  TimeState& t = time_;
  // Past a long stall only a third of a second of steps is caught up, so a hitch never snowballs.
  t.fixedAccumulator += std::min(t.deltaTime, Time::maximumDeltaTime);
  // The remainder carries over to the next frame: a deltaTime of 0.05 with a step of 0.02 runs two
  // steps and keeps about 0.01. The test for a positive step prevents an endless loop when
  // fixedDeltaTime is 0.
  while (t.fixedAccumulator >= t.fixedDeltaTime && t.fixedDeltaTime > 0) {
    t.fixedAccumulator -= t.fixedDeltaTime;
    t.fixedTime += t.fixedDeltaTime;
    // While this is set, Time::deltaTime() returns the fixed step, so code shared by Update and
    // FixedUpdate can read the same call.
    t.inFixedStep = true;
    RunUpdates(Component::kFixedUpdate, &Component::FixedUpdate);
    RunPhase(FramePhase::AfterFixedStep);
    t.inFixedStep = false;
  }
}

void World::RunStarts() {
  std::vector<Ref<Component>> batch;
  // The swap leaves an empty queue behind, so components enabled by a Start in this batch are
  // started on the next frame.
  batch.swap(pendingStart_);
  for (auto& ref : batch) {
    Component* c = ref.get();
    if (!c || c->started_) continue;
    // Cleared before the activity check; otherwise EnableComponent() would think a skipped
    // component was still queued and never queue it again.
    c->startQueued_ = false;
    // A component disabled before its first frame starts when it is next enabled.
    if (!c->isActiveAndEnabled()) continue;
    c->started_ = true;
    for (int k = 0; k < Component::kHookLists; ++k) {
      if (!(c->hooks_ & (1u << k))) continue;
      // Remembers the position in each list so that Unlist() can clear the entry without a search.
      // A hooks_ value of binary 101 puts the component into lists 0 and 2.
      c->slots_[k] = static_cast<int>(hookLists_[k].size());
      hookLists_[k].push_back(c);
    }
    CallHook(c, &Component::Start);
  }
}

void World::RunUpdates(int list, void (Component::*hook)()) {
  auto& v = hookLists_[list];
  // The count is taken once, so components appended during the pass wait for the next one. Access
  // is by index because an append may reallocate the vector, and entries retired meanwhile read as
  // null.
  const std::size_t n = v.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = v[i];
    if (c && c->enabled_ && c->gameObject_->activeInHierarchy_) CallHook(c, hook);
  }
}

// A throwing hook is logged against its component and the pass continues. The component is not
// disabled, so an Update that throws is called again on the next frame.
void World::CallHook(Component* c, void (Component::*hook)()) {
  try {
    (c->*hook)();
  } catch (const std::exception& e) {
    Log::Error(fmt::format("{}: {}", c->gameObject_->name, e.what()), c);
  } catch (...) {
    Log::Error(fmt::format("{}: unknown exception", c->gameObject_->name), c);
  }
}

void World::Unlist(Component* c) {
  for (int k = 0; k < Component::kHookLists; ++k) {
    if (c->slots_[k] < 0) continue;
    // Nulls the entry instead of erasing it, since RunUpdates() may be walking this list and the
    // slots of later components must stay right.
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
    // Closes the gaps in place and keeps the order. In [A, null, B], B moves from index 2 to 1 and
    // its slot is rewritten to match; a stale slot would make Unlist() clear another component's
    // entry.
    for (std::size_t r = 0; r < v.size(); ++r) {
      if (!v[r]) continue;
      v[r]->slots_[k] = static_cast<int>(w);
      v[w++] = v[r];
    }
    v.resize(w);
  }
  // Shares the dirty flag with the hook lists: states of finished or killed routines stay in
  // routines_ until a frame end at which the flag is set.
  std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->done || s->killed; });
}

int World::AddPhaseHook(FramePhase phase, std::function<void()> fn, int order) {
  auto& list = hooks_[static_cast<int>(phase)];
  const int id = nextHookId_++;
  // upper_bound places a new hook after those of equal order, so ties run in the order they were
  // added: adding order 0 to [0, 0, 10] inserts at index 2.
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
  // As the copy is what runs, a hook removed by an earlier one still runs in this pass, and a hook
  // added now waits for the next.
  for (auto& f : fns) Guarded("engine phase", f);
}

// ---------------------------------------------------------------------------------------------
// Components and activity

void World::BeginBuild() { ++buildDepth_; }

// Nested builds just lower the depth; the outermost call wakes the batch, so an Awake can rely on
// the whole tree being in place. The depth is already 0 by then, so components attached to active
// objects from within an Awake wake at once. Those on inactive objects are left for
// NotifyActivated().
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
  // Set before the hook runs so that activity changes made inside Awake cannot wake the component
  // twice.
  c->awoken_ = true;
  // Awake may end its own component, so the Ref is tested before the pointer is used again.
  Ref<Component> ref(c);
  CallHook(c, &Component::Awake);
  if (ref && c->enabled_ && c->gameObject_->activeInHierarchy_) EnableComponent(c);
}

// enabledNotified_ keeps OnEnable and OnDisable strictly alternating, however many activity
// changes reach here. startQueued_ likewise keeps a component that is toggled before its first
// frame from being queued twice.
void World::EnableComponent(Component* c) {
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
    // Checked again for each component because a hook called earlier in this loop may have
    // deactivated the object.
    if (!c || !go->activeInHierarchy_) continue;
    if (!c->awoken_) {
      // During a build the component is already waiting in pendingAwake_, and EndBuild() will wake
      // it.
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
    // Deactivating the object ends its components' routines for good; reactivation does not resume
    // them. SetEnabled(false) goes straight to DisableComponent() and leaves routines running.
    StopRoutinesOf(ref.get());
    DisableComponent(ref.get());
  }
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Before Awake, or on an inactive object, storing the flag is enough: AwakeComponent() and
  // NotifyActivated() read it later.
  if (!awoken_ || !gameObject_->activeInHierarchy()) return;
  if (on) World::Current().EnableComponent(this);
  else World::Current().DisableComponent(this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }
Transform* Component::transform() const { return gameObject_->transform(); }

RoutineHandle Component::StartRoutine(Routine routine) { return World::Current().StartRoutine(this, std::move(routine)); }
void Component::StopRoutine(const RoutineHandle& handle) { World::Current().StopRoutine(handle); }
void Component::StopAllRoutines() { World::Current().StopRoutinesOf(this); }

// ---------------------------------------------------------------------------------------------
// Destruction

void World::QueueDestroy(Object* o) {
  o->destroyPending_ = true;
  // A Ref, not the pointer: the object may be freed with an earlier entry or a scene change first.
  destroyQueue_.emplace_back(o);
}

void World::ProcessDestroys() {
  inDestroyPhase_ = true;
  // Teardown hooks may queue more objects. They land in the emptied queue and are handled by
  // another round of this loop, within the same frame.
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

// Works depth first: children are retired before the object's own components, so a parent's
// OnDestroy runs after those of its children. Nothing is freed here; EraseObject() or the owning
// scene does that.
void World::Teardown(GameObject* go) {
  Ref<GameObject> self(go);
  std::vector<Ref<GameObject>> kids;
  for (auto& ch : go->children_) kids.emplace_back(ch.get());
  for (auto& k : kids)
    if (k) Teardown(k.get());
  if (!self) return;
  std::vector<Ref<Component>> comps;
  for (auto& c : go->components_) comps.emplace_back(c.get());
  for (auto& ref : comps)
    if (ref) RetireComponent(ref.get());
  go->life_->alive = false;
}

void World::RetireComponent(Component* c) {
  StopRoutinesOf(c);
  // A component that never woke gets neither OnDisable nor OnDestroy, which keeps those hooks
  // paired with Awake.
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
  // Detach() hands over the owning pointer, so the reset frees the object together with the
  // children and components it owns.
  auto owned = go->Detach();
  owned.reset();
}

void World::DestroyComponentNow(Component* c) {
  GameObject* go = c->gameObject_;
  if (c == go->transform_) {
    Log::Warning("A Transform cannot be destroyed; destroy its GameObject instead: " + go->name);
    c->destroyPending_ = false;
    return;
  }
  RetireComponent(c);
  // Searched after RetireComponent(), since an OnDestroy hook may have changed the list and made
  // an earlier position invalid.
  auto& list = go->components_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == c) {
      list.erase(it);
      break;
    }
}

// ---------------------------------------------------------------------------------------------
// Routines

RoutineHandle World::StartRoutine(Component* owner, Routine r) {
  if (!r.valid()) return {};
  if (!owner || !owner->IsAlive() || !owner->gameObject_->activeInHierarchy_) {
    Log::Warning(fmt::format("A routine could not be started because the object '{}' is inactive",
                             owner ? owner->gameObject_->name : std::string("(none)")));
    return {};
  }
  auto s = std::make_shared<RoutineState>();
  s->root = r.release();
  // Must be set before the first resume: awaiters read root from the promise to find the state on
  // which to record their wait.
  s->root.promise().root = s.get();
  s->leaf = s->root;
  s->owner = owner;
  // The shared token can be read after the owner is gone, which lets ResumeRoutines() test for
  // life without touching the raw owner pointer.
  s->ownerToken = owner->lifeToken();
  routines_.push_back(s);
  // Runs the routine up to its first wait before StartRoutine() returns. The state is already
  // listed, so a stop request made from inside that stretch finds it.
  Resume(s.get());
  return RoutineHandle(s);
}

void World::Resume(RoutineState* s) {
  s->running = true;
  s->wait = WaitKind::None;
  // leaf is the innermost suspended coroutine, which may be a child several awaits below root.
  // Completion is judged on root, because a finished child passes control back to its parent
  // within this same call.
  s->leaf.resume();
  s->running = false;
  if (s->root && s->root.done()) {
    s->done = true;
    if (auto err = s->root.promise().error) {
      try {
        std::rethrow_exception(err);
      } catch (const std::exception& e) {
        Log::Error(fmt::format("routine of {}: {}", s->owner->gameObject_->name, e.what()), s->owner);
      } catch (...) {
        Log::Error(fmt::format("routine of {}: unknown exception", s->owner->gameObject_->name), s->owner);
      }
    }
    std::exchange(s->root, {}).destroy();
    updatablesDirty_ = true;
  }
  // Carries out a stop requested while the routine was running; its frame could not be destroyed
  // from inside itself.
  if (s->killed && s->root) std::exchange(s->root, {}).destroy();
}

void World::SuspendRoutine(RoutineState* root, std::coroutine_handle<> leaf, WaitKind kind, double amount,
                           std::function<bool()> pred) {
  root->leaf = leaf;
  root->wait = kind;
  // ResumeRoutines(false) requires a later frame than this one, so even Seconds{0} waits for the
  // next frame.
  root->waitFrame = time_.frameCount;
  root->predicate = std::move(pred);
  // The deadline counts from this frame's clock: Seconds{0.5} at time 10 gives 10.5, and the
  // routine resumes on the first later frame whose time has reached it.
  if (kind == WaitKind::Seconds) root->until = time_.time + amount;
  else if (kind == WaitKind::RealSeconds) root->until = time_.realtime + amount;
}

void detail::SuspendOn(RoutineState* root, std::coroutine_handle<> leaf, WaitKind kind, double amount,
                       std::function<bool()> pred) {
  World::Current().SuspendRoutine(root, leaf, kind, amount, std::move(pred));
}

void World::ResumeRoutines(bool endOfFrame) {
  if (routines_.empty()) return;
  // Only routines that were waiting when the pass began; anything that starts or re-waits
  // during the pass belongs to a later pass. Entries are only erased between frames, so the
  // states stay put while the list grows.
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    RoutineState* s = routines_[i].get();
    if (s->done || s->killed || s->running || !s->root) continue;
    if (!s->ownerToken->alive) {
      s->killed = true;
      std::exchange(s->root, {}).destroy();
      continue;
    }
    bool ready = false;
    if (endOfFrame) {
      // No frame check here, so a routine that starts this wait during Update resumes in the same
      // frame, after drawing.
      ready = s->wait == WaitKind::EndOfFrame;
    } else if (s->waitFrame < time_.frameCount) {
      switch (s->wait) {
        case WaitKind::NextFrame: ready = true; break;
        case WaitKind::Seconds: ready = time_.time >= s->until; break;
        case WaitKind::RealSeconds: ready = time_.realtime >= s->until; break;
        case WaitKind::Until:
          try {
            // An empty predicate counts as true. One that throws is logged and ends the routine,
            // since the condition could otherwise fail again each frame.
            ready = !s->predicate || s->predicate();
          } catch (const std::exception& e) {
            Log::Error(fmt::format("routine condition: {}", e.what()));
            s->killed = true;
            std::exchange(s->root, {}).destroy();
            continue;
          }
          break;
        default: break;
      }
    }
    if (ready) Resume(s);
  }
}

void World::StopRoutine(const RoutineHandle& h) {
  auto s = h.state().lock();
  if (!s || s->done || s->killed) return;
  s->killed = true;
  // A suspended routine can be destroyed at once. One that is stopping itself is only marked, and
  // Resume() destroys it after control returns.
  if (!s->running && s->root) std::exchange(s->root, {}).destroy();
  updatablesDirty_ = true;
}

void World::StopRoutinesOf(Component* owner) {
  for (auto& s : routines_) {
    if (s->owner != owner || s->done || s->killed) continue;
    s->killed = true;
    if (!s->running && s->root) std::exchange(s->root, {}).destroy();
    updatablesDirty_ = true;
  }
}

void World::StopRoutinesUnder(GameObject* go) {
  for (auto& s : routines_) {
    // The life check has to come first, because the next line follows the raw owner pointer.
    if (s->done || s->killed || !s->ownerToken->alive) continue;
    if (!s->owner->gameObject_->IsChildOf(go)) continue;
    s->killed = true;
    if (!s->running && s->root) std::exchange(s->root, {}).destroy();
    updatablesDirty_ = true;
  }
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  // Returning the parent handle resumes the awaiting routine directly, without a trip through the
  // scheduler. A root has no parent, so the no-op handle returns control to Resume().
  if (h.promise().parent) return h.promise().parent;
  return std::noop_coroutine();
}

// ---------------------------------------------------------------------------------------------
// Scenes

Scene::~Scene() {
  while (!roots_.empty()) roots_.pop_back();
}

GameObject* Scene::FindRoot(std::string_view n) const {
  for (auto& r : roots_)
    if (r->name == n) return r.get();
  return nullptr;
}

void SceneManager::Register(const std::string& name, SceneBuilder builder) { Registry().builders[name] = std::move(builder); }
bool SceneManager::IsRegistered(const std::string& name) { return Registry().builders.count(name) > 0; }
std::vector<std::string> SceneManager::RegisteredNames() {
  std::vector<std::string> out;
  for (auto& [k, v] : Registry().builders) out.push_back(k);
  return out;
}

void SceneManager::LoadScene(const std::string& name) {
  if (!IsRegistered(name)) {
    Log::Error(fmt::format("Scene '{}' could not be loaded: no scene of that name is registered", name));
    return;
  }
  // The null operation tells ProcessLoads() to skip the progress stage and activate the scene when
  // the request reaches the front.
  World::Current().RequestLoad(name, nullptr);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  if (!IsRegistered(name)) {
    Log::Error(fmt::format("Scene '{}' could not be loaded: no scene of that name is registered", name));
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->scene_ = name;
  World::Current().RequestLoad(name, op);
  return op;
}

Scene* SceneManager::GetActiveScene() { return World::Current().activeScene(); }
Scene* SceneManager::persistentScene() { return World::Current().persistentScene(); }
void SceneManager::DontDestroyOnLoad(GameObject* obj) { World::Current().MoveToPersistent(obj); }

void World::RequestLoad(const std::string& name, std::shared_ptr<AsyncOperation> op) {
  loads_.push_back(PendingLoad{name, std::move(op)});
}

void World::MoveToPersistent(GameObject* root) {
  if (!root) return;
  // A child is owned by its parent rather than by a scene, so it cannot be moved into the
  // persistent roots on its own.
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
  // Handles at most the front request per call, in order of arrival. An operation with
  // allowSceneActivation false therefore also holds back the loads queued behind it.
  PendingLoad& front = loads_.front();
  if (front.op) {
    AsyncOperation& op = *front.op;
    // Even a scene that costs nothing to build reports its progress over a few frames.
    if (op.progress_ < 0.9f) {
      // Progress reads 0.3, 0.6 and 0.9 after the first three calls; the fourth activates the
      // scene, if allowed, and sets it to 1.
      op.progress_ = std::min(0.9f, op.progress_ + 0.3f);
      return;
    }
    if (!op.allowSceneActivation) return;
  }
  // Taken out of the queue before activation, since a scene builder may request another load and
  // the growing vector would invalidate front.
  PendingLoad load = std::move(front);
  loads_.erase(loads_.begin());
  ActivateScene(load.name);
  if (load.op) {
    load.op->progress_ = 1.0f;
    load.op->done_ = true;
  }
}

bool World::LoadSceneNow(const std::string& name) {
  if (!SceneManager::IsRegistered(name)) {
    Log::Error(fmt::format("Scene '{}' could not be loaded: no scene of that name is registered", name));
    return false;
  }
  ActivateScene(name);
  return true;
}

void World::ActivateScene(const std::string& name) {
  auto it = Registry().builders.find(name);
  if (it == Registry().builders.end()) return;
  {
    std::vector<Ref<GameObject>> roots;
    for (auto& r : active_->roots_) roots.emplace_back(r.get());
    for (auto& r : roots)
      if (r) Teardown(r.get());
    // Everything torn down goes now; persistent objects were moved out of this scene earlier.
    auto old = std::move(active_);
    // The new scene is installed before the old one is freed, so destructors that ask for the
    // active scene get a valid one.
    active_ = std::make_unique<Scene>(name);
    old.reset();
  }
  buildScene_ = active_.get();
  BeginBuild();
  // If the builder throws, the error is logged and the scene stays active with whatever had been
  // built by then.
  Guarded("scene " + name, it->second);
  buildScene_ = nullptr;
  EndBuild();
  // Clears objects queued for destruction by teardown, the builder or an Awake, so they do not
  // linger into the next frame.
  ProcessDestroys();
}

// ---------------------------------------------------------------------------------------------
// Templates and resources

GameObject* Instantiate(const Template& tmpl, GameObject* parent) {
  World& w = World::Current();
  w.BeginBuild();
  GameObject* go = nullptr;
  // A throwing builder yields null, yet EndBuild() still runs and the depth stays balanced. Inside
  // a scene build, the outer EndBuild() is the one that wakes the copy.
  Guarded("template", [&] { go = tmpl.Build(parent); });
  w.EndBuild();
  return go;
}

// A function-local static is created on first use, so assets can be registered during static
// initialisation. The callers in Resources hold mu() while using the map.
std::map<std::string, std::any>& Resources::table() {
  static std::map<std::string, std::any> t;
  return t;
}
std::map<std::string, std::any>& Resources::loaders() {
  static std::map<std::string, std::any> t;
  return t;
}
std::mutex& Resources::mu() {
  static std::mutex m;
  return m;
}

// ---------------------------------------------------------------------------------------------
// Time

float Time::time() { return static_cast<float>(World::Current().time().time); }
double Time::timeAsDouble() { return World::Current().time().time; }
float Time::deltaTime() {
  auto& t = World::Current().time();
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledTime() { return static_cast<float>(World::Current().time().unscaledTime); }
float Time::unscaledDeltaTime() { return World::Current().time().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return World::Current().time().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float step) { World::Current().time().fixedDeltaTime = step; }
float Time::fixedTime() { return World::Current().time().fixedTime; }
float Time::timeScale() { return World::Current().time().timeScale; }
// Negative scales become 0, so game time can pause but not run backwards. The new scale applies
// from the next Step(), as this frame's deltaTime is already computed.
void Time::SetTimeScale(float s) { World::Current().time().timeScale = std::max(0.f, s); }
int64_t Time::frameCount() { return World::Current().time().frameCount; }
float Time::realtimeSinceStartup() { return static_cast<float>(World::Current().time().realtime); }
double Time::realtimeAsDouble() { return World::Current().time().realtime; }
bool Time::inFixedTimeStep() { return World::Current().time().inFixedStep; }

}  // namespace engine
