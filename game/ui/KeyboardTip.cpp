/*
 * Runs a copy of KeyDownFun on each press, so the action may replace or clear the member while
 * running.
 */
#include "game/ui/KeyboardTip.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

void KeyboardTip::Update() {
  if (!engine::Input::GetKeyDown(WatchedKey)) return;
  engine::Log::Info(fmt::format("按下{}键", engine::KeyName(WatchedKey)));
  if (KeyDownFun) {
    auto fun = KeyDownFun;
    fun();
  }
}
