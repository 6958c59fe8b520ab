/*
 * Runs the index-based loops as a coroutine on the owner's component, resolving the owner once,
 * before the start.
 */
#include "game/util/LoopDelaySystem.h"

namespace LoopDelaySystem::detail {
namespace {

// The callbacks are taken by value because the coroutine frame has to keep them alive across the
// pauses, after the caller has returned.
engine::Routine CountRoutine(int num, std::function<void(int)> fun, std::function<float(int)> delayTime,
                             bool funPriority, std::function<void()> endFun) {
  for (int i = 0; i < num; ++i) {
    const float w = delayTime(i);
    if (funPriority && fun) fun(i);
    co_await engine::Seconds{Pause(w)};
    if (!funPriority && fun) fun(i);
  }
  if (endFun) endFun();
}

}  // namespace

void Counted(Owner owner, int num, std::function<void(int)> fun, std::function<float(int)> delayTime, bool funPriority,
             std::function<void()> endFun) {
  engine::Component* host = owner.get();
  if (!host) return;
  host->StartRoutine(CountRoutine(num, std::move(fun), std::move(delayTime), funPriority, std::move(endFun)));
}

}  // namespace LoopDelaySystem::detail
