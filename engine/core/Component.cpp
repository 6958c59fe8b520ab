/*
 * Passes a component's enabling and routines on to the current World and asks its GameObject about
 * activity.
 */
#include "engine/core/Component.h"

#include "engine/core/World.h"

namespace engine {

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Only the flag changes here. Testing awoken_ first also lets a component be switched before it
  // is attached, while gameObject_ is still null.
  if (!awoken_ || !gameObject_->activeInHierarchy()) return;
  if (on) World::Current().EnableComponent(this);
  else World::Current().DisableComponent(this);
}

bool Component::IsActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }
Transform* Component::transform() const { return gameObject_->transform(); }

RoutineHandle Component::StartRoutine(Routine routine) {
  return World::Current().StartRoutine(this, std::move(routine));
}
void Component::StopRoutine(const RoutineHandle& handle) { World::Current().StopRoutine(handle); }
void Component::StopAllRoutines() { World::Current().StopRoutinesOf(this); }

}  // namespace engine
