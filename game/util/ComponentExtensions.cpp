#include "game/util/ComponentExtensions.h"

#include "engine/core/Time.h"
#include "game/util/LineFun.h"

namespace ComponentExtensions {
namespace {

engine::Routine TransitionRoutine(std::function<void(float)> success, float duration, bool reverse, float keep,
                                  std::function<void()> end) {
  const float last = reverse ? 0.f : 1.f;
  if (duration <= 0) {
    if (success) success(last);
    if (end) end();
    co_return;
  }
  co_await engine::NextFrame{};
  const float start = engine::Time::time();
  const float total = reverse ? keep + duration * 2 : keep + duration;
  float elapsed = 0;
  // The test uses the elapsed time of the previous frame: the frame that reaches the total still
  // reports its formula value, and the exact final value follows on the next one.
  while (elapsed < total) {
    elapsed = engine::Time::time() - start;
    if (success) success(TransitionValue(elapsed, duration, keep));
    co_await engine::NextFrame{};
  }
  if (success) success(last);
  if (end) end();
}

}  // namespace

float TransitionValue(float e, float duration, float keep) { return LineFun::Trapezoid(e, duration, keep); }

namespace detail {
engine::RoutineHandle Transition(Owner owner, std::function<void(float)> success, float duration, bool reverse,
                                 float keep, std::function<void()> end) {
  engine::Component* host = owner.get();
  if (!host) return {};
  return host->StartRoutine(TransitionRoutine(std::move(success), duration, reverse, keep, std::move(end)));
}
}  // namespace detail

}  // namespace ComponentExtensions
