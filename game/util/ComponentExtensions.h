#pragma once
// Timed progress on a component: reports a value once per frame and then a completion; without a
// progress action it is the game's delayed call. The routine belongs to the owner and ends
// silently, without its remaining calls, when the owner is destroyed or its object deactivated.
//
// Timing is frame-exact: the value 0 is reported on the frame after the call (the start time is
// taken there), the continue test looks at the elapsed time computed on the previous frame, so
// the last formula value comes on the frame on which the elapsed time first reaches the total, and
// the final value (1, or 0 when reversed) comes with `end` one frame later. A duration of 0 or
// less reports the final value and runs `end` inside the call.
#include <concepts>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace ComponentExtensions {

using Owner = engine::Ref<engine::Component>;

// Progress for elapsed time e: rises from 0 to 1 over `duration`, holds 1 for `keep`, then falls
// (reaching 0 after a second `duration`). Capped at 1, not below 0.
float TransitionValue(float e, float duration, float keep);

namespace detail {
engine::RoutineHandle Transition(Owner owner, std::function<void(float)> success, float duration, bool reverse,
                                 float keep, std::function<void()> end);
}

// Full form. Every form returns the started routine, or an empty handle when there is no owner.
// `reverse` must be a real bool, so that a captureless lambda meant as `end` can never land in it.

template <class Bool>
  requires std::same_as<Bool, bool>
engine::RoutineHandle Transition(Owner owner, std::function<void(float)> success, float duration, Bool reverse,
                                 float keep = 0, std::function<void()> end = {}) {
  return detail::Transition(std::move(owner), std::move(success), duration, reverse, keep, std::move(end));
}

// Progress form: forward, no hold.
inline engine::RoutineHandle Transition(Owner owner, std::function<void(float)> success, float duration = 1,
                                        std::function<void()> end = {}) {
  return detail::Transition(std::move(owner), std::move(success), duration, false, 0, std::move(end));
}

// Delayed call: `end` runs one frame after the first frame on which `duration` has passed.
inline engine::RoutineHandle Transition(Owner owner, float duration = 1, std::function<void()> end = {}) {
  return detail::Transition(std::move(owner), {}, duration, false, 0, std::move(end));
}

}  // namespace ComponentExtensions
