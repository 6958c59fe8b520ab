#pragma once
// Watches one key and runs an action once per press of it.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

class KeyboardTip : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> KeyboardText;
  engine::Ref<engine::ui::Text> TipText;
  engine::KeyCode WatchedKey = engine::KeyFromName("escape");
  std::string KeyStr = "Esc";
  std::string TipStr = "按键提示";
  std::function<void()> KeyDownFun;

  // Carried for the scenes; it does nothing.
  void KeyDown() {}

  void Update() override;
};
