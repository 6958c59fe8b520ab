/*
 * Runs a callback num times with a pause in every round, as a routine on the owner's component.
 * The simpler overloads wrap their arguments and forward to the per-index one, which starts it.
 */
#include "util/LoopDelaySystem.h"

namespace LoopDelaySystem {
namespace {

// Parameters are taken by value so the coroutine keeps them alive across its suspensions.
engine::Routine CountRoutine(int num, std::function<void(int)> fun, std::function<float(int)> delayTime,
                             bool funPriority, std::function<void()> endFun) {
  for (int i = 0; i < num; ++i) {
    const float w = delayTime(i);
    // With funPriority and pauses of 1 and 2, calls come at 0 and 1 and endFun at 3; otherwise
    // calls come at 1 and 3.
    if (funPriority && fun) fun(i);
    co_await engine::Seconds{detail::Pause(w)};
    if (!funPriority && fun) fun(i);
  }
  if (endFun) endFun();
}

}  // namespace

void LoopDelay(Owner owner, int num, std::function<void(int)> fun, std::function<float(int)> delayTime,
               bool funPriority, std::function<void()> endFun) {
  engine::Component* host = owner.get();
  // Without a host nothing runs, endFun included.
  if (!host) return;
  host->StartRoutine(CountRoutine(num, std::move(fun), std::move(delayTime), funPriority, std::move(endFun)));
}

void LoopDelay(Owner owner, int num, std::function<void(int)> fun, float delayTime, bool funPriority,
               std::function<void()> endFun) {
  LoopDelay(std::move(owner), num, std::move(fun), std::function<float(int)>([delayTime](int) { return delayTime; }),
            funPriority, std::move(endFun));
}

void LoopDelay(Owner owner, int num, std::function<void()> fun, float delayTime, bool funPriority,
               std::function<void()> endFun) {
  std::function<void(int)> wrapped;
  // An empty fun must leave wrapped empty, or the routine's check would pass and f() would throw.
  if (fun) wrapped = [f = std::move(fun)](int) { f(); };
  LoopDelay(std::move(owner), num, std::move(wrapped), delayTime, funPriority, std::move(endFun));
}

}  // namespace LoopDelaySystem
