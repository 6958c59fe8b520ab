#pragma once
// A panel shown and closed by buttons: a click outside its content (the mask) or any of its close
// buttons closes it, by hiding or by destroying it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "game/util/Listen.h"

class Panel : public engine::Component {
 public:
  engine::Ref<engine::ui::Button> ClickMask;
  std::vector<engine::Ref<engine::ui::Button>> CloseButton;
  // Close by hiding instead of destroying.
  bool 隐藏模式 = false;
  // Called when the panel is shown.
  Listen StartFun;

  void 显示面板();
  void 关闭面板();
  void Start() override;
};
