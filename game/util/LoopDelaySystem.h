#pragma once
// Calls an action a number of times, or once per element of a list, with a pause of scaled game
// time between the calls, then a final action. The routine starts inside the call and belongs to
// the owner: it ends silently, without its remaining calls, when the owner is destroyed or its
// object deactivated. Without an owner nothing happens.
//
// With `funPriority` (the default) each call comes first and is followed by its pause, the last
// pause included, before `endFun`; without it each call comes after its pause and `endFun`
// follows the last call at once. A pause is never shorter than 0.01 s. The delay for an index is
// asked for before the call for that index. A `num` of 0 or less runs only `endFun`, at once.
//
// `funPriority` must be a real bool: it sits before `endFun`, and a captureless lambda meant as
// `endFun` would otherwise convert to it silently.
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace LoopDelaySystem {

using Owner = engine::Ref<engine::Component>;

namespace detail {

// Like the engine's Mathf.Max: a NaN delay gives the minimum instead of a pause that never ends.
inline float Pause(float w) { return w > 0.01f ? w : 0.01f; }

void Counted(Owner owner, int num, std::function<void(int)> fun, std::function<float(int)> delayTime, bool funPriority,
             std::function<void()> endFun);

template <class T>
engine::Routine ListRoutine(std::shared_ptr<std::vector<T>> list, std::function<void(int, T)> fun, float delayTime,
                            bool funPriority, std::function<void()> endFun) {
  if (!list) throw std::invalid_argument("LoopDelay: no list");
  // The count is read afresh every time round, so the list may grow while it is walked.
  for (int i = 0;; ++i) {
    if (static_cast<std::size_t>(i) >= list->size()) break;
    T item = (*list)[static_cast<std::size_t>(i)];
    const float w = delayTime;
    if (funPriority && fun) fun(i, item);
    co_await engine::Seconds{Pause(w)};
    if (!funPriority && fun) fun(i, item);
  }
  if (endFun) endFun();
}

}  // namespace detail

// Repeat with a delay per index. An empty `delayTime` ends the routine with an error in the log.
template <class Bool = bool>
  requires std::same_as<Bool, bool>
void LoopDelay(Owner owner, int num, std::function<void(int)> fun, std::function<float(int)> delayTime,
               Bool funPriority = true, std::function<void()> endFun = {}) {
  detail::Counted(std::move(owner), num, std::move(fun), std::move(delayTime), funPriority, std::move(endFun));
}

// Repeat with index and one delay for every index.
template <class Bool = bool>
  requires std::same_as<Bool, bool>
void LoopDelay(Owner owner, int num, std::function<void(int)> fun, float delayTime = 1, Bool funPriority = true,
               std::function<void()> endFun = {}) {
  detail::Counted(
      std::move(owner), num, std::move(fun), [delayTime](int) { return delayTime; }, funPriority, std::move(endFun));
}

// Repeat a plain action.
template <class Bool = bool>
  requires std::same_as<Bool, bool>
void LoopDelay(Owner owner, int num, std::function<void()> fun, float delayTime, Bool funPriority = true,
               std::function<void()> endFun = {}) {
  std::function<void(int)> wrapped;
  if (fun) wrapped = [f = std::move(fun)](int) { f(); };
  detail::Counted(
      std::move(owner), num, std::move(wrapped), [delayTime](int) { return delayTime; }, funPriority,
      std::move(endFun));
}

// Walk a list shared with the caller: elements appended while the walk runs are visited too.
template <class T, class Bool = bool>
  requires std::same_as<Bool, bool>
void LoopDelay(Owner owner, std::shared_ptr<std::vector<T>> list, std::type_identity_t<std::function<void(int, T)>> fun,
               float delayTime = 1, Bool funPriority = true, std::function<void()> endFun = {}) {
  engine::Component* host = owner.get();
  if (!host) return;
  host->StartRoutine(
      detail::ListRoutine<T>(std::move(list), std::move(fun), delayTime, funPriority, std::move(endFun)));
}

// Walk a copy of a list.
template <class T, class Bool = bool>
  requires std::same_as<Bool, bool>
void LoopDelay(Owner owner, std::vector<T> list, std::type_identity_t<std::function<void(int, T)>> fun,
               float delayTime = 1, Bool funPriority = true, std::function<void()> endFun = {}) {
  LoopDelay<T>(std::move(owner), std::make_shared<std::vector<T>>(std::move(list)), std::move(fun), delayTime,
               funPriority, std::move(endFun));
}

}  // namespace LoopDelaySystem
