// The routine scheduler: the World keeps the started routines and resumes each at the point of
// the frame its wait names; the awaitables in Routine.h record those waits here.
#include "engine/core/Routine.h"

#include <fmt/format.h>

#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

RoutineHandle World::StartRoutine(Component* owner, Routine r) {
  if (!r.IsValid()) return {};
  if (!owner || !owner->IsAlive() || !owner->gameObject_->activeInHierarchy_) {
    Log::Warning(fmt::format("A routine could not be started because the object '{}' is inactive",
                             owner ? owner->gameObject_->name : std::string("(none)")));
    return {};
  }
  auto s = std::make_shared<RoutineState>();
  // From here the state owns the coroutine frame, and the World must destroy it.
  s->root = r.release();
  s->root.promise().root = s.get();
  s->leaf = s->root;
  s->owner = owner;
  s->ownerToken = owner->lifeToken();
  routines_.push_back(s);
  // Runs the routine up to its first wait before returning, so the handle may already refer to a
  // finished routine.
  Resume(s.get());
  return RoutineHandle(s);
}

void World::Resume(RoutineState* s) {
  // While this is set, stopping the routine only marks it killed, because a coroutine must not be
  // destroyed while it runs. The last line of this method then frees it.
  s->running = true;
  // Cleared before resuming, since the routine records its next wait during resume(); clearing
  // afterwards would erase it.
  s->wait = WaitKind::None;
  // The leaf is the innermost suspended coroutine, which may be nested below the root.
  s->leaf.resume();
  s->running = false;
  if (s->root && s->root.done()) {
    s->done = true;
    if (auto err = s->root.promise().error)
      Guarded([s] { return "routine of " + s->owner->gameObject_->name; }, [&] { std::rethrow_exception(err); },
              s->owner);
    // The handle is emptied before destroy(), so destructors run by it find no root left to
    // destroy a second time.
    std::exchange(s->root, {}).destroy();
    updatablesDirty_ = true;
  }
  if (s->killed && s->root) std::exchange(s->root, {}).destroy();
}

void World::SuspendRoutine(RoutineState* root, std::coroutine_handle<> leaf, WaitKind kind, double amount,
                           std::function<bool()> pred) {
  root->leaf = leaf;
  root->wait = kind;
  // Timed, next-frame and condition waits are held until a later frame than this one, so even a
  // wait of 0 seconds lasts until the next frame.
  root->waitFrame = time_.frameCount;
  root->predicate = std::move(pred);
  // At time 3.0 an amount of 0.5 sets until to 3.5, and the first later frame at or past that
  // resumes the routine.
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
    // The token is tested because the owner pointer may dangle by now.
    if (!s->ownerToken->alive) {
      s->killed = true;
      std::exchange(s->root, {}).destroy();
      continue;
    }
    bool ready = false;
    if (endOfFrame) {
      // No frame check here: a wait made earlier in this frame ends in this frame's closing pass.
      ready = s->wait == WaitKind::EndOfFrame;
    } else if (s->waitFrame < time_.frameCount) {
      switch (s->wait) {
        case WaitKind::NextFrame: ready = true; break;
        case WaitKind::Seconds: ready = time_.time >= s->until; break;
        case WaitKind::RealSeconds: ready = time_.realtime >= s->until; break;
        case WaitKind::Until:
          // A missing predicate counts as true; one that throws is logged and ends its routine.
          if (!Guarded("routine condition", [&] { ready = !s->predicate || s->predicate(); })) {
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

// A finished nested routine passes control straight to the one awaiting it. The root has no
// parent, so the no-op handle returns control to World::Resume, which then sees that it is done.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  if (h.promise().parent) return h.promise().parent;
  return std::noop_coroutine();
}

}  // namespace engine
