#include "game/camera/MoveController.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

移动按键* MoveController::Find(移动方向 d) {
  for (auto& k : 移动按键组)
    if (k.方向 == d) return &k;
  return nullptr;
}

void MoveController::Start() {
  engine::Ref<MoveController> self(this);
  for (std::size_t i = 0; i < 移动按键组.size(); ++i) {
    if (!移动按键组[i].Button) continue;
    移动按键组[i].Button->onClick.AddListener([self, i] {
      if (!self || i >= self->移动按键组.size()) return;
      // A copy: the action may reassign its own entry.
      const auto fun = self->移动按键组[i].ClickFun;
      if (fun) fun();
    });
  }
}

bool MouseButton::单击(类型 kind, const std::function<void()>& action) {
  const int button = kind == 类型::左键 ? 0 : 1;
  // A press and release within one frame (a script's click) still counts as held this frame.
  if (!engine::Input::GetMouseButton(button) && !engine::Input::GetMouseButtonDown(button)) return false;
  const float now = engine::Time::time();
  if (now - LastClickTime < ClickInterval) return false;
  LastClickTime = now;
  engine::Log::Info("鼠标" + engine::EnumName(kind) + "按下（间隔控制）");
  if (action) action();
  return true;
}
