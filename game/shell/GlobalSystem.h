#pragma once
// Static shortcuts around the global object and the build environment.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/shell/Global.h"

struct GlobalSystem {
  // The global object (null before it exists).
  static ::Global* Global() { return ::Global::Instance(); }
  // Kept for the callers that name it; it says nothing.
  static void Log(const std::string& str, engine::LogLevel type = engine::LogLevel::Info);
  // Kept for the callers that name it; `fun` is not called.
  static void 测试环境(const std::function<void()>& fun);
  // Switches `self` off when the configuration's build environment is the release one.
  static void 正式环境隐藏(engine::GameObject* self);
  // Whether the configuration's build environment is the release one.
  static bool IsRelease();
};
