#pragma once
// A switch that acts only on a real change.
#include <functional>

#include "engine/core/Log.h"

namespace BoolExtensions {

// When `held` already equals `value`, nothing. Otherwise logs "执行", stores `value` and calls
// `fun`(value) when given.
inline void SetOnce(bool& held, bool value, const std::function<void(bool)>& fun = {}) {
  if (held == value) return;
  engine::Log::Info("执行");
  held = value;
  if (fun) fun(value);
}

}  // namespace BoolExtensions
